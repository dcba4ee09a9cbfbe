/*
 * Tests the Properties command. They cover how it counts the chosen rows, the five-line summary it
 * writes into the dialog's memo (four when several rows are chosen), which panels and boxes it
 * shows, and the times it shows. They also cover how a Stop click or a relisting during the count
 * is handled. Run executes the command and checks that exactly one new dialog appeared and that
 * the progress panel is hidden again. It then returns that dialog's memo lines and can also hand
 * back the dialog itself. Counters left on the form, such as FileCount, DirCount and FileSize, are
 * checked directly.
 */
#include "ChosenRowsTest.h"
#include "DatedFiles.h"
#include "KeysReachTheList.h"
#include "MessagePasses.h"
#include "support/DialogAnswers.h"

#include "app/USFTP.h"
#include "app/USFTPProperties.h"
#include "platform/rtl/DateTimeToStr.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TFile.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TFormatSettings.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPicture.h"
#include "platform/wcl/TIcon.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

#include <vector>

class PropertiesTest : public TChosenRowsTest {
protected:
    // The properties dialogs the main window holds, oldest first.
    std::vector<TFrmSFTPProperties*> Dialogs() const
    {
        std::vector<TFrmSFTPProperties*> found;
        for (int32_t i = 0; i < Form->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFrmSFTPProperties*>(Form->Components(i)))
                found.push_back(d);
        return found;
    }
    // Runs Properties and returns the one new dialog's memo lines.
    QStringList Run(TFrmSFTPProperties** Dialog = nullptr)
    {
        // Dialogs are counted before the run, so the one new dialog can be told from older ones.
        // If more or fewer appear, an empty list is returned and the content checks fail.
        const size_t before = Dialogs().size();
        Form->AcPropertiesExecute(nullptr);
        ProcessEvents();
        const auto dialogs = Dialogs();
        EXPECT_EQ(dialogs.size(), before + 1);
        // The progress panel must be hidden again once the command returns.
        EXPECT_FALSE(Form->PanelProperties->Visible());
        if (dialogs.size() != before + 1)
            return {};
        if (Dialog)
            *Dialog = dialogs.back();
        QStringList lines;
        TStrings* memo = dialogs.back()->MemoSize->Lines();
        for (int32_t i = 0; i < memo->Count(); ++i)
            lines << memo->Strings(i);
        return lines;
    }
    // The location line holds the listed folder with a trailing slash.
    QString Location() const { return DirPath() + u'/'; }
    static QString Grouped(const QStringList& Groups)
    {
        // For example, {"1","234","567"} gives "1,234,567" when the separator is a comma.
        return Groups.join(TFormatSettings::Create().ThousandSeparator);
    }
};

TEST_F(PropertiesTest, SingleFileSummaryAttributesAndTimes)
{
    const QString path = MakeFile(QStringLiteral("readme.txt"), 1234567, faReadOnly);
    ListDir();
    Choose({QStringLiteral("readme.txt")});
    // The type text is taken from the row's second column, so the test does not depend on how
    // types are named.
    const QString type = Row(QStringLiteral("readme.txt"))->RecordItemsText(1);

    TFrmSFTPProperties* dialog = nullptr;
    const QStringList lines = Run(&dialog);

    ASSERT_TRUE(dialog);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name: readme.txt"), QStringLiteral("Type: ") + type,
                                  QStringLiteral("Location: ") + Location(),
                                  QStringLiteral("Contains: 1 Files, 0 Folders"),
                                  QStringLiteral("Size: ") + Form->FormatFileSize(1234567) + QStringLiteral(" (") +
                                      Grouped({"1", "234", "567"}) + QStringLiteral(" bytes)")}));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("readme.txt Properties"));
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->SelCount, 1);
    EXPECT_EQ(dialog->ImageIndex, 0);
    EXPECT_EQ(dialog->FocusedView, 1);
    EXPECT_EQ(dialog->FileAndPathIme, path);
    EXPECT_EQ(dialog->FileIme, QStringLiteral("readme.txt"));
    EXPECT_TRUE(dialog->faReadOnly->Checked());
    EXPECT_FALSE(dialog->faHidden->Checked());
    EXPECT_FALSE(dialog->faSystem->Checked());
    EXPECT_FALSE(dialog->BApply->Enabled());
    EXPECT_FALSE(dialog->IsApply);
    EXPECT_TRUE(dialog->PanelDates->Visible());
    EXPECT_TRUE(dialog->PanelAttributes->Visible());
    EXPECT_EQ(dialog->LModified->Caption(), DateTimeToStr(TFile::GetLastWriteTime(path)));
    EXPECT_EQ(dialog->LCreated->Caption(), DateTimeToStr(TFile::GetCreationTime(path)));
    // The accessed time is compared with the value the command stored on the form, not one read
    // again from the file.
    EXPECT_EQ(dialog->LAccessed->Caption(), DateTimeToStr(Form->LastAccessTime));
    EXPECT_EQ(Form->FileSize, 1234567);
    EXPECT_FALSE(dynamic_cast<TIcon*>(dialog->ImageIcon->Picture()->Graphic()) == nullptr);
    FileSetAttr(path, 0);
}

TEST_F(PropertiesTest, TheDialogShowsTheItemsOwnTimesWhateverTheYear)
{
    const std::vector<TDatedEntry> dated = MakeDatedEntries(DirPath());
    // At least four entries from different years are needed, so that each dialog follows one
    // showing another year.
    ASSERT_GE(dated.size(), 4u);
    ListDir();
    // In the list's order: each dialog follows one of another year.
    for (const TDatedEntry& entry : dated) {
        SCOPED_TRACE(entry.Name.toStdString());
        FocusList();
        List()->SetSelected(Row(entry.Name));
        TFrmSFTPProperties* dialog = nullptr;
        Run(&dialog);
        ASSERT_TRUE(dialog) << entry.Name.toStdString();
        EXPECT_EQ(dialog->LModified->Caption(), DateTimeToStr(entry.Written)) << entry.Name.toStdString();
        // Counting a folder reads it, which makes it accessed now.
        if (!entry.Folder) {
            EXPECT_EQ(dialog->LAccessed->Caption(), DateTimeToStr(entry.Written)) << entry.Name.toStdString();
        }
        MouseClick(dialog->BCancel, TPoint(5, 5));
        ProcessEvents();
        if (HasFailure())
            return;
    }
}

TEST_F(PropertiesTest, HiddenSystemArchiveBoxes)
{
    if (!KeepsDosAttributes())
        GTEST_SKIP() << "this file system keeps no extended attributes";
    MakeFile(QStringLiteral("flags.bin"), 1, faHidden | faSysFile | faArchive);
    ListDir();
    Choose({QStringLiteral("flags.bin")});
    TFrmSFTPProperties* dialog = nullptr;
    Run(&dialog);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->faHidden->Checked());
    EXPECT_TRUE(dialog->faSystem->Checked());
    EXPECT_TRUE(dialog->faArchive->Checked());
    EXPECT_FALSE(dialog->faReadOnly->Checked());
    EXPECT_FALSE(dialog->BApply->Enabled());
}

TEST_F(PropertiesTest, FolderCountsEverythingBelowItButItself)
{
    // The files under docs are 1000 + 200 + 30 = 1230 bytes. The folders below it are sub and
    // sub/empty. The dot file counts, other.txt is not chosen, and docs itself is not counted.
    MakeFile(QStringLiteral("docs/a.txt"), 1000);
    MakeFile(QStringLiteral("docs/.hidden"), 200);
    MakeFile(QStringLiteral("docs/sub/b.txt"), 30);
    MakeFolder(QStringLiteral("docs/sub/empty"));
    MakeFile(QStringLiteral("other.txt"), 4);
    ListDir();
    Choose({QStringLiteral("docs")});

    TFrmSFTPProperties* dialog = nullptr;
    const QStringList lines = Run(&dialog);

    ASSERT_TRUE(dialog);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name: docs"), QStringLiteral("Type: Folder"),
                                  QStringLiteral("Location: ") + Location(),
                                  QStringLiteral("Contains: 3 Files, 2 Folders"),
                                  QStringLiteral("Size: ") + Form->FormatFileSize(1230) + QStringLiteral(" (") +
                                      Grouped({"1", "230"}) + QStringLiteral(" bytes)")}));
    // Index 1 is the folder image, 0 the file image.
    EXPECT_EQ(dialog->ImageIndex, 1);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("docs Properties"));
    EXPECT_EQ(Form->DirCount, 2);
    EXPECT_EQ(Form->FileCount, 3);
}

TEST_F(PropertiesTest, FolderAndFileTogetherHideTheDetails)
{
    MakeFile(QStringLiteral("docs/a.txt"), 10);
    MakeFile(QStringLiteral("docs/sub/b.txt"), 20);
    MakeFile(QStringLiteral("z.txt"), 5);
    ListDir();
    // The files are 10 + 20 + 5 = 35 bytes. The folders count as 2 (docs itself and sub), so a
    // folder chosen together with other rows counts itself.
    Choose({QStringLiteral("docs"), QStringLiteral("z.txt")});

    TFrmSFTPProperties* dialog = nullptr;
    const QStringList lines = Run(&dialog);

    ASSERT_TRUE(dialog);
    // The last selected row names the dialog; no type line for several.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name: z.txt"), QStringLiteral("Location: ") + Location(),
                                  QStringLiteral("Contains: 3 Files, 2 Folders"),
                                  QStringLiteral("Size: 35 Bytes (35 bytes)")}));
    EXPECT_EQ(dialog->SelCount, 2);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("z.txt Properties"));
    EXPECT_FALSE(dialog->PanelDates->Visible());
    EXPECT_FALSE(dialog->PanelAttributes->Visible());
}

TEST_F(PropertiesTest, EmptyFolderAlone)
{
    MakeFolder(QStringLiteral("void"));
    ListDir();
    Choose({QStringLiteral("void")});
    const QStringList lines = Run();
    // Even an empty folder gives all five lines, with zero counts and zero bytes.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QStringLiteral("Contains: 0 Files, 0 Folders"));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("(0 bytes)"))) << lines[4].toStdString();
}

TEST_F(PropertiesTest, FileInUseCountsZeroAloneButFullInsideAFolder)
{
    const QString path = MakeFile(QStringLiteral("busy/held.bin"), 4096);
    ListDir(QStringLiteral("busy"));
    Choose({QStringLiteral("held.bin")});
    // The stream keeps the file open until the test ends. Chosen alone, the file then reports 0
    // bytes, while counting its folder still finds all 4096.
    TFileStream holder(path, fmOpenReadWrite | fmShareDenyNone);
    QStringList lines = Run();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Size: 0 Bytes (0 bytes)"));

    ListDir();
    Choose({QStringLiteral("busy")});
    lines = Run();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Size: ") + Form->FormatFileSize(4096) + QStringLiteral(" (") +
                            Grouped({"4", "096"}) + QStringLiteral(" bytes)"));
}

TEST_F(PropertiesTest, NothingOrTheDotDotRowAloneOpensNoDialog)
{
    MakeFile(QStringLiteral("a.txt"));
    ListDir();
    TNoDialogGuard guard;
    bool panelShown = false;
    // Runs on each message pass and records whether the progress panel was ever visible.
    TMessagePasses watch([&] { panelShown = panelShown || Form->PanelProperties->Visible(); });
    FocusList();
    ASSERT_EQ(Form->GetSelNodeCount(List()), 0);
    // First with nothing selected, then with only ".." chosen. The panel shows briefly, but no
    // dialog opens.
    Form->AcPropertiesExecute(nullptr);
    Choose({QStringLiteral("..")});
    Form->AcPropertiesExecute(nullptr);
    watch.Stop();
    EXPECT_TRUE(panelShown);
    EXPECT_FALSE(Form->PanelProperties->Visible());
    EXPECT_TRUE(Dialogs().empty());

    // With pane 0 focused, a selected row is not counted at all, and the counters stay at zero.
    Form->FocusedView = 0;
    Row(QStringLiteral("a.txt"))->SetSelected(true);
    Form->AcPropertiesExecute(nullptr);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Form->FileCount + Form->FileSize, 0);
}

TEST_F(PropertiesTest, StopOpensNoDialogAndTheNextCountStartsAfresh)
{
    // Sixty files keep the count busy long enough for the watcher to click Stop while the panel is
    // shown.
    for (int i = 0; i < 60; ++i)
        MakeFile(QStringLiteral("big/f%1.txt").arg(i), 10);
    ListDir();
    Choose({QStringLiteral("big")});
    bool clicked = false;
    TMessagePasses watch([&] {
        if (!clicked && Form->PanelProperties->Visible()) {
            clicked = true;
            MouseClick(Form->BStopProperties, TPoint(10, 10));
        }
    });
    Form->AcPropertiesExecute(nullptr);
    watch.Stop();
    ASSERT_TRUE(clicked);
    // The stop flag stays set after the stopped run. A FileCount below 60 shows the count was cut
    // short.
    EXPECT_TRUE(StopOperation);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(Form->PanelProperties->Visible());
    EXPECT_LT(Form->FileCount, 60);
    ExpectKeysReachTheList(List());

    // The next run clears the stop flag and counts all 60 files.
    const QStringList lines = Run();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QStringLiteral("Contains: 60 Files, 0 Folders"));
    EXPECT_FALSE(StopOperation);
}

// A listing of another folder while the count handles messages: the count
// goes on over the rows it started with, in their folder.
TEST_F(PropertiesTest, ListingAnotherFolderMidwayKeepsTheCount)
{
    MakeFile(QStringLiteral("one/a/x.txt"), 7);
    MakeFile(QStringLiteral("one/b/y.txt"), 8);
    MakeFile(QStringLiteral("two/a/other.txt"), 1000);
    ListDir(QStringLiteral("one"));
    Choose({QStringLiteral("a"), QStringLiteral("b")});
    bool relisted = false;
    TMessagePasses watch([&] {
        if (!relisted && Form->PanelProperties->Visible()) {
            relisted = true;
            Form->OpenLocalDir(PathOf(QStringLiteral("two")), QString());
        }
    });
    const QStringList lines = Run();
    watch.Stop();
    ASSERT_TRUE(relisted);
    // Only one/a and one/b are counted: 7 + 8 = 15 bytes, and the two chosen folders count
    // themselves. The 1000 bytes under two/a never enter, and the location stays one/.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name: b"), QStringLiteral("Location: ") + PathOf(QStringLiteral("one/")),
                                  QStringLiteral("Contains: 2 Files, 2 Folders"),
                                  QStringLiteral("Size: 15 Bytes (15 bytes)")}));
}

// With the order turned round by a header click the ".." row comes last:
// it adds nothing, but names the dialog as the last selected row.
TEST_F(PropertiesTest, DotDotRowLastNamesTheDialog)
{
    MakeFile(QStringLiteral("a.txt"), 12);
    MakeFile(QStringLiteral("b.txt"), 1);
    ListDir();
    FocusList();
    // A click on the header reverses the order, which puts ".." last.
    MouseClick(List(), TPoint(50, 5));
    ProcessEvents();
    ASSERT_EQ(RowNames().last(), QStringLiteral(".."));
    Choose({QStringLiteral("a.txt"), QStringLiteral("..")});

    TFrmSFTPProperties* dialog = nullptr;
    const QStringList lines = Run(&dialog);

    ASSERT_TRUE(dialog);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name: .."), QStringLiteral("Location: ") + Location(),
                                  QStringLiteral("Contains: 1 Files, 0 Folders"),
                                  QStringLiteral("Size: 12 Bytes (12 bytes)")}));
    EXPECT_EQ(dialog->Caption(), QStringLiteral(".. Properties"));
    // The ".." row gets image index 2. It adds no files or bytes, so only a.txt's 12 bytes are
    // counted.
    EXPECT_EQ(dialog->ImageIndex, 2);
    EXPECT_EQ(dialog->SelCount, 2);
}
