#pragma once
// A one-line text edit. Keys reach it through the window procedure, so an
// OnKeyDown that sets the key to 0 keeps it from the edit and an
// OnKeyPress that sets the character to 0 keeps it from being typed.
// OnChange follows every change of the text, typed or set by code.

#include "platform/wcl/TWinControl.h"

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

    QString ClassName() const override { return QStringLiteral("TEdit"); }

    QString Text() const override;
    void SetText(const QString& Value) override;
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    // The most characters the user can type (0: no limit); a longer text
    // set by code is cut to it.
    int32_t MaxLength() const;
    void SetMaxLength(int32_t Value);
    // With AutoSize the height follows the font.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    TNotifyEvent OnChange;

protected:
    void Dispatch(TMessage& Message) override;
    virtual void Change();

private:
    void AdjustHeight();
    void ApplyColors();

    bool FAutoSize = true;
};
