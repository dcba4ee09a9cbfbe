#pragma once
// Holds one picture of any kind (a bitmap or an icon), as an image control
// shows it. Asking for the Bitmap or the Icon replaces a picture of the
// other kind with an empty one of the kind asked for.

#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TPersistent.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TGraphic;
class TIcon;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    QString ClassName() const override { return QStringLiteral("TPicture"); }
    // Copies another picture's or a graphic's picture; nil empties.
    void Assign(TPersistent* Source) override;

    // nullptr while empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of value; nil empties.
    void SetGraphic(TGraphic* value);
    TBitmap* Bitmap();
    TIcon* Icon();
    int32_t Width() const;
    int32_t Height() const;
    // A ".ico" file becomes an icon, any other picture file a bitmap.
    void LoadFromFile(const QString& fileName);

    // Fired when the picture changes, also through its graphic.
    TNotifyEvent OnChange;

private:
    void Hold(std::unique_ptr<TGraphic> graphic);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};
