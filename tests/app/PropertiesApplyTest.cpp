/*
 * Tests what the properties dialog does when Apply, OK or Cancel is pressed. It checks which
 * attributes get written, whether the listing is read again with the item selected, and whether
 * the dialog closes. The fixture can get a dialog in two ways. OpenDialog builds one directly and
 * fills it the way the Properties command does. RunProperties runs the command itself and picks
 * the new dialog out of the main form's components. Each test lists the folder and focuses the
 * list before opening a dialog. It then creates a "late" file, because that file only shows up in
 * RowNames if the press caused a reload.
 */
#include "MainWindowTest.h"
#include "support/DialogAnswers.h"
#include "SelectedRows.h"
#include "TreeSnapshot.h"
#include "support/PrintQString.h"

#include "app/USFTP.h"
#include "app/USFTPProperties.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>
#include "support/TemporaryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PropertiesApply : public TMainWindowTest {
protected:
    // A dialog for one item of the listed folder, filled as the Properties
    // command fills it, and shown.
    TFrmSFTPProperties* OpenDialog(const QString& Name, int32_t Kind)
    {
        // Created with the main form passed in, and AfterConstruction is run by hand before any
        // field is set.
        auto* dialog = new TFrmSFTPProperties(Form);
        dialog->AfterConstruction();
        dialog->FocusedView = Form->FocusedView;
        dialog->SelCount = 1;
        dialog->ImageIndex = Kind;
        dialog->FileAndPathIme = PathOf(Name);
        dialog->FileIme = Name;
        dialog->Item = TBoundEntry::Of(PathOf(Name));
        // The attributes are read once, and each of the four boxes is ticked from its own bit of
        // that value.
        const int32_t attr = FileGetAttr(PathOf(Name));
        dialog->faArchive->SetChecked(attr & faArchive);
        dialog->faReadOnly->SetChecked(attr & faReadOnly);
        dialog->faHidden->SetChecked(attr & faHidden);
        dialog->faSystem->SetChecked(attr & faSysFile);
        // Showing comes after the boxes are set. The dialog tests show that setting a box runs the
        // click handler and enables Apply, and that showing the dialog makes it clean again.
        ShowAndActivate(dialog);
        return dialog;
    }
    // The dialog the Properties command opens for the row Name alone.
    TFrmSFTPProperties* RunProperties(const QString& Name)
    {
        ListDir();
        FocusList();
        List()->SetSelected(Row(Name));
        // Only components added after this count are searched, newest first. The result is null if
        // the command added no properties dialog.
        const int32_t before = Form->ComponentCount();
        Form->AcPropertiesExecute(nullptr);
        ProcessEvents();
        for (int32_t i = Form->ComponentCount() - 1; i >= before; --i)
            if (auto* dialog = dynamic_cast<TFrmSFTPProperties*>(Form->Components(i)))
                return dialog;
        return nullptr;
    }
    static void Click(TControl* Control)
    {
        MouseClick(Control, TPoint(5, 5));
        ProcessEvents();
    }
    // Comparisons are masked with this so that bits outside the four boxes never enter them.
    static constexpr int32_t FourAttributes = faReadOnly | faHidden | faSysFile | faArchive;
};

} // namespace

TEST_F(PropertiesApply, ApplyWritesExactlyTheFourBoxesAndReloadsTheListSelectingTheItem)
{
    // When false, the file system keeps only read-only, so hidden, system and archive are dropped
    // from the starting value and from the clicks.
    const bool dos = KeepsDosAttributes();
    struct Case {
        QString Name;
        int32_t Kind;
        int32_t Before;
        QList<int32_t> Toggle; // the boxes clicked, by attribute
    };
    // The cases cover setting and clearing read-only, two boxes at once, and folders. For example,
    // the third case starts from Hidden|System and clicks Archive and System, so on a DOS-keeping
    // system it expects Hidden|Archive.
    const Case cases[] = {
        {"file.txt", 0, faReadOnly, {faReadOnly}},
        {"file.txt", 0, 0, {faReadOnly}},
        {"file.txt", 0, faHidden | faSysFile, {faArchive, faSysFile}},
        {"folder", 1, faArchive, {faReadOnly, faHidden}},
        {"folder", 1, faReadOnly | faArchive, {faReadOnly}},
    };
    MakeFile(QStringLiteral("file.txt"));
    MakeFolder(QStringLiteral("folder"));
    // Numbers the late files so that each case creates a file the listing has not seen before.
    int marker = 0;
    for (const Case& c : cases) {
        if (HasFailure())
            return;
        SCOPED_TRACE(c.Name.toStdString() + " from " + std::to_string(c.Before));
        // Without DOS attributes only the read-only bit survives. For example, Hidden|System
        // becomes 0.
        const int32_t before = dos ? c.Before : c.Before & faReadOnly;
        ASSERT_EQ(FileSetAttr(PathOf(c.Name), before), 0);
        ListDir();
        FocusList();
        TFrmSFTPProperties* dialog = OpenDialog(c.Name, c.Kind);
        // A freshly shown dialog is clean, even though filling it ticked boxes.
        EXPECT_FALSE(dialog->BApply->Enabled());
        int32_t expected = before;
        int clicked = 0;
        for (int32_t attribute : c.Toggle) {
            if (!dos && attribute != faReadOnly)
                continue;
            TCheckBox* box = attribute == faReadOnly ? dialog->faReadOnly
                             : attribute == faHidden ? dialog->faHidden
                             : attribute == faSysFile ? dialog->faSystem
                                                      : dialog->faArchive;
            Click(box);
            // Each click flips one bit. For example, starting from ReadOnly and clicking ReadOnly
            // gives an expected value of 0.
            expected ^= attribute;
            ++clicked;
        }
        // The third case clicks only Archive and System, so without DOS attributes nothing is
        // clicked and the dialog is simply cancelled.
        if (clicked == 0) { // no box of this case is kept by this file system
            Click(dialog->BCancel);
            continue;
        }
        EXPECT_TRUE(dialog->BApply->Enabled());
        const QString late = QStringLiteral("late %1").arg(++marker);
        MakeFile(late);
        // No message box may appear while Apply writes and reloads.
        TNoDialogGuard noDialog;
        Click(dialog->BApply);
        EXPECT_EQ(FileGetAttr(PathOf(c.Name)) & FourAttributes, expected) << c.Name.toStdString() << " " << c.Before;
        // The list was read again with the item selected; the dialog stays,
        // still dirty.
        EXPECT_TRUE(RowNames().contains(late));
        EXPECT_EQ(SelectedRowNames(List()), QStringList{c.Name});
        EXPECT_TRUE(dialog->Visible());
        // Apply is still enabled after applying, so pressing Apply again would write again.
        EXPECT_TRUE(dialog->BApply->Enabled());
        // Cancel after Apply keeps what was applied.
        Click(dialog->BCancel);
        EXPECT_FALSE(dialog->Visible());
        EXPECT_EQ(FileGetAttr(PathOf(c.Name)) & FourAttributes, expected);
    }
    // Read-only set takes every write permission away.
    ASSERT_EQ(FileSetAttr(PathOf(QStringLiteral("file.txt")), 0), 0);
    QFile::setPermissions(PathOf(QStringLiteral("file.txt")), QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup |
                                                                   QFile::WriteOther | QFile::ReadGroup);
    ListDir();
    FocusList();
    TFrmSFTPProperties* dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    Click(dialog->faReadOnly);
    Click(dialog->BApply);
    EXPECT_EQ(QFile::permissions(PathOf(QStringLiteral("file.txt"))) &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(PropertiesApply, OkAppliesAndCloses)
{
    // The file is created already read-only, so the box opens ticked.
    MakeFile(QStringLiteral("file.txt"), 3, faReadOnly);
    ListDir();
    FocusList();
    TFrmSFTPProperties* dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    EXPECT_TRUE(dialog->faReadOnly->Checked());
    // OK without a click changes nothing.
    TNoDialogGuard noDialog;
    MakeFile(QStringLiteral("late"));
    // OK on a clean dialog closes it without writing or reloading, which the absence of "late"
    // shows.
    Click(dialog->BOK);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(RowNames().contains(QStringLiteral("late")));
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, faReadOnly);

    // A second dialog on the same file. Clearing read-only and pressing OK writes the change,
    // reloads the list and selects the item.
    dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    Click(dialog->faReadOnly);
    Click(dialog->BOK);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, 0);
    EXPECT_TRUE(RowNames().contains(QStringLiteral("late")));
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"file.txt"});
}

TEST_F(PropertiesApply, AMissingItemIsReportedAndTheDialogStays)
{
    struct Case {
        QString Name;
        int32_t Kind;
    };
    MakeFile(QStringLiteral("file.txt"));
    MakeFolder(QStringLiteral("folder"));
    ListDir();
    FocusList();
    // Each item is removed after its dialog opens. Clicking Hidden makes the dialog dirty, so both
    // buttons really try to write.
    for (const Case& c : {Case{"file.txt", 0}, Case{"folder", 1}}) {
        TFrmSFTPProperties* dialog = OpenDialog(c.Name, c.Kind);
        Click(dialog->faHidden);
        if (c.Kind == 0)
            ASSERT_TRUE(QFile::remove(PathOf(c.Name)));
        else
            ASSERT_TRUE(QDir(PathOf(c.Name)).removeRecursively());
        MakeFile(QStringLiteral("late ") + c.Name);
        // Apply and then OK on the same dialog. Each press must raise an error, which the helper
        // answers with OK. The dialog must stay open and the list must not be reloaded.
        for (TButton* button : {dialog->BApply, dialog->BOK}) {
            SCOPED_TRACE(button->Name().toStdString());
            auto error = AnswerNextDialog(QStringLiteral("OK"));
            Click(button);
            ProcessEvents();
            EXPECT_TRUE(error->Answered);
            EXPECT_FALSE(error->Text.isEmpty());
            EXPECT_TRUE(dialog->Visible()) << button->Name().toStdString();
            EXPECT_FALSE(RowNames().contains(QStringLiteral("late ") + c.Name));
            if (HasFailure())
                return;
        }
        // Neither press recreated the removed item.
        EXPECT_FALSE(QFile::exists(PathOf(c.Name)));
        if (HasFailure())
            return;
    }
}

TEST_F(PropertiesApply, NothingIsWrittenUnlessThePaneNumberIsOne)
{
    MakeFile(QStringLiteral("file.txt"), 0, faReadOnly);
    ListDir();
    // With pane number 0 the dialog is dirty but writes nothing. OK still closes it, and the
    // listing is not read again.
    Form->FocusedView = 0;
    TFrmSFTPProperties* dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    Click(dialog->faReadOnly);
    MakeFile(QStringLiteral("late"));
    Click(dialog->BOK);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, faReadOnly);
    EXPECT_FALSE(RowNames().contains(QStringLiteral("late")));
}

TEST_F(PropertiesApply, ApplyAfterTheListMovedOnWritesTheItemAndReloadsTheShownFolder)
{
    MakeFile(QStringLiteral("file.txt"));
    MakeFolder(QStringLiteral("other"));
    MakeFile(QStringLiteral("other/file.txt"));
    MakeFile(QStringLiteral("other/else.txt"));
    ListDir();
    FocusList();
    TFrmSFTPProperties* dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    // The list moves to "other" after the dialog opened. That folder holds a file of the same
    // name, so the test can tell which one was written.
    ListDir(QStringLiteral("other"));
    MakeFile(QStringLiteral("other/late"));
    Click(dialog->faReadOnly);
    Click(dialog->BApply);
    // The dialog keeps the path it was opened with, so the top-level file.txt changes and
    // other/file.txt does not.
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, faReadOnly);
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("other/file.txt"))) & faReadOnly, 0);
    // The reload lists the folder now shown, "other", and selects its row named file.txt.
    EXPECT_TRUE(RowNames().contains(QStringLiteral("late")));
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"file.txt"});
}

TEST_F(PropertiesApply, AnItemReplacedSinceTheDialogOpenedIsNotChangedNorWhatTookItsPlace)
{
    // The dialog opens on tree/notes.txt or tree/photos; then another
    // program puts something else under that name: a link out of the tree,
    // or another file or folder. Read-only ticked and Apply, then OK.
    enum Swap { LinkOut, Other };
    struct Case {
        QString Name;
        int32_t Kind;
        Swap By;
    };
    // Every case pairs one kind of item with one kind of replacement: a link out of the tree, or a
    // new entry of the same kind.
    const Case cases[] = {{"notes.txt", 0, LinkOut}, {"photos", 1, LinkOut}, {"notes.txt", 0, Other}, {"photos", 1, Other}};
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    QFile target(outside.filePath(QStringLiteral("target.txt")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("outside");
    target.close();
    QDir(outside.path()).mkpath(QStringLiteral("targetdir/inner"));
    QFile inner(outside.filePath(QStringLiteral("targetdir/inner/file")));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    // The outside folder is snapshotted once, including modes. After each case it must be
    // unchanged, so following a link out of the tree would show up there.
    const auto outsideBefore = SnapshotWithModes(outside.path());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString() + (c.By == LinkOut ? " by a link" : " by another entry"));
        // A folder is made by creating a file inside it.
        if (c.Kind == 0)
            MakeFile(c.Name, 5);
        else
            MakeFile(c.Name + QStringLiteral("/inside"), 3);
        TFrmSFTPProperties* dialog = RunProperties(c.Name);
        ASSERT_TRUE(dialog);
        ASSERT_FALSE(dialog->faReadOnly->Checked());

        // The item goes away under another name, and something takes its place.
        const QString moved = PathOf(QStringLiteral("moved ") + c.Name);
        // The original entry lives on under "moved", so it is inside the tree snapshot too, and a
        // write to it would also be caught.
        ASSERT_EQ(::rename(PathOf(c.Name).toUtf8().constData(), moved.toUtf8().constData()), 0);
        if (c.By == LinkOut) {
            const QString to = outside.filePath(c.Kind == 0 ? QStringLiteral("target.txt") : QStringLiteral("targetdir"));
            ASSERT_EQ(::symlink(to.toUtf8().constData(), PathOf(c.Name).toUtf8().constData()), 0);
        } else if (c.Kind == 0) {
            // The replacing file gets a different size (7 bytes instead of 5).
            MakeFile(c.Name, 7);
        } else {
            MakeFolder(c.Name);
        }
        // Taken after the swap, so the check covers both the replacement and the moved original.
        const auto treeBefore = SnapshotWithModes(DirPath());

        Click(dialog->faReadOnly);
        for (TButton* button : {dialog->BApply, dialog->BOK}) {
            SCOPED_TRACE(button->Name().toStdString());
            auto error = AnswerNextDialog(QStringLiteral("OK"));
            Click(button);
            ProcessEvents();
            EXPECT_TRUE(error->Answered);
            // Both Apply and OK must report the exact message naming the item, and must leave the
            // dialog open.
            EXPECT_EQ(error->Text, c.Name + QStringLiteral(" has changed since its properties were read. Nothing "
                                                           "was changed."));
            EXPECT_TRUE(dialog->Visible());
            if (HasFailure())
                return;
        }
        EXPECT_EQ(SnapshotWithModes(outside.path()), outsideBefore);
        EXPECT_EQ(SnapshotWithModes(DirPath()), treeBefore);
        Click(dialog->BCancel);

        // Removes the name and the moved entry whichever kind they now are, so the next case
        // starts from nothing under either name.
        QFile::remove(PathOf(c.Name));
        QDir(PathOf(c.Name)).removeRecursively();
        QDir(moved).removeRecursively();
        QFile::remove(moved);
        if (HasFailure())
            return;
    }
}

TEST_F(PropertiesApply, TheItemItselfIsChangedAndALinkChosenAsSuchLeadsWhereItLeads)
{
    // No swap: the file or folder the dialog was opened for is changed. A
    // row that is a link when the dialog opens changes what it leads to,
    // which is what the dialog showed.
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    QFile target(outside.filePath(QStringLiteral("target.txt")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    MakeFile(QStringLiteral("notes.txt"), 5);
    MakeFolder(QStringLiteral("photos"));
    ASSERT_EQ(::symlink(target.fileName().toUtf8().constData(), PathOf(QStringLiteral("link.txt")).toUtf8().constData()),
              0);
    struct Case {
        QString Name;
        QString Changed;
    };
    // For link.txt the change is expected on the link's target outside the tree.
    for (const Case& c : {Case{"notes.txt", PathOf("notes.txt")}, Case{"photos", PathOf("photos")},
                          Case{"link.txt", target.fileName()}}) {
        SCOPED_TRACE(c.Name.toStdString());
        TFrmSFTPProperties* dialog = RunProperties(c.Name);
        ASSERT_TRUE(dialog);
        Click(dialog->faReadOnly);
        TNoDialogGuard noDialog;
        Click(dialog->BOK);
        EXPECT_FALSE(dialog->Visible());
        EXPECT_EQ(FileGetAttr(c.Changed) & faReadOnly, faReadOnly);
        // Clears the attributes again, so no case leaves a read-only item behind.
        ASSERT_EQ(FileSetAttr(c.Changed, 0), 0);
    }
}
