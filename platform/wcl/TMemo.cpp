#include "platform/wcl/TMemo.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/WidgetColors.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace {

// Tells each show and hide of a widget.
class VisibilityWatch : public QObject {
public:
    VisibilityWatch(QWidget* Widget, std::function<void(bool Shown)> Changed) : FChanged(std::move(Changed))
    {
        Widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show || Event->type() == QEvent::Hide)
            FChanged(Event->type() == QEvent::Show);
        return false;
    }

private:
    std::function<void(bool)> FChanged;
};

} // namespace

// The memo's lines are the blocks of its document. Inside an update
// bracket, lines added at the end wait and go in at once when it ends (or
// when anything else is asked of the lines), as a file is loaded.
//
// A long text goes in a piece at a time, each piece once the events before
// it are handled: the memo paints its first screen without waiting for the
// document to take the rest, and stays responsive meanwhile. Anything asked
// of the lines puts in the whole rest first. A memo that is hidden (a
// viewer closed) takes no piece until it shows again, so nothing works on
// behind a closed window.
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
        FFeed.stop();
        while (FPieces)
            Append(TakePiece());
    }

    void SetPieces(TTextPieces Pieces)
    {
        Drop();
        FPieces = std::move(Pieces);
        FEdit->setPlainText(TakePiece());
        if (FPieces)
            FFeed.start();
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
        if (Value.size() <= kMemoTextPiece) {
            Drop();
            FEdit->setPlainText(Value);
            return;
        }
        SetPieces([Value, At = qsizetype(0)]() mutable {
            if (At == Value.size())
                return QString();
            const qsizetype from = std::exchange(At, std::min(Value.size(), At + kMemoTextPiece));
            return Value.sliced(from, At - from);
        });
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

    // The next piece to go in. A carriage return or the first half of a
    // surrogate pair at its end waits for the next piece: the document
    // would end a line after the return and again at a line feed that
    // follows it in another piece.
    QString TakePiece() const
    {
        for (;;) {
            QString piece = FPieces();
            if (piece.isNull()) {
                FPieces = nullptr;
                return std::exchange(FHeldBack, QString());
            }
            if (!FHeldBack.isNull())
                piece.prepend(std::exchange(FHeldBack, QString()));
            if (!piece.isEmpty() && (piece.back() == u'\r' || piece.back().isHighSurrogate())) {
                FHeldBack = piece.back();
                piece.chop(1);
            }
            if (!piece.isEmpty())
                return piece;
        }
    }

    void FeedPiece()
    {
        Append(TakePiece());
        if (!FPieces)
            FFeed.stop();
    }

    void VisibilityChanged(bool Shown)
    {
        if (!Shown)
            FFeed.stop();
        else if (FPieces)
            FFeed.start();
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
        FPieces = nullptr;
        FHeldBack = QString();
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
    // The pieces of a text, while some of it has not gone in, and what
    // waits for the next one.
    mutable TTextPieces FPieces;
    mutable QString FHeldBack;
    mutable QTimer FFeed;
    VisibilityWatch FVisibility{FEdit, [this](bool Shown) { VisibilityChanged(Shown); }};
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

void TMemo::SetTextInPieces(TTextPieces Pieces)
{
    static_cast<Strings*>(FLines.get())->SetPieces(std::move(Pieces));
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
