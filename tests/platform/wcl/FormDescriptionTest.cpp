/*
 * Tests forms and data modules built in code with the FormDescription helpers. NameForm, Place,
 * Create, AddAction, AddMenuItems and Bind give TFrmPrompt its owned, named and parented
 * components and wire up its handlers. The handlers append to the shared gLog, which the fixture
 * clears in SetUp and the tests compare against the expected order of events. The tests cover the
 * resulting component tree, and ShowModal results from buttons, Enter and actions. They also cover
 * the error for making a visible form modal, and CreateForm's order, main form and name clashes at
 * start-up.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TDataModule.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "support/BoundedWait.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Shared by every handler below so the tests can check the order in which events arrived; it is
// cleared before each use.
std::vector<std::string> gLog;

// A small prompt described as the application's forms are.
class TFrmPrompt : public TForm {
public:
    // All components are built in the constructor, so the count that FormCreate logs is already
    // complete.
    explicit TFrmPrompt(TComponent* AOwner) : TForm(AOwner) { CreateComponents(); }

    TPanel* PanelButtons;
    TLabel* lbCaption;
    TEdit* edNewName;
    TCheckBox* CBSubDir;
    TButton* btOk;
    TButton* btCancel;
    TActionList* ActionList1;
    TAction* AcExit;
    TAction* AcClear;
    TPopupMenu* PopupEdit;

    // Logs how many components the form owns; the tests expect 12.
    void FormCreate(TObject*) { gLog.push_back("create " + std::to_string(ComponentCount())); }
    // Gives edNewName the focus whenever the form is shown, which the modal test checks first.
    void FormShow(TObject*) { edNewName->SetFocus(); }
    void FormClose(TObject*, TCloseAction& Action)
    {
        gLog.push_back("close");
        // caHide only hides the form, so the same Prompt can be shown modally again in the next
        // step.
        Action = caHide;
    }
    void CBSubDirClick(TObject*) { gLog.push_back(CBSubDir->Checked() ? "ticked" : "unticked"); }
    void AcExitExecute(TObject*) { Close(); }
    void AcClearExecute(TObject*) { edNewName->SetText(QString()); }
    void edNewNameKeyDown(TObject*, WORD& Key, TShiftState)
    {
        if (Key == VK_F9)
            gLog.push_back("F9");
    }

private:
    void CreateComponents();
};

void TFrmPrompt::CreateComponents()
{
    NameForm(this, "fmNewName");
    SetCaption("New directory");
    SetBorderStyle(bsDialog);
    SetClientWidth(284);
    SetClientHeight(104);
    SetPosition(poScreenCenter);
    SetFontOf(this, "MS Sans Serif", -11);
    OnCreate = Bind(this, &TFrmPrompt::FormCreate);
    OnShow = Bind(this, &TFrmPrompt::FormShow);
    OnClose = Bind(this, &TFrmPrompt::FormClose);

    // Place creates a control owned by its first argument and parented to its second, then gives
    // it a name and a left, top, width and height. For example, edNewName at 16, 40 with 257 x 21
    // ends at 273, 61.
    PanelButtons = Place<TPanel>(this, this, "PanelButtons", 0, 64, 284, 40);
    PanelButtons->SetAlign(alBottom);
    lbCaption = Place<TLabel>(this, this, "lbCaption", 16, 16, 100, 13);
    lbCaption->SetCaption("New directory");
    edNewName = Place<TEdit>(this, this, "edNewName", 16, 40, 257, 21);
    edNewName->OnKeyDown = Bind(this, &TFrmPrompt::edNewNameKeyDown);
    CBSubDir = Place<TCheckBox>(this, this, "CBSubDir", 150, 16, 120, 17);
    CBSubDir->SetCaption("Include subdirectories");
    CBSubDir->OnClick = Bind(this, &TFrmPrompt::CBSubDirClick);
    // The buttons are owned by the form but parented to PanelButtons.
    btOk = Place<TButton>(this, PanelButtons, "btOk", 16, 8, 123, 25);
    btOk->SetCaption("&OK");
    // Being the default button makes Enter in the edit press OK, which the modal test relies on.
    btOk->SetDefault(true);
    btOk->SetModalResult(mrOk);
    btCancel = Place<TButton>(this, PanelButtons, "btCancel", 152, 8, 123, 25);
    btCancel->SetCaption("Cancel");
    btCancel->SetModalResult(mrCancel);

    ActionList1 = Create<TActionList>(this, "ActionList1");
    // AddAction takes a name, a caption, a shortcut parsed by TextToShortCut, an image index and a
    // handler; "Ctrl+L" becomes scCtrl | 'L'.
    AcExit = AddAction(ActionList1, "AcExit", "Exit", TextToShortCut("F12"), -1, Bind(this, &TFrmPrompt::AcExitExecute));
    AcClear = AddAction(ActionList1, "AcClear", "Clear", TextToShortCut("Ctrl+L"), 3,
                        Bind(this, &TFrmPrompt::AcClearExecute));
    PopupEdit = Create<TPopupMenu>(this, "PopupEdit");
    // Menu items are made from the actions in list order and take their captions from them, so
    // item 0 is Clear and item 1 is Exit.
    AddMenuItems(PopupEdit, {AcClear, AcExit});
}

// A data module described the same way.
class TDMTest : public TDataModule {
public:
    explicit TDMTest(TComponent* AOwner) : TDataModule(AOwner)
    {
        NameForm(this, "DMTest");
        OnCreate = Bind(this, &TDMTest::DataModuleCreate);
    }
    void DataModuleCreate(TObject*) { gLog.push_back("data module create"); }
};

class FormDescription : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        gLog.clear();
        Prompt = new TFrmPrompt(Form);
        // Creation is finished here, so "create 12" is the first entry that every test sees in
        // gLog.
        Prompt->AfterConstruction();
    }
    TFrmPrompt* Prompt = nullptr;
};

} // namespace

TEST_F(FormDescription, ComponentsAreOwnedNamedAndPlaced)
{
    EXPECT_EQ(gLog, std::vector<std::string>{"create 12"});
    EXPECT_EQ(Prompt->Name(), QStringLiteral("fmNewName"));
    EXPECT_EQ(Prompt->FindComponent(QStringLiteral("edNewName")), Prompt->edNewName);
    EXPECT_EQ(Prompt->edNewName->Owner(), Prompt);
    EXPECT_EQ(Prompt->btOk->Parent(), Prompt->PanelButtons);
    EXPECT_EQ(Prompt->edNewName->BoundsRect(), TRect(16, 40, 273, 61));
    EXPECT_EQ(Prompt->PanelButtons->BoundsRect(), TRect(0, 64, 284, 104));
    EXPECT_EQ(Prompt->ClientWidth(), 284);
    EXPECT_EQ(Prompt->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(Prompt->lbCaption->Font()->Height(), -11);
    EXPECT_EQ(Prompt->AcClear->ActionList(), Prompt->ActionList1);
    EXPECT_EQ(Prompt->AcClear->ShortCut(), TShortCut(scCtrl | 'L'));
    EXPECT_EQ(Prompt->AcClear->ImageIndex(), 3);
    ASSERT_EQ(Prompt->PopupEdit->Items()->Count(), 2);
    EXPECT_EQ(Prompt->PopupEdit->Items()->Items(1)->Action(), Prompt->AcExit);
    EXPECT_EQ(Prompt->PopupEdit->Items()->Items(0)->Caption(), QStringLiteral("Clear"));
    // Names are checked.
    EXPECT_THROW(Create<TButton>(Prompt, "btOk"), EComponentError);
}

TEST_F(FormDescription, ShowModalReturnsTheModalResultOfTheButtonClicked)
{
    // ShowModal blocks in its own loop, so the input is queued on a zero timer that runs inside
    // that loop.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(Prompt->Widget(), WaitLimitMs));
        EXPECT_TRUE(Prompt->edNewName->Focused());
        TypeText(Prompt->edNewName, QStringLiteral("docs"));
        MouseClick(Prompt->btOk, TPoint(10, 10));
    });
    EXPECT_EQ(Prompt->ShowModal(), mrOk);
    EXPECT_EQ(Prompt->edNewName->Text(), QStringLiteral("docs"));
    // The modal result closes the form through OnClose, which hides it; each ShowModal therefore
    // logs one "close".
    EXPECT_FALSE(Prompt->Visible());

    QTimer::singleShot(0, [this] { MouseClick(Prompt->btCancel, TPoint(10, 10)); });
    EXPECT_EQ(Prompt->ShowModal(), mrCancel);

    // Enter presses the default button.
    QTimer::singleShot(0, [this] { KeyClick(Prompt->edNewName, Qt::Key_Return); });
    EXPECT_EQ(Prompt->ShowModal(), mrOk);
    EXPECT_EQ(gLog, (std::vector<std::string>{"create 12", "close", "close", "close"}));
}

TEST_F(FormDescription, ShowModalRaisesForAVisibleForm)
{
    Prompt->Show();
    try {
        Prompt->ShowModal();
        ADD_FAILURE() << "a visible form went modal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot make a visible window modal"));
    }
    EXPECT_TRUE(Prompt->Visible());
    // The failed call leaves the form as it was: visible and not modal.
    EXPECT_FALSE(Prompt->Modal());
}

TEST_F(FormDescription, BoundEventsReachTheHandlers)
{
    QTimer::singleShot(0, [this] {
        TypeText(Prompt->edNewName, QStringLiteral("abc"));
        // Ctrl+L runs AcClear, which empties the text typed just before.
        KeyClick(Prompt->edNewName, Qt::Key_L, Qt::ControlModifier);
        KeyClick(Prompt->edNewName, Qt::Key_F9);
        // Setting the check from code fires OnClick too, which logs "ticked".
        Prompt->CBSubDir->SetChecked(true);
        KeyClick(Prompt->edNewName, Qt::Key_F12);
    });
    // F12 closes the modal prompt through its action: Cancel.
    EXPECT_EQ(Prompt->ShowModal(), mrCancel);
    EXPECT_EQ(Prompt->edNewName->Text(), QString());
    EXPECT_EQ(gLog, (std::vector<std::string>{"create 12", "F9", "ticked", "close"}));
}

TEST(FormDescriptionStartUp, CreateFormKeepsTheOrderAndTheFirstFormIsTheMainForm)
{
    gLog.clear();
    auto* app = new TApplication(nullptr);
    TDMTest* module = nullptr;
    TFrmPrompt* first = nullptr;
    TFrmPrompt* second = nullptr;
    // CreateForm fills the passed pointer with a new instance owned by the application. The data
    // module comes first, so it is Components(0), but it does not become the main form.
    app->CreateForm(module);
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_EQ(app->MainForm(), first);
    EXPECT_EQ(gLog, (std::vector<std::string>{"data module create", "create 12", "create 12"}));
    EXPECT_EQ(app->Components(0), module);
    EXPECT_EQ(module->Owner(), app);
    // A second instance takes the next free name.
    EXPECT_EQ(first->Name(), QStringLiteral("fmNewName"));
    EXPECT_EQ(second->Name(), QStringLiteral("fmNewName_1"));
    delete app;
}
