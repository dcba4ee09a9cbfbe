#include "platform/shell/SHGetFileInfo.h"

#include "platform/rtl/FileName.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SHGetFileInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Write(QStringLiteral("notes.txt"), "some text\n");
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        {
            QFile file(Path(QStringLiteral("picture.png")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(image.save(&file, "PNG"));
        }
        QFile picture(Path(QStringLiteral("picture.png")));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        pngBytes = picture.readAll();
        Write(QStringLiteral("picture-without-extension"), pngBytes);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    }

    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The picture the theme gives for a MIME type, as the shell is expected
    // to return it.
    static QImage ThemePicture(const QString& iconName, const QString& fallbackName, int size)
    {
        return QIcon::fromTheme(iconName, QIcon::fromTheme(fallbackName)).pixmap(size).toImage();
    }
    static QImage MimePicture(const char* mimeName, int size)
    {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(QLatin1String(mimeName));
        return ThemePicture(mime.iconName(), mime.genericIconName(), size);
    }
    static QString Comment(const char* mimeName) { return QMimeDatabase().mimeTypeForName(QLatin1String(mimeName)).comment(); }
    static QImage Picture(const SHFILEINFOW& info)
    {
        return info.hIcon->ToImage(info.hIcon->Width(), info.hIcon->Height());
    }

    QTemporaryDir dir;
    QByteArray pngBytes;
};

TEST_F(SHGetFileInfoTest, IconAndTypeNameFollowTheMimeType)
{
    struct Case {
        QString path;
        const char* mime;
    };
    const Case cases[] = {
        {Path(QStringLiteral("notes.txt")), "text/plain"},
        {Path(QStringLiteral("picture.png")), "image/png"},
        {Path(QStringLiteral("picture-without-extension")), "image/png"}, // known by its content
        {Path(QStringLiteral("folder")), "inode/directory"},
        {Path(QStringLiteral("folder/")), "inode/directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        SHFILEINFOW info;
        ASSERT_NE(SHGetFileInfoW(c.path, info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
        EXPECT_EQ(info.szTypeName, Comment(c.mime));
        ASSERT_TRUE(info.hIcon);
        EXPECT_EQ(info.hIcon->Width(), 16);
        EXPECT_EQ(info.hIcon->Height(), 16);
        EXPECT_EQ(Picture(info), MimePicture(c.mime, 16));
    }
}

TEST_F(SHGetFileInfoTest, TheThemeGivesDifferentPicturesForTextPicturesAndFolders)
{
    QList<QImage> pictures;
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("picture.png"), QStringLiteral("folder")}) {
        SHFILEINFOW info;
        ASSERT_NE(SHGetFileInfoW(Path(name), info, SHGFI_ICON | SHGFI_SMALLICON), 0u);
        const QImage picture = Picture(info);
        EXPECT_FALSE(picture.isNull());
        // Not an empty square: the theme was found.
        EXPECT_GT(picture.pixelColor(picture.width() / 2, picture.height() / 2).alpha() +
                      picture.pixelColor(picture.width() / 2, picture.height() - 3).alpha(),
                  0)
            << name.toStdString();
        pictures.append(picture);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[2]);
}

TEST_F(SHGetFileInfoTest, FlagsChooseTheSizeAndWhatIsFilled)
{
    const QString file = Path(QStringLiteral("notes.txt"));
    SHFILEINFOW large;
    ASSERT_NE(SHGetFileInfoW(file, large, SHGFI_ICON), 0u);
    ASSERT_TRUE(large.hIcon);
    EXPECT_EQ(large.hIcon->Width(), 32);
    EXPECT_EQ(Picture(large), MimePicture("text/plain", 32));
    EXPECT_TRUE(large.szTypeName.isEmpty());

    SHFILEINFOW small;
    ASSERT_NE(SHGetFileInfoW(file, small, SHGFI_ICON | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(small.hIcon->Width(), 16);
    EXPECT_TRUE(small.szTypeName.isEmpty());

    SHFILEINFOW typeOnly;
    ASSERT_NE(SHGetFileInfoW(file, typeOnly, SHGFI_TYPENAME), 0u);
    EXPECT_FALSE(typeOnly.hIcon);
    EXPECT_EQ(typeOnly.szTypeName, Comment("text/plain"));
}

TEST_F(SHGetFileInfoTest, TheRootIsADrive)
{
    SHFILEINFOW info;
    ASSERT_NE(SHGetFileInfoW(QStringLiteral("/"), info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(info.szTypeName, Comment("inode/mount-point"));
    EXPECT_EQ(Picture(info), ThemePicture(QStringLiteral("drive-harddisk"), QString(), 16));
    EXPECT_NE(Picture(info), MimePicture("inode/directory", 16));
}

TEST_F(SHGetFileInfoTest, ANameThatIsNotUtf8IsServed)
{
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
    FILE* file = fopen(name.constData(), "w");
    ASSERT_NE(file, nullptr);
    fputs("text", file);
    fclose(file);
    SHFILEINFOW info;
    EXPECT_NE(SHGetFileInfoW(FileNameFromBytes(name), info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(info.szTypeName, Comment("text/plain"));
    unlink(name.constData()); // QTemporaryDir cannot see such a name
}

TEST_F(SHGetFileInfoTest, SpecialEntriesAreTypedWithoutBeingOpened)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = Path(QStringLiteral("dangling"));
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(dangling).constData()), 0);
    for (const auto& [path, mime] : {std::pair{fifo, "inode/fifo"}, std::pair{dangling, "inode/symlink"}}) {
        SHFILEINFOW info;
        EXPECT_NE(SHGetFileInfoW(path, info, SHGFI_TYPENAME), 0u) << mime;
        EXPECT_EQ(info.szTypeName, Comment(mime));
    }
}

TEST_F(SHGetFileInfoTest, FailuresReturnZeroAndLeaveTheRecordEmpty)
{
    SHFILEINFOW info;
    ASSERT_NE(SHGetFileInfoW(Path(QStringLiteral("notes.txt")), info, SHGFI_ICON | SHGFI_TYPENAME), 0u);
    struct Case {
        QString path;
        uint32_t flags;
    } const cases[] = {
        {Path(QStringLiteral("vanished.txt")), SHGFI_ICON | SHGFI_TYPENAME},
        {QString(), SHGFI_TYPENAME},
        {Path(QStringLiteral("notes.txt")) + QChar(0), SHGFI_TYPENAME},
        {Path(QStringLiteral("notes.txt")), SHGFI_ICON | 0x4000 /* a system image list index */},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SHGetFileInfoW(c.path, info, c.flags), 0u) << c.path.toStdString();
        EXPECT_FALSE(info.hIcon);
        EXPECT_TRUE(info.szTypeName.isEmpty());
    }
}

} // namespace
