/*
 * Backs a self-painting windowed control with an off-screen QImage surface the size of its client
 * area, which its TCanvas draws on. Canvas changes made outside a paint ask the widget to repaint
 * just the changed rectangle. A WM_PAINT first erases and paints the surface through PaintRequest
 * when FNeedsPaint is set, then copies the damaged part to the widget. WM_SIZE resizes the surface
 * at once while visible, otherwise only marks it stale for UpdateSurface to rebuild on next use.
 */
#include "platform/wcl/TCustomControl.h"

#include "platform/wcl/QtColor.h"
#include "platform/wcl/TCanvas.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FSurface(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>())
{
    FCanvas->SetTarget(FSurface.get());
    FCanvas->OnChanged = [this](const TRect& Rect) { SurfaceChanged(Rect); };
    ResizeSurface();
}

TCustomControl::~TCustomControl()
{
    // Cleared so a canvas change during destruction no longer calls back into this control.
    FCanvas->OnChanged = nullptr;
}

namespace {

int gSurfacesMade = 0;

} // namespace

int TCustomControl::SurfacesMade() { return gSurfacesMade; }

// Keeps what the surface showed; new parts start in the control's colour.
void TCustomControl::ResizeSurface()
{
    FSurfaceStale = false;
    TRect client = ClientRect();
    QSize size(std::max(0, client.Width()), std::max(0, client.Height()));
    // A non-null surface of the same size keeps its content and leaves FNeedsPaint as it was.
    if (FSurface->size() == size && !FSurface->isNull())
        return;
    QImage resized(size.isEmpty() ? QSize(0, 0) : size, QImage::Format_RGB32);
    ++gSurfacesMade;
    if (!resized.isNull()) {
        resized.fill(ToQColor(Color()));
        if (!FSurface->isNull()) {
            // Growing from 100x50 to 120x60, for example, fills the new image with Color and
            // copies the old 100x50 pixels to its top-left; Source mode copies them unblended.
            QPainter p(&resized);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, *FSurface);
        }
    }
    *FSurface = resized;
    FNeedsPaint = true;
}

void TCustomControl::Invalidate()
{
    FNeedsPaint = true;
    TWinControl::Invalidate();
}

void TCustomControl::SurfaceChanged(const TRect& Rect)
{
    // Drawing done inside a paint is not forwarded, since WM_PAINT copies the surface afterwards;
    // it is also skipped when the canvas targets something else or there is no widget.
    if (FInPaint || FCanvas->Target() != FSurface.get() || !Widget())
        return;
    TPoint offset = ClientOffset();
    Widget()->update(QRect(Rect.Left + offset.X, Rect.Top + offset.Y, Rect.Width(), Rect.Height()));
}

void TCustomControl::Paint()
{
}

// Erases and paints the surface when the control asked to be painted.
void TCustomControl::PaintRequest()
{
    UpdateSurface();
    if (!FNeedsPaint)
        return;
    FNeedsPaint = false;
    // The erase or Paint may destroy the control; the token keeps FInPaint from being written to a
    // dead object.
    std::weak_ptr<void> alive = AliveToken();
    FInPaint = true;
    try {
        Perform(WM_ERASEBKGND, 0, 0);
        if (!alive.expired())
            Paint();
    } catch (...) {
        if (!alive.expired())
            FInPaint = false;
        throw;
    }
    if (!alive.expired())
        FInPaint = false;
}

void TCustomControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        UpdateSurface();
        QEvent* e = CurrentEvent();
        std::weak_ptr<void> alive = AliveToken();
        PaintRequest();
        if (alive.expired())
            return;
        // Only a real Qt paint event can be painted on the widget; any other source just asks Qt
        // for an update, which arrives later as one.
        if (e && e->type() == QEvent::Paint && Widget()) {
            {
                QPainter p(Widget());
                TPoint offset = ClientOffset();
                QRect area = static_cast<QPaintEvent*>(e)->rect();
                // The surface sits at the client offset; only the part of the damaged rect inside
                // it is copied, translated back to surface coordinates.
                QRect client(offset.X, offset.Y, FSurface->width(), FSurface->height());
                QRect copy = area.intersected(client);
                if (!copy.isEmpty())
                    p.drawImage(copy.topLeft(), *FSurface, copy.translated(-offset.X, -offset.Y));
            }
            PaintBorder();
        } else if (Widget()) {
            Widget()->update();
        }
        break;
    }
    case WM_ERASEBKGND:
        UpdateSurface();
        if (!ControlStyle().Contains(csOpaque) && !FSurface->isNull()) {
            QPainter p(FSurface.get());
            p.fillRect(FSurface->rect(), ToQColor(Color()));
        }
        // Result 1 reports the background as erased, even when csOpaque skipped the fill.
        Message.Result = 1;
        break;
    case WM_SIZE:
        if (Widget() && Widget()->isVisible())
            ResizeSurface();
        else
            FSurfaceStale = true;
        TWinControl::Dispatch(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}
