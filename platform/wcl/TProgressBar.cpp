#include "platform/wcl/TProgressBar.h"

#include <QProgressBar>

#include <algorithm>

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, new QProgressBar)
{
    auto* bar = static_cast<QProgressBar*>(Widget());
    bar->setTextVisible(false);
    SetBounds(0, 0, 150, 17);
    Apply();
}

TProgressBar::~TProgressBar() = default;

void TProgressBar::SetMin(int32_t Value)
{
    FMin = Value;
    FMax = std::max(FMax, FMin);
    Apply();
}

void TProgressBar::SetMax(int32_t Value)
{
    FMax = Value;
    FMin = std::min(FMin, FMax);
    Apply();
}

void TProgressBar::SetPosition(int32_t Value)
{
    FPosition = Value;
    Apply();
}

void TProgressBar::Apply()
{
    FPosition = std::clamp(FPosition, FMin, FMax);
    auto* bar = static_cast<QProgressBar*>(Widget());
    if (bar->minimum() == FMin && bar->maximum() == FMax && bar->value() == FPosition)
        return;
    // Qt's bar paints a new value at once; this one shows it at the next
    // paint, so a copy that moves it after every block does not wait for it.
    const bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setRange(FMin, FMax);
    bar->setValue(FPosition);
    bar->setUpdatesEnabled(updates);
    if (updates)
        bar->update();
}
