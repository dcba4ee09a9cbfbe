/*
 * Shows a modal message box built from a set of buttons and maps the clicked button back to a
 * modal result. buttonKinds fixes each button's text, result and place in the row, and the title
 * and icon follow the dialog type. lineBreaks normalises the message's line ends. After exec, the
 * list of button and result pairs built while adding buttons is searched to find the result.
 */
#include "platform/wcl/MessageDlg.h"

#include "platform/wcl/TApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

struct ButtonKind {
    TMsgDlgBtn Button;
    const char* Text;
    TModalResult Result;
};

// In the order the buttons stand in a box.
constexpr ButtonKind buttonKinds[] = {
    {mbYes, "&Yes", mrYes},           {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},               {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},     {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},  {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll}, {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},        {mbClose, "&Close", mrClose},
};

// A message box that a close through the window frame leaves without a
// clicked button, rather than counting as its escape button.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent* Event) override { QDialog::closeEvent(Event); }
};

QString title(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    // mtCustom, and any value outside the named types, takes the application's title.
    return Application->Title();
}

QMessageBox::Icon icon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// Every break (CR LF, LF CR, LF, CR) as one line feed.
QString lineBreaks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF or LF CR pair is taken as one break, but two equal characters count as two:
            // "a\r\n\r\nb" and "a\n\nb" both become "a\n\nb".
            if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
                ++i;
            result += u'\n';
        } else {
            result += c;
        }
    }
    return result;
}

TMsgDlgBtn defaultButtonOf(TMsgDlgButtons buttons)
{
    if (buttons.Contains(mbOK))
        return mbOK;
    if (buttons.Contains(mbYes))
        return mbYes;
    // Retry is returned even when Buttons lacks it; then no button matches and the box gets no
    // explicit default.
    return mbRetry;
}

} // namespace

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx)
{
    return MessageDlg(Msg, DlgType, Buttons, HelpCtx, defaultButtonOf(Buttons));
}

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t /*HelpCtx*/,
                        TMsgDlgBtn DefaultButton)
{
    MessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title(DlgType));
    box.setIcon(icon(DlgType));
    box.setTextFormat(Qt::PlainText);
    box.setText(lineBreaks(Msg));

    // Esc answers Cancel, else No, else OK: with Yes and No, Esc gives mrNo. With none of the
    // three, no escape button is set.
    TMsgDlgBtn cancelKind = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
    std::vector<std::pair<QPushButton*, TModalResult>> buttons;
    for (const ButtonKind& kind : buttonKinds) {
        if (!Buttons.Contains(kind.Button))
            continue;
        auto* button = new QPushButton(QString::fromUtf8(kind.Text));
        // One role for all keeps them in the order added.
        box.addButton(button, kind.Button == mbHelp ? QMessageBox::HelpRole : QMessageBox::ActionRole);
        // Help has nothing to show here and leaves the box open.
        if (kind.Button == mbHelp)
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        buttons.emplace_back(button, kind.Result);
        if (kind.Button == DefaultButton)
            box.setDefaultButton(button);
        if (kind.Button == cancelKind)
            box.setEscapeButton(button);
    }
    // The return value of exec is not used; the result comes from the clicked button.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, result] : buttons)
        if (button == clicked)
            return result;
    // When none of these buttons was clicked, as after a close through the window frame, the
    // result is Cancel.
    return mrCancel;
}

void ShowMessage(const QString& Msg)
{
    // mtCustom gives the application's title and no icon.
    MessageDlg(Msg, mtCustom, {mbOK}, 0);
}
