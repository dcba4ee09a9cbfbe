#include "platform/wcl/TPaintThrottle.h"

#include "platform/wcl/TickCount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

// Qt asks a window to repaint with an update request; one that comes too
// soon after the last is kept back and asked again when the interval ends.
class TPaintThrottle::TFilter : public QObject {
public:
    explicit TFilter(int IntervalMs) : FInterval(uint32_t(IntervalMs)), FLast(GetTickCount())
    {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Release(); });
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~TFilter() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        Release();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::UpdateRequest || !Watched->isWidgetType()) {
            // Paints held back are due by the clock, whether or not the timer
            // has come yet.
            if (!FHeld.empty() && GetTickCount() - FLast >= FInterval)
                Release();
            return false;
        }
        const uint32_t now = GetTickCount();
        const uint32_t elapsed = now - FLast;
        if (elapsed >= FInterval) {
            FLast = now;
            return false;
        }
        auto* widget = static_cast<QWidget*>(Watched);
        for (const QPointer<QWidget>& held : FHeld)
            if (held == widget)
                return true;
        FHeld.emplace_back(widget);
        if (!FTimer.isActive())
            FTimer.start(int(FInterval - elapsed));
        return true;
    }

private:
    void Release()
    {
        std::vector<QPointer<QWidget>> held;
        held.swap(FHeld);
        for (const QPointer<QWidget>& widget : held)
            if (widget)
                QCoreApplication::postEvent(widget, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    uint32_t FInterval;
    uint32_t FLast; // the tick count of the last paint let through
    QTimer FTimer;
    std::vector<QPointer<QWidget>> FHeld;
};

TPaintThrottle::TPaintThrottle(int IntervalMs) : FFilter(std::make_unique<TFilter>(IntervalMs)) {}

TPaintThrottle::~TPaintThrottle() = default;
