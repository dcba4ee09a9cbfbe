/*
 * Tests the About box that the data module shows. The box is opened modally, its labels are read,
 * its links are hovered and clicked, and its OK button is pressed, all from a zero-delay timer
 * callback that runs inside the box's own modal loop. WhileAboutShown is the common path: it
 * queues that callback before calling the code that shows the box, and it returns only after the
 * posted OK click has closed the box. The fixture builds a fresh data module and a sender form
 * named as the main window for each test. After OK the module no longer finds a component named
 * FrmAbout, which the tests take as the box having been freed.
 */
#include "app/UAbout.h"
#include "app/UDmData.h"

#include "MainWindowTest.h"
#include "app/USFTP.h"
#include "support/WclTest.h"
#include "support/PrintQString.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TScreen.h"

#include <QFile>
#include "support/TemporaryFolder.h"
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the About box showed while it was up.
struct TAboutSeen {
    // Each field is copied while the box is up, because the box is gone by the time
    // WhileAboutShown returns.
    bool Shown = false;
    bool Modal = false;
    QString Caption;
    QString Title;
    QString Version;
    QString Author;
    QString Email;
    QString Url;
};

// Looks the box up by its component name on the module. The result is nullptr once no TFrmAbout of
// that name is owned there, which is how the tests check that OK freed it.
TFrmAbout* AboutBoxOf(TDMData* Module)
{
    return dynamic_cast<TFrmAbout*>(Module->FindComponent(QStringLiteral("FrmAbout")));
}

// Runs Show (which shows Module's About box modally); once the box is up,
// records what it shows, runs Act on it and clicks OK through the event queue.
TAboutSeen WhileAboutShown(TDMData* Module, const std::function<void()>& Show,
                           const std::function<void(TFrmAbout*)>& Act = {})
{
    TAboutSeen seen;
    // A zero-delay timer fires in the next event loop that runs. Here that is the modal loop
    // started by Show, so the callback finds the box already created. The seen value is captured
    // by reference and is filled before Show returns, since the modal loop only ends after the OK
    // click.
    QTimer::singleShot(0, [&] {
        TFrmAbout* box = AboutBoxOf(Module);
        if (!box) {
            ADD_FAILURE() << "no About box";
            return;
        }
        // Makes the box shown and active before anything is read, so Visible and the later mouse
        // events apply to a shown, focused window.
        ShowAndActivate(box);
        seen.Shown = box->Visible();
        seen.Modal = box->Modal();
        seen.Caption = box->Caption();
        seen.Title = box->LTitle->Caption();
        seen.Version = box->LVersion->Caption();
        seen.Author = box->LAuthor->Caption();
        seen.Email = box->LEmail->Caption();
        seen.Url = box->LURL->Caption();
        if (Act)
            Act(box);
        // Clicks the middle of OK; a 131 by 35 button is clicked at (65, 17). Because the click
        // goes through the queue, it ends the modal loop only after Act has finished.
        PostMouseClick(box->BOK, {box->BOK->Width() / 2, box->BOK->Height() / 2});
    });
    // Blocks in the box's modal loop until the posted OK click closes it.
    Show();
    return seen;
}

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FModule = std::make_unique<TDMData>(nullptr);
        FModule->AfterConstruction();
        FSender = std::make_unique<TForm>(nullptr);
        // The sender's name takes part in choosing the title. Only a sender named exactly FrmSFTP,
        // shown with the explorer flag true, gets the program's name.
        FSender->SetName(QStringLiteral("FrmSFTP"));
    }

    // The link test leaves the hand cursor set on the screen. Resetting it here lets the next test
    // start from crDefault.
    void TearDown() override { Screen->SetCursor(crDefault); }

    TFrmAbout* Box() const { return AboutBoxOf(FModule.get()); }

    TAboutSeen WhileShown(const std::function<void()>& Show, const std::function<void(TFrmAbout*)>& Act = {})
    {
        return WhileAboutShown(FModule.get(), Show, Act);
    }

    std::unique_ptr<TDMData> FModule;
    std::unique_ptr<TForm> FSender;
};

} // namespace

TEST_F(AboutTest, ShowsTheProgramsVersionModallyAndOkFreesIt)
{
    const TAboutSeen seen = WhileShown([&] { FModule->About(FSender.get(), true); });

    EXPECT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Modal);
    EXPECT_EQ(seen.Caption, u"About"_qs);
    EXPECT_EQ(seen.Title, u"Tessaral"_qs);
    EXPECT_EQ(seen.Version, u"Version 1.0.0.0"_qs);
    EXPECT_FALSE(seen.Author.isEmpty());
    // The e-mail line is the 8-character prefix "E-mail: " followed by a non-empty address, hence
    // the size above 8.
    EXPECT_TRUE(seen.Email.startsWith(u"E-mail: "_qs)) << seen.Email.toStdString();
    EXPECT_GT(seen.Email.size(), 8);
    EXPECT_TRUE(seen.Url.startsWith(u"https://"_qs)) << seen.Url.toStdString();
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(AboutTest, TheTitleNamesTheProgramOnlyForTheMainWindowAsExplorer)
{
    struct Case {
        const char16_t* SenderName;
        bool IsExplorer;
        const char16_t* Title;
    };
    // Only the first case, with the exact name and the flag true, gets a title. A false flag,
    // another form, or the same name in lower case all leave it empty, so the name comparison is
    // case-sensitive.
    for (const Case& c : {Case{u"FrmSFTP", true, u"Tessaral"}, Case{u"FrmSFTP", false, u""},
                          Case{u"FrmResult", true, u""}, Case{u"frmsftp", true, u""}}) {
        FSender->SetName(QString::fromUtf16(c.SenderName));
        const TAboutSeen seen = WhileShown([&] { FModule->About(FSender.get(), c.IsExplorer); });
        EXPECT_EQ(seen.Title, QString::fromUtf16(c.Title)) << QString::fromUtf16(c.SenderName).toStdString() << " " << c.IsExplorer;
    }
}

// Neither file yields a version. The first holds only the text of a version key and a number,
// without a version block; the second does not exist. Both give the bare prefix "Version " with
// nothing after it.
TEST_F(AboutTest, AFileWithoutAVersionBlockGivesAnEmptyVersion)
{
    TTemporaryFolder dir;
    const QString plain = dir.filePath(u"plain"_qs);
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes 22 bytes: the 14-character key, its terminating zero and the 7-character number.
        // The explicit length keeps the embedded zero and everything after it.
        f.write("ProductVersion\0" "9.9.9.9", 22);
    }
    for (const QString& file : {plain, dir.filePath(u"missing"_qs)}) {
        const TAboutSeen seen = WhileShown([&] { FModule->AboutOf(FSender.get(), true, file); });
        EXPECT_EQ(seen.Version, u"Version "_qs) << file.toStdString();
    }
}

// Expects five readings: the default cursor over a plain label, the hand over each link, and the
// default again as soon as the pointer moves straight onto OK.
TEST_F(AboutTest, TheLinksShowTheHandWhileThePointerIsOnThem)
{
    std::vector<TCursor> cursors;
    WhileShown([&] { FModule->About(FSender.get(), true); },
               [&](TFrmAbout* box) {
                   MouseMove(box->Label1, {5, 5});
                   cursors.push_back(Screen->Cursor());
                   for (TLabel* link : {box->LEmail, box->LURL}) {
                       MouseMove(link, {link->Width() / 2, link->Height() / 2});
                       cursors.push_back(Screen->Cursor());
                       // Straight onto the button.
                       MouseMove(box->BOK, {5, 5});
                       cursors.push_back(Screen->Cursor());
                   }
               });
    EXPECT_EQ(cursors, (std::vector<TCursor>{crDefault, crHandPoint, crDefault, crHandPoint, crDefault}));
}

// The labels are stacked with no gaps, each spanning the full client width of 368. LTitle covers 0
// to 35, Label1 covers 35 to 48 (35 + 13) and LVersion covers 48 to 67. LURL alone sits at 227 to
// 246, the bottom of the 246-high client area, below the OK button at 175 to 210.
TEST_F(AboutTest, LinesSpanTheBoxFromTheTopAndTheAddressSitsAtTheBottom)
{
    struct Line {
        const char* Name;
        int32_t Top, Height, FontHeight;
        bool Bold;
    };
    const std::vector<Line> lines = {
        {"LTitle", 0, 35, -29, true},    {"Label1", 35, 13, -11, false},  {"LVersion", 48, 19, -16, false},
        {"Label2", 67, 13, -11, false},  {"LAuthor", 80, 19, -16, false}, {"Label3", 99, 13, -11, false},
        {"LEmail", 112, 19, -16, false}, {"Label5", 131, 13, -11, false}, {"LURL", 227, 19, -16, false},
    };
    WhileShown([&] { FModule->About(FSender.get(), true); },
               [&](TFrmAbout* box) {
                   EXPECT_EQ(box->ClientWidth(), 368);
                   EXPECT_EQ(box->ClientHeight(), 246);
                   // An empty set means no close, minimize or maximize buttons, so OK is the only
                   // way to close the box.
                   EXPECT_EQ(box->BorderIcons(), TBorderIcons{});
                   for (const Line& line : lines) {
                       auto* label = dynamic_cast<TLabel*>(box->FindComponent(QString::fromLatin1(line.Name)));
                       ASSERT_NE(label, nullptr) << line.Name;
                       EXPECT_EQ(label->BoundsRect(), TRect(0, line.Top, 368, line.Top + line.Height))
                           << line.Name;
                       EXPECT_EQ(label->Alignment(), taCenter) << line.Name;
                       EXPECT_EQ(label->Font()->Name(), u"Tahoma"_qs) << line.Name;
                       // Negative font heights give the character height in pixels without
                       // internal leading, as in the Windows font convention.
                       EXPECT_EQ(label->Font()->Height(), line.FontHeight) << line.Name;
                       EXPECT_EQ(label->Font()->Style().Contains(fsBold), line.Bold) << line.Name;
                   }
                   EXPECT_EQ(box->BOK->BoundsRect(), TRect(118, 175, 118 + 131, 175 + 35));
                   EXPECT_EQ(box->BOK->Caption(), u"OK"_qs);
               });
}

// With a stand-in for the desktop's launcher first on PATH, a click on each
// link hands the launcher that link.
TEST_F(AboutTest, TheLinksOpenMailAndTheWebSite)
{
    TRecordingLauncher launcher;
    // What the launcher received for a click on the link.
    const auto opened = [&](TLabel* link) {
        MouseClick(link, {link->Width() / 2, link->Height() / 2});
        return launcher.Opened();
    };
    QString mail, site, email;
    WhileShown([&] { FModule->About(FSender.get(), true); },
               [&](TFrmAbout* box) {
                   // mid(8) drops the "E-mail: " prefix, leaving the address the mail link must
                   // carry.
                   email = box->LEmail->Caption().mid(8);
                   mail = opened(box->LEmail);
                   site = opened(box->LURL);
               });

    // What the launcher receives is a lowercase mailto URL with the space in the subject
    // percent-encoded. This differs from the raw text AboutMailLink returns in the next test.
    EXPECT_EQ(mail, u"mailto:"_qs + email + u"?subject=Question%20about%20Quillon"_qs);
    EXPECT_EQ(site, u"https://www.tessaral.org"_qs);
}

// The link is built from everything after the caption's first 8 characters, the length of "E-mail:
// ". A caption of 8 or fewer characters gives an empty address. "Mail to: x@y" keeps " x@y" with
// its leading space, because the prefix is cut by length, not matched.
TEST(AboutMailLink, IsMadeOfTheAddressAfterTheLabelsPrefix)
{
    struct Case {
        const char16_t* Caption;
        const char16_t* Link;
    };
    for (const Case& c : {
             Case{u"E-mail: anna@example.org", u"MailTo:anna@example.org?subject=Question about Quillon"},
             Case{u"E-mail: ", u"MailTo:?subject=Question about Quillon"},
             Case{u"E-mail:", u"MailTo:?subject=Question about Quillon"},
             Case{u"", u"MailTo:?subject=Question about Quillon"},
             Case{u"Mail to: x@y", u"MailTo: x@y?subject=Question about Quillon"},
         })
        EXPECT_EQ(AboutMailLink(QString::fromUtf16(c.Caption)), QString::fromUtf16(c.Link));
}

// Opens the box through the main window's About button. It shows the same title and version as
// About called with the explorer flag, and it is freed after OK.
TEST_F(TMainWindowTest, TheAboutButtonShowsTheBoxForTheMainWindow)
{
    const TAboutSeen seen = WhileAboutShown(DMData, [&] { MouseClick(Form->BAbout, {5, 5}); });
    EXPECT_TRUE(seen.Modal);
    EXPECT_EQ(seen.Title, u"Tessaral"_qs);
    EXPECT_EQ(seen.Version, u"Version 1.0.0.0"_qs);
    EXPECT_EQ(AboutBoxOf(DMData), nullptr);
}
