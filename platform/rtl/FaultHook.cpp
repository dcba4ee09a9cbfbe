#include "platform/rtl/FaultHook.h"

#include "platform/rtl/FileName.h"

#include <QByteArray>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

// A test may set or unset the hook while a thread of the program is inside
// it (a test that ends early): a call keeps the hook it began with alive
// until it returns.
std::atomic<bool> HookSet{false};
std::mutex HookMutex;
std::shared_ptr<const TFaultHook> Hook;

std::shared_ptr<const TFaultHook> currentHook()
{
    if (!HookSet.load(std::memory_order_acquire))
        return nullptr;
    std::lock_guard lock(HookMutex);
    return Hook;
}

} // namespace

void SetFaultHook(TFaultHook NewHook)
{
    auto next = NewHook ? std::make_shared<const TFaultHook>(std::move(NewHook)) : nullptr;
    std::lock_guard lock(HookMutex);
    Hook.swap(next);
    HookSet.store(Hook != nullptr, std::memory_order_release);
}

int InjectedFault(TFaultPoint Point, const QString& Path)
{
    const std::shared_ptr<const TFaultHook> h = currentHook();
    return h ? (*h)(Point, Path) : 0;
}

int InjectedFault(TFaultPoint Point, int Fd)
{
    const std::shared_ptr<const TFaultHook> h = currentHook();
    if (!h)
        return 0;
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(Fd);
    const ssize_t n = readlink(link.constData(), path, sizeof path);
    return (*h)(Point, n > 0 ? FileNameFromBytes(QByteArrayView(path, n)) : QString());
}
