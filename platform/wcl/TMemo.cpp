#include "platform/wcl/TMemo.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/WidgetColors.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

// The memo's lines are the blocks of its document. Inside an update
// bracket, lines added at the end wait and go in at once when it ends (or
// when anything else is asked of the lines), as a file is loaded.
//
// A long text goes in a piece at a time, each piece once the events before
// it are handled: the memo paints its first screen without waiting for the
// document to take the rest, and stays responsive meanwhile. Anything asked
// of the lines puts in the whole rest first.
class TMemo::Strings : public TStrings {
public:
    explicit Strings(QPlainTextEdit* Edit) : FEdit(Edit)
    {
        FFeed.setInterval(0);
        FFeed.callOnTimeout([this] { FeedPiece(); });
    }

    // Puts in what is left of a text given in pieces.
    void Finish() const
    {
        if (FRest.isNull())
            return;
        FFeed.stop();
        const QString rest = FRest.sliced(FRestAt);
        FRest = QString();
        Append(rest);
    }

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
        Drop();
        FEdit->clear();
    }

    // The text goes in as it is, no line copied on its own (the document
    // ends a line where SetText would), a long one in pieces.
    void SetText(const QString& Value) override
    {
        Drop();
        const qsizetype first = PieceEnd(Value, 0);
        FEdit->setPlainText(first == Value.size() ? Value : Value.first(first));
        if (first < Value.size()) {
            FRest = Value;
            FRestAt = first;
            FFeed.start();
        }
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
        Finish();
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

    // Where the piece of Text from At ends: after its last line feed, or
    // else never between a carriage return and a line feed nor between the
    // halves of a surrogate pair.
    static qsizetype PieceEnd(const QString& Text, qsizetype At)
    {
        qsizetype end = At + kMemoTextPiece;
        if (end >= Text.size())
            return Text.size();
        const qsizetype lineEnd = QStringView(Text).sliced(At, end - At).lastIndexOf(u'\n');
        if (lineEnd >= 0)
            return At + lineEnd + 1;
        if (Text.at(end - 1).isHighSurrogate() || (Text.at(end - 1) == u'\r' && Text.at(end) == u'\n'))
            ++end;
        return end;
    }

    void FeedPiece()
    {
        const qsizetype end = PieceEnd(FRest, FRestAt);
        const QString piece = FRest.sliced(FRestAt, end - FRestAt);
        if (end == FRest.size()) {
            FFeed.stop();
            FRest = QString();
        } else {
            FRestAt = end;
        }
        Append(piece);
    }

    // Continues the document's last line with Text.
    void Append(const QString& Text) const
    {
        QTextCursor cursor(Document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(Text);
    }

    // Forgets the lines and the text that have not gone in yet.
    void Drop()
    {
        FPending.clear();
        FFeed.stop();
        FRest = QString();
    }

    QTextBlock Block(int32_t Index) const { return Document()->findBlockByNumber(Index); }

    // Adds the waiting lines as one piece of text, as one by one they
    // would have gone in.
    void Flush() const
    {
        Finish();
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
    // The text given in pieces, while some of it has not gone in: from
    // FRestAt on.
    mutable QString FRest;
    qsizetype FRestAt = 0;
    mutable QTimer FFeed;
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
    // A key (but Escape, which may close the window) or a click that may
    // move to where the text has not reached yet waits for all of it.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Message.WParam != VK_ESCAPE)
            static_cast<Strings*>(FLines.get())->Finish();
        break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEWHEEL:
        static_cast<Strings*>(FLines.get())->Finish();
        break;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}
