/*
 * Tests TPicture, which holds at most one graphic, a TBitmap or a TIcon, and replaces it when
 * asked for the other kind. OnChange fires for each such switch and for changes made inside the
 * graphic. Other cases check that SetGraphic and Assign copy rather than share, that LoadFromFile
 * chooses the kind by file extension and keeps the old graphic when loading fails, and that a file
 * name which is not valid UTF-8 still opens.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TIcon.h"
#include "platform/wcl/TPicture.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include "support/TemporaryFolder.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(TPicture, HoldsOneKindAndSwitchesWhenAskedForTheOther)
{
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &picture);
        ++changes;
    };
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);

    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Bitmap(), bitmap);
    // The first call creates the bitmap and fires one change; the second call returns the same
    // bitmap and fires none.
    EXPECT_EQ(changes, 1);
    bitmap->SetSize(7, 5);
    EXPECT_EQ(changes, 2) << "the graphic's changes reach the picture";
    EXPECT_EQ(picture.Width(), 7);
    EXPECT_EQ(picture.Height(), 5);

    TIcon* icon = picture.Icon();
    EXPECT_EQ(picture.Graphic(), icon);
    EXPECT_FALSE(icon->HasPicture());
    // Asking for the icon replaces the bitmap with a new, empty icon and fires a change.
    EXPECT_EQ(changes, 3);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    icon->SetIcon(QIcon(QPixmap::fromImage(image)), 16, 16);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(picture.Width(), 16);
}

TEST(TPicture, AssignAndSetGraphicCopy)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    bitmap.Canvas()->SetPixels(1, 1, clRed);
    TPicture picture;
    picture.SetGraphic(&bitmap);
    ASSERT_NE(picture.Graphic(), &bitmap);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 1), clRed);
    bitmap.Canvas()->SetPixels(1, 1, clBlue);
    // The picture holds its own copy, so drawing blue on the source leaves its red pixel alone.
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 1), clRed);

    TPicture other;
    other.Assign(&picture);
    EXPECT_EQ(other.Width(), 3);
    EXPECT_EQ(other.Bitmap()->Canvas()->Pixels(1, 1), clRed);
    // Assigning nothing empties the picture.
    other.Assign(nullptr);
    EXPECT_EQ(other.Graphic(), nullptr);
    TFont font;
    // A font is not a graphic, so Assign throws EConvertError.
    EXPECT_THROW(other.Assign(&font), EConvertError);
}

TEST(TPicture, LoadsIconsAndBitmapsByExtension)
{
    TTemporaryFolder dir;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("a.png"));
    const QString ico = dir.filePath(QStringLiteral("a.ico"));
    ASSERT_TRUE(image.save(png));
    // The file is written as ICO where that format is available, otherwise as PNG data; the test
    // expects an icon either way, since the .ico extension decides the kind.
    ASSERT_TRUE(image.save(ico, "ICO") || image.save(ico, "PNG"));
    TPicture picture;
    picture.LoadFromFile(png);
    EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    picture.LoadFromFile(ico);
    EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_THROW(picture.LoadFromFile(dir.filePath(QStringLiteral("none.bmp"))), EFOpenError);
    // After the failed load, the icon from the previous load is still there.
    EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr) << "a failed load keeps the picture";
}

// Names reach the system byte for byte, also those that are not UTF-8.
TEST(TPicture, LoadsAFileWhoseNameIsNotUtf8)
{
    TTemporaryFolder dir;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The name is raw bytes, written with ::open so that no conversion touches them.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9-\xff.png";
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        // O_EXCL makes the call fail if the name already exists, so the file is certainly the one
        // written here.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    TPicture picture;
    // FileNameFromBytes turns the raw bytes into the name LoadFromFile takes.
    picture.LoadFromFile(FileNameFromBytes(name));
    EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
}
