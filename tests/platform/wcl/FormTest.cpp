/*
 * Tests TForm basics through LoggedForm, whose handlers append to log and whose OnClose hands back
 * NextAction. The tests cover the order of create, resize, show, close and hide, the caption and
 * colour, the window close button, delayed freeing with caFree, and screen centring. They also
 * cover ShowModal ending on a modal result or on Close, and CreateForm choosing the main form.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TForm.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace {

class LoggedForm : public TForm {
public:
    std::vector<std::string> log;
    explicit LoggedForm(TComponent* owner) : TForm(owner)
    {
        OnCreate = [this](TObject*) { log.push_back("create"); };
        OnShow = [this](TObject*) { log.push_back(Widget()->isVisible() ? "show (visible)" : "show"); };
        OnHide = [this](TObject*) { log.push_back("hide"); };
        OnResize = [this](TObject*) { log.push_back("resize " + std::to_string(ClientWidth())); };
        // OnClose returns whatever NextAction holds, so each test can choose caNone, caHide or
        // caFree before calling Close.
        OnClose = [this](TObject*, TCloseAction& Action) {
            log.push_back("close");
            Action = NextAction;
        };
    }
    TCloseAction NextAction = caHide;
};

} // namespace

TEST(Form, ShowCloseAndTheirEvents)
{
    auto* form = new LoggedForm(nullptr);
    form->AfterConstruction();
    // The second call logs no second "create", so OnCreate runs only once.
    form->AfterConstruction();
    EXPECT_FALSE(form->Visible());
    form->SetCaption(QStringLiteral("Tessaral"));
    EXPECT_EQ(form->Widget()->windowTitle(), QStringLiteral("Tessaral"));
    form->SetClientWidth(300);
    ShowAndActivate(form);
    EXPECT_TRUE(form->Showing());
    form->NextAction = caNone;
    form->Close();
    // caNone refuses the close, so the form stays visible; log gets a "close" but no "hide".
    EXPECT_TRUE(form->Visible());
    form->NextAction = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Widget()->isVisible());
    // "resize 300" comes from SetClientWidth before showing, and "show" is logged while the widget
    // is not yet visible.
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "resize 300", "show", "close", "close", "hide"}));
    delete form;
}

TEST(Form, TheFormShowsItsColour)
{
    auto* form = new TForm(nullptr);
    EXPECT_EQ(form->Color(), clBtnFace);
    form->SetColor(clTeal);
    ShowAndActivate(form);
    QImage shown = GrabWindow(form);
    // clTeal is drawn as RGB 0, 128, 128 at a point inside the client area.
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(0, 128, 128));
    delete form;
}

TEST(Form, TheWindowCloseButtonClosesThroughOnClose)
{
    auto* form = new LoggedForm(nullptr);
    ShowAndActivate(form);
    form->Widget()->close();
    EXPECT_FALSE(form->Visible());
    // Qt's close goes through OnClose, and with caHide the form is hidden.
    EXPECT_EQ(form->log, (std::vector<std::string>{"show", "close", "hide"}));
    delete form;
}

TEST(Form, CaFreeReleasesTheFormLater)
{
    auto* owner = new TComponent(nullptr);
    auto* form = new LoggedForm(owner);
    ShowAndActivate(form);
    form->NextAction = caFree;
    form->Close();
    // caFree does not free the form at once: the owner still holds it until the queued events run.
    EXPECT_EQ(owner->ComponentCount(), 1);
    ProcessEvents();
    EXPECT_EQ(owner->ComponentCount(), 0);
    delete owner;
}

TEST(Form, ScreenCenterPlacesTheFormInTheMiddle)
{
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    form->SetPosition(poScreenCenter);
    ShowAndActivate(form);
    QRect area = QApplication::primaryScreen()->availableGeometry();
    // The form is centred in the available area; on an area 1920 wide starting at 0, Left is (1920
    // - 200) / 2 = 860.
    EXPECT_EQ(form->Left(), area.left() + (area.width() - 200) / 2);
    EXPECT_EQ(form->Top(), area.top() + (area.height() - 100) / 2);
    delete form;
}

TEST(Form, ShowModalRunsUntilModalResultIsSet)
{
    auto* form = new LoggedForm(nullptr);
    auto* button = new TWinControl(form);
    button->SetParent(form);
    button->SetBounds(0, 0, 50, 20);
    button->OnClick = [form](TObject*) { form->SetModalResult(mrOk); };
    QTimer::singleShot(0, [button] { MouseClick(button, TPoint(5, 5)); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());

    // Close on a modal form cancels it.
    QTimer::singleShot(0, [form] { form->Close(); });
    // Close on a modal form ends its loop with mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);

    form->Show();
    try {
        form->ShowModal();
        ADD_FAILURE() << "a visible form went modal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot make a visible window modal"));
    }
    delete form;
}

TEST(Form, CreateFormMakesTheFirstFormTheMainForm)
{
    auto* app = new TApplication(nullptr);
    LoggedForm* first = nullptr;
    LoggedForm* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_EQ(app->MainForm(), first);
    EXPECT_EQ(first->Owner(), app);
    // The second form also got OnCreate, but only the first became MainForm.
    EXPECT_EQ(second->log, (std::vector<std::string>{"create"}));
    delete app;
}
