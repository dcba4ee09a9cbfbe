#include "platform/wcl/TMemo.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/WidgetColors.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The memo's lines are the blocks of its document. Inside an update
// bracket, lines added at the end wait and go in at once when it ends (or
// when anything else is asked of the lines), as a file is loaded.
class TMemo::Strings : public TStrings {
public:
    explicit Strings(QPlainTextEdit* Edit) : FEdit(Edit) {}

    QString ClassName() const override { return QStringLiteral("TMemoStrings"); }

    void InsertObject(int32_t Index, const QString& S, TObject*) override
    {
        if (Index < 0 || Index > GetCount())
            IndexError(Index);
        if (UpdateCount() > 0 && Index == GetCount()) {
            FPending << S;
            return;
        }
        Flush();
        QTextCursor cursor(Document());
        if (Index < Document()->blockCount()) {
            // Before the line at Index (the empty last line included).
            cursor.setPosition(Block(Index).position());
            cursor.insertText(S + u'\n');
        } else {
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(u'\n' + S);
        }
    }

    void Delete(int32_t Index) override
    {
        Flush();
        if (Index < 0 || Index >= GetCount())
            IndexError(Index);
        QTextCursor cursor(Document());
        QTextBlock block = Block(Index);
        QTextBlock next = block.next();
        if (next.isValid()) {
            cursor.setPosition(block.position());
            cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        } else {
            // The last line takes the line break before it along.
            cursor.setPosition(block.previous().isValid() ? block.position() - 1 : 0);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    }

    void Clear() override
    {
        FPending.clear();
        FEdit->clear();
    }

protected:
    QString Get(int32_t Index) const override
    {
        Flush();
        if (Index < 0 || Index >= GetCount())
            IndexError(Index);
        return Block(Index).text();
    }

    int32_t GetCount() const override
    {
        int32_t count = Document()->blockCount();
        if (Document()->lastBlock().length() <= 1)
            --count;
        return count + int32_t(FPending.size());
    }

    void Put(int32_t Index, const QString& S) override
    {
        Flush();
        if (Index < 0 || Index >= GetCount())
            IndexError(Index);
        QTextBlock block = Block(Index);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(S);
    }

    void SetUpdateState(bool Updating) override
    {
        if (!Updating)
            Flush();
        FEdit->setUpdatesEnabled(!Updating);
    }

private:
    QTextDocument* Document() const { return FEdit->document(); }
    QTextBlock Block(int32_t Index) const { return Document()->findBlockByNumber(Index); }

    // Adds the waiting lines as one piece of text, as one by one they
    // would have gone in.
    void Flush() const
    {
        if (FPending.isEmpty())
            return;
        QString text = FPending.join(u'\n');
        FPending.clear();
        if (Document()->isEmpty()) {
            FEdit->setPlainText(text + u'\n');
            return;
        }
        QTextCursor cursor(Document());
        cursor.movePosition(QTextCursor::End);
        if (Document()->lastBlock().length() <= 1)
            cursor.insertText(text + u'\n');
        else
            cursor.insertText(u'\n' + text);
    }

    QPlainTextEdit* FEdit;
    mutable QStringList FPending;
};

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new QPlainTextEdit)
{
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    FLines = std::make_unique<Strings>(edit);
    edit->setTabChangesFocus(true);
    edit->setUndoRedoEnabled(false);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    SetWordWrap(true);
    SetScrollBars(ssNone);
    ApplyColors();
}

TMemo::~TMemo() = default;

void TMemo::SetLines(TStrings* Value)
{
    FLines->Assign(Value);
}

void TMemo::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(Value);
}

void TMemo::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth
                                                                 : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    bool horizontal = Value == ssHorizontal || Value == ssBoth;
    bool vertical = Value == ssVertical || Value == ssBoth;
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::ApplyColors()
{
    SetWidgetColors(Widget(), Color(), Font()->Color());
}

void TMemo::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        ApplyColors();
        break;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}
