/*
 * Tests SHGetFileInfoW on entries made in a temporary folder: a text file, a PNG with and without
 * an extension, and a folder, plus a fifo, a dangling link and a non-UTF-8 name made by single
 * tests. Expected type names are QMimeDatabase comments. Expected pictures come from
 * QIcon::fromTheme for the MIME type's icon name, with its generic icon name as the fallback, so
 * each result is compared with Qt's own theme lookup. Tests that change the icon theme hold an
 * IconThemeGuard, because the theme name and search paths are global to the application. The flags
 * choose which fields are filled and whether the icon is 16 or 32 pixels.
 */
#include "platform/shell/SHGetFileInfo.h"

#include "platform/rtl/FileName.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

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
    // WriteOnly truncates the file, which lets a test replace a file's content with shorter text.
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
        // The fallback icon is used when the theme lacks iconName. The result is turned into a
        // QImage so it can be compared pixel by pixel.
        return QIcon::fromTheme(iconName, QIcon::fromTheme(fallbackName)).pixmap(size).toImage();
    }
    static QImage MimePicture(const char* mimeName, int size)
    {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(QLatin1String(mimeName));
        return ThemePicture(mime.iconName(), mime.genericIconName(), size);
    }
    static QString Comment(const char* mimeName) { return QMimeDatabase().mimeTypeForName(QLatin1String(mimeName)).comment(); }
    // Renders the icon at its own size. This needs a non-null hIcon.
    static QImage Picture(const SHFILEINFOW& info)
    {
        return info.hIcon->ToImage(info.hIcon->Width(), info.hIcon->Height());
    }

    TTemporaryFolder dir;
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
        // A non-zero return means success. SHGFI_SMALLICON asks for the 16-pixel icon checked
        // below.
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

// Restores the application's icon theme and search paths after a test
// that changes them.
class IconThemeGuard {
public:
    // Captures the theme name and search paths when built; the destructor puts both back.
    IconThemeGuard() : FName(QIcon::themeName()), FPaths(QIcon::themeSearchPaths()) {}
    ~IconThemeGuard()
    {
        QIcon::setThemeSearchPaths(FPaths);
        QIcon::setThemeName(FName);
    }

private:
    QString FName;
    QStringList FPaths;
};

// A plain X session without a desktop names the theme "hicolor", which has
// application icons only.
TEST_F(SHGetFileInfoTest, ATypeTheCurrentThemeLacksGetsTheIconOfAThemeThatHasIt)
{
    const IconThemeGuard guard;
    // "hicolor" has no MIME-type icons, so every icon here must come from another theme.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    struct Case {
        const char* name;
        const char* mime;
    };
    const Case cases[] = {{"notes.txt", "text/plain"}, {"picture.png", "image/png"}, {"folder", "inode/directory"}};
    std::vector<QImage> pictures;
    std::vector<QString> typeNames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHFILEINFOW info;
        ASSERT_NE(SHGetFileInfoW(Path(QLatin1String(c.name)), info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON),
                  0u);
        EXPECT_FALSE(info.szTypeName.isEmpty());
        EXPECT_EQ(info.szTypeName, Comment(c.mime));
        ASSERT_TRUE(info.hIcon);
        pictures.push_back(Picture(info));
        typeNames.push_back(info.szTypeName);
    }
    // The lookup must not switch the application's theme.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("hicolor"));
    // The pictures are those of the installed full theme.
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(pictures[i], MimePicture(cases[i].mime, 16)) << cases[i].name;
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(typeNames[0], typeNames[1]);
}

// Answers are kept per type; they follow the theme and the file's content.
TEST_F(SHGetFileInfoTest, KeptAnswersFollowTheThemeAndTheFileContent)
{
    // The first answer is taken under the current theme. It shows the text picture before the
    // theme changes.
    const IconThemeGuard guard;
    SHFILEINFOW first;
    ASSERT_NE(SHGetFileInfoW(Path(QStringLiteral("notes.txt")), first, SHGFI_ICON | SHGFI_SMALLICON), 0u);

    // A theme of one icon: a red square for plain text.
    TTemporaryFolder themes;
    // A minimal theme: index.theme declares one fixed 16-pixel MimeTypes folder. text-plain is the
    // icon name for text/plain.
    ASSERT_TRUE(QDir(themes.path()).mkpath(QStringLiteral("Square/16x16/mimetypes")));
    {
        QFile index(themes.filePath(QStringLiteral("Square/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Square\nDirectories=16x16/mimetypes\n\n"
                    "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n");
    }
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(themes.filePath(QStringLiteral("Square/16x16/mimetypes/text-plain.png"))));
    // The path is appended so the themes already found stay reachable for the types Square lacks.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << themes.path());
    QIcon::setThemeName(QStringLiteral("Square"));

    SHFILEINFOW text;
    ASSERT_NE(SHGetFileInfoW(Path(QStringLiteral("notes.txt")), text, SHGFI_ICON | SHGFI_SMALLICON), 0u);
    // Red at the centre means the answer kept from the first call was not reused after the theme
    // changed.
    EXPECT_EQ(Picture(text).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_NE(Picture(text), Picture(first));
    // What the theme lacks comes from the full theme.
    SHFILEINFOW picture;
    ASSERT_NE(SHGetFileInfoW(Path(QStringLiteral("picture.png")), picture, SHGFI_ICON | SHGFI_SMALLICON), 0u);
    ASSERT_TRUE(picture.hIcon);
    EXPECT_NE(Picture(picture).pixelColor(8, 8), QColor(Qt::red));
    // Not red but not transparent either, so the icon was drawn from another theme.
    EXPECT_GT(Picture(picture).pixelColor(8, 8).alpha() + Picture(picture).pixelColor(8, 13).alpha(), 0);

    // The same name with other content is another type.
    const QString unnamed = Path(QStringLiteral("picture-without-extension"));
    SHFILEINFOW before;
    // Only the type name is asked for here. After the content is rewritten, both the type and the
    // icon must follow the new content under the same path.
    ASSERT_NE(SHGetFileInfoW(unnamed, before, SHGFI_TYPENAME), 0u);
    EXPECT_EQ(before.szTypeName, Comment("image/png"));
    Write(QStringLiteral("picture-without-extension"), "just some words\n");
    SHFILEINFOW after;
    ASSERT_NE(SHGetFileInfoW(unnamed, after, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(after.szTypeName, Comment("text/plain"));
    EXPECT_EQ(Picture(after).pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(SHGetFileInfoTest, FlagsChooseTheSizeAndWhatIsFilled)
{
    const QString file = Path(QStringLiteral("notes.txt"));
    SHFILEINFOW large;
    // Without SHGFI_SMALLICON the icon is 32 pixels. No type name is filled because SHGFI_TYPENAME
    // was not passed.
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
    // Without SHGFI_ICON no icon is made.
    EXPECT_FALSE(typeOnly.hIcon);
    EXPECT_EQ(typeOnly.szTypeName, Comment("text/plain"));
}

TEST_F(SHGetFileInfoTest, TheRootIsADrive)
{
    SHFILEINFOW info;
    ASSERT_NE(SHGetFileInfoW(QStringLiteral("/"), info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    // The root is typed as a mount point and drawn with the drive-harddisk icon, not the folder
    // icon.
    EXPECT_EQ(info.szTypeName, Comment("inode/mount-point"));
    EXPECT_EQ(Picture(info), ThemePicture(QStringLiteral("drive-harddisk"), QString(), 16));
    EXPECT_NE(Picture(info), MimePicture("inode/directory", 16));
}

TEST_F(SHGetFileInfoTest, ANameThatIsNotUtf8IsServed)
{
    // The byte \xe9 alone is not UTF-8. The file is made from raw bytes, and FileNameFromBytes
    // gives the text SHGetFileInfoW must turn back into those bytes.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
    FILE* file = fopen(name.constData(), "w");
    ASSERT_NE(file, nullptr);
    fputs("text", file);
    fclose(file);
    SHFILEINFOW info;
    EXPECT_NE(SHGetFileInfoW(FileNameFromBytes(name), info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(info.szTypeName, Comment("text/plain"));
}

TEST_F(SHGetFileInfoTest, SpecialEntriesAreTypedWithoutBeingOpened)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    // Opening a FIFO for reading blocks until a writer appears, so the type must be found without
    // reading content.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = Path(QStringLiteral("dangling"));
    // The link points at nothing and must be typed as a symlink rather than followed.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(dangling).constData()), 0);
    for (const auto& [path, mime] : {std::pair{fifo, "inode/fifo"}, std::pair{dangling, "inode/symlink"}}) {
        SHFILEINFOW info;
        EXPECT_NE(SHGetFileInfoW(path, info, SHGFI_TYPENAME), 0u) << mime;
        EXPECT_EQ(info.szTypeName, Comment(mime));
    }
}

TEST_F(SHGetFileInfoTest, ATypeNoThemeHasAnIconForStillGetsItsTypeName)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SHFILEINFOW info;
    // The call still succeeds and fills the type name, while hIcon stays empty.
    EXPECT_NE(SHGetFileInfoW(fifo, info, SHGFI_ICON | SHGFI_TYPENAME | SHGFI_SMALLICON), 0u);
    EXPECT_FALSE(info.hIcon);
    EXPECT_EQ(info.szTypeName, Comment("inode/fifo"));
}

TEST_F(SHGetFileInfoTest, FailuresReturnZeroAndLeaveTheRecordEmpty)
{
    SHFILEINFOW info;
    // Fills the record first, so each failure below must clear the fields this call left behind.
    ASSERT_NE(SHGetFileInfoW(Path(QStringLiteral("notes.txt")), info, SHGFI_ICON | SHGFI_TYPENAME), 0u);
    // The cases are a missing file, an empty path, a path with an embedded NUL, and a flag that is
    // not supported.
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
