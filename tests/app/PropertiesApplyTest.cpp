#include "MainWindowTest.h"
#include "NoDialog.h"
#include "SelectedRows.h"

#include "app/USFTP.h"
#include "app/USFTPProperties.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"

#include <QDir>
#include <QFile>

namespace {

class PropertiesApply : public TMainWindowTest {
protected:
    // A dialog for one item of the listed folder, filled as the Properties
    // command fills it, and shown.
    TFrmSFTPProperties* OpenDialog(const QString& Name, int32_t Kind)
    {
        auto* dialog = new TFrmSFTPProperties(Form);
        dialog->AfterConstruction();
        dialog->FocusedView = Form->FocusedView;
        dialog->SelCount = 1;
        dialog->ImageIndex = Kind;
        dialog->FileAndPathIme = PathOf(Name);
        dialog->FileIme = Name;
        const int32_t attr = FileGetAttr(PathOf(Name));
        dialog->faArchive->SetChecked(attr & faArchive);
        dialog->faReadOnly->SetChecked(attr & faReadOnly);
        dialog->faHidden->SetChecked(attr & faHidden);
        dialog->faSystem->SetChecked(attr & faSysFile);
        ShowAndActivate(dialog);
        return dialog;
    }
    static void Click(TControl* Control)
    {
        MouseClick(Control, TPoint(5, 5));
        ProcessEvents();
    }
    static constexpr int32_t FourAttributes = faReadOnly | faHidden | faSysFile | faArchive;
};

} // namespace

TEST_F(PropertiesApply, ApplyWritesExactlyTheFourBoxesAndReloadsTheListSelectingTheItem)
{
    const bool dos = KeepsDosAttributes();
    struct Case {
        QString Name;
        int32_t Kind;
        int32_t Before;
        QList<int32_t> Toggle; // the boxes clicked, by attribute
    };
    const Case cases[] = {
        {"file.txt", 0, faReadOnly, {faReadOnly}},
        {"file.txt", 0, 0, {faReadOnly}},
        {"file.txt", 0, faHidden | faSysFile, {faArchive, faSysFile}},
        {"folder", 1, faArchive, {faReadOnly, faHidden}},
        {"folder", 1, faReadOnly | faArchive, {faReadOnly}},
    };
    MakeFile(QStringLiteral("file.txt"));
    MakeFolder(QStringLiteral("folder"));
    int marker = 0;
    for (const Case& c : cases) {
        const int32_t before = dos ? c.Before : c.Before & faReadOnly;
        ASSERT_EQ(FileSetAttr(PathOf(c.Name), before), 0);
        ListDir();
        FocusList();
        TFrmSFTPProperties* dialog = OpenDialog(c.Name, c.Kind);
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
            expected ^= attribute;
            ++clicked;
        }
        if (clicked == 0) { // no box of this case is kept by this file system
            Click(dialog->BCancel);
            continue;
        }
        EXPECT_TRUE(dialog->BApply->Enabled());
        const QString late = QStringLiteral("late %1").arg(++marker);
        MakeFile(late);
        TNoDialogGuard noDialog;
        Click(dialog->BApply);
        EXPECT_EQ(FileGetAttr(PathOf(c.Name)) & FourAttributes, expected) << c.Name.toStdString() << " " << c.Before;
        // The list was read again with the item selected; the dialog stays,
        // still dirty.
        EXPECT_TRUE(RowNames().contains(late));
        EXPECT_EQ(SelectedRowNames(List()), QStringList{c.Name});
        EXPECT_TRUE(dialog->Visible());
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
    MakeFile(QStringLiteral("file.txt"), 3, faReadOnly);
    ListDir();
    FocusList();
    TFrmSFTPProperties* dialog = OpenDialog(QStringLiteral("file.txt"), 0);
    EXPECT_TRUE(dialog->faReadOnly->Checked());
    // OK without a click changes nothing.
    TNoDialogGuard noDialog;
    MakeFile(QStringLiteral("late"));
    Click(dialog->BOK);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(RowNames().contains(QStringLiteral("late")));
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, faReadOnly);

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
    for (const Case& c : {Case{"file.txt", 0}, Case{"folder", 1}}) {
        TFrmSFTPProperties* dialog = OpenDialog(c.Name, c.Kind);
        Click(dialog->faHidden);
        if (c.Kind == 0)
            ASSERT_TRUE(QFile::remove(PathOf(c.Name)));
        else
            ASSERT_TRUE(QDir(PathOf(c.Name)).removeRecursively());
        MakeFile(QStringLiteral("late ") + c.Name);
        for (TButton* button : {dialog->BApply, dialog->BOK}) {
            auto error = AnswerNextDialog(QStringLiteral("OK"));
            Click(button);
            ProcessEvents();
            EXPECT_TRUE(error->Answered);
            EXPECT_FALSE(error->Text.isEmpty());
            EXPECT_TRUE(dialog->Visible()) << button->Name().toStdString();
            EXPECT_FALSE(RowNames().contains(QStringLiteral("late ") + c.Name));
        }
        EXPECT_FALSE(QFile::exists(PathOf(c.Name)));
    }
}

TEST_F(PropertiesApply, NothingIsWrittenUnlessThePaneNumberIsOne)
{
    MakeFile(QStringLiteral("file.txt"), 0, faReadOnly);
    ListDir();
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
    ListDir(QStringLiteral("other"));
    MakeFile(QStringLiteral("other/late"));
    Click(dialog->faReadOnly);
    Click(dialog->BApply);
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("file.txt"))) & faReadOnly, faReadOnly);
    EXPECT_EQ(FileGetAttr(PathOf(QStringLiteral("other/file.txt"))) & faReadOnly, 0);
    EXPECT_TRUE(RowNames().contains(QStringLiteral("late")));
    EXPECT_EQ(SelectedRowNames(List()), QStringList{"file.txt"});
}
