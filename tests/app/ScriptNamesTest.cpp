// Names in every script are drawn in the list as Qt's own widgets draw
// them, and listing them says no more on the terminal than such a widget
// does when it shows them.

#include "MainWindowTest.h"

#include "platform/wcl/QtFont.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TImageList.h"
#include "treelist/TreeListView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QStringList>

namespace {

// Thaana (which no installed font can shape: boxes, in Qt's widgets too),
// Devanagari, Sinhala, Georgian, Ethiopic, Thai and Latin.
const char* const Names[] = {"ކަށިގަނޑު", "नमस्ते", "සිංහල", "ქართული", "ኢትዮጵያ", "สวัสดี", "file_00659"};

// Counts Qt's messages while it lives.
class TMessageCount {
public:
    TMessageCount() : FOld(qInstallMessageHandler(Count)) { Counted = 0; }
    ~TMessageCount() { qInstallMessageHandler(FOld); }
    int Messages() const { return Counted; }

private:
    static void Count(QtMsgType, const QMessageLogContext&, const QString&) { ++Counted; }
    static inline int Counted = 0;
    QtMessageHandler FOld;
};

// The part of an image that differs from its background, or a null image.
QImage Ink(const QImage& image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box.isEmpty() ? QImage() : image.copy(box);
}

// A plain Qt label showing Text in Font on Background.
QImage LabelShowing(const QString& Text, const QFont& Font, QRgb Background)
{
    QLabel label(Text);
    label.setFont(Font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Background));
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.resize(label.sizeHint() + QSize(8, 8));
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(TMainWindowTest, ListingNamesInEveryScriptSaysNoMoreThanAPlainQtWidgetShowingThem)
{
    QStringList names;
    for (const char* name : Names)
        names << QString::fromUtf8(name);
    int plain = 0;
    {
        // A size no other test uses: the widget's fonts are loaded afresh.
        QFont font = QApplication::font();
        font.setPixelSize(23);
        const TMessageCount messages;
        LabelShowing(names.join(QLatin1Char('\n')), font, qRgb(255, 255, 255));
        plain = messages.Messages();
    }
    for (const QString& name : names)
        MakeFile(name);
    const TMessageCount messages;
    ListDir();
    ProcessEvents();
    GrabWindow(List());
    for (const QString& name : names)
        ASSERT_TRUE(Row(name)) << name.toStdString();
    EXPECT_LE(messages.Messages(), plain);
}

TEST_F(TMainWindowTest, TheListDrawsNamesInEveryScriptAsAPlainQtWidgetDoes)
{
    for (const char* name : Names)
        MakeFile(QString::fromUtf8(name));
    ListDir();
    ProcessEvents();
    const QImage shown = SurfaceOf(List()).convertToFormat(QImage::Format_RGB32);
    const QFont font = ToQFont(*List()->Font());
    for (const char* name : Names) {
        const QString text = QString::fromUtf8(name);
        TTreeListItem* row = Row(text);
        ASSERT_TRUE(row) << name;
        // The name cell right of the tree column's indentation (13 pixels)
        // and the row's picture, 3 pixels in; its right end is bare.
        const TRect cell = row->getBounds(0);
        const int32_t left = 13 + 3 + List()->Images()->Width();
        const QRect textArea(cell.Left + left, cell.Top, cell.Width() - left - 8, cell.Height());
        const QRgb background = shown.pixel(textArea.right(), textArea.center().y());
        const QImage drawn = Ink(shown.copy(textArea), background);
        ASSERT_FALSE(drawn.isNull()) << name;
        EXPECT_EQ(drawn, Ink(LabelShowing(text, font, background), background)) << name;
        // Unassigned characters show what a name no font can draw looks
        // like; the installed fonts draw every script here but Thaana.
        if (text.front().script() != QChar::Script_Thaana) {
            const QString boxes(text.size(), QChar(0x0378));
            EXPECT_NE(drawn, Ink(LabelShowing(boxes, font, background), background)) << name;
        }
    }
}
