#pragma once
// A windowed control that paints itself on its Canvas.
//
// The control keeps a window surface, an image the size of its client
// area that holds what the window shows. Its Canvas draws on the surface
// at any time: drawing outside a paint request shows on screen at the next
// paint, which copies the surface to the screen. A paint request (after
// Invalidate, a resize or the first showing) first erases the background
// (WM_ERASEBKGND: the Color, unless the control is csOpaque or the message
// is not passed on), then runs Paint through WM_PAINT.

#include "platform/wcl/TWinControl.h"

#include <memory>

class QImage;
class TCanvas;

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    QString ClassName() const override { return QStringLiteral("TCustomControl"); }

    TCanvas* Canvas() const
    {
        UpdateSurface();
        return FCanvas.get();
    }
    // The window surface: what the client area shows.
    QImage* Surface() const
    {
        UpdateSurface();
        return FSurface.get();
    }
    void Invalidate() override;

    // How many surface images controls have made in this process (for
    // tests and benchmarks).
    static int SurfacesMade();

protected:
    // Draws the control on Canvas; the base draws nothing.
    virtual void Paint();
    void Dispatch(TMessage& Message) override;

private:
    // While the window is not on screen, size changes (each layout pass
    // before the first showing makes several) only mark the surface; it is
    // made to the client size once, when it is drawn on or shown.
    void UpdateSurface() const
    {
        if (FSurfaceStale)
            const_cast<TCustomControl*>(this)->ResizeSurface();
    }
    void ResizeSurface();
    void PaintRequest();
    void SurfaceChanged(const TRect& Rect);

    std::unique_ptr<QImage> FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    bool FSurfaceStale = false;
    bool FNeedsPaint = true;
    bool FInPaint = false;
};
