#pragma once
// A multi-line text control. Lines reads and changes its text line by
// line; the text's colour is the Font's and the background the Color
// (clWindow at first). With WordWrap (the default) long lines wrap at the
// control's width. The memo takes the arrows, Enter and Esc itself: they
// reach OnKeyDown rather than the form's dialog keys.

#include "platform/wcl/TScrollStyle.h"
#include "platform/wcl/TWinControl.h"

#include <functional>
#include <memory>

class TStrings;

// How many characters of a long text given to Lines()->SetText go into the
// memo at once: the first piece before the memo paints, the next ones each
// once the events before it are handled. Anything asked of the lines, and a
// key (but Escape), a click or the wheel in the memo, waits for the rest.
// While the memo is hidden no piece goes in unless something asks for them.
constexpr qsizetype kMemoTextPiece = 1 << 18;

// The pieces of a long text, one each call; a null string once there is
// no more.
using TTextPieces = std::function<QString()>;

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    QString ClassName() const override { return QStringLiteral("TMemo"); }

    // The lines shown. Adding a line leaves the text ending in a line
    // break, so the next one goes below it; a final empty line does not
    // count.
    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // The bars named are always shown.
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // Sets the text that Pieces gives, as Lines()->SetText of all of it
    // would, taking one piece at a time as a long text goes in: a text is
    // shown without all of it being made first.
    void SetTextInPieces(TTextPieces Pieces);

protected:
    void Dispatch(TMessage& Message) override;

private:
    class Strings;

    void ApplyColors();

    std::unique_ptr<TStrings> FLines;
    bool FReadOnly = false;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
};
