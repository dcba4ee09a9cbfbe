#include "platform/rtl/FaultHook.h"

#include "platform/rtl/FileName.h"

#include <QByteArray>
#include <climits>
#include <unistd.h>

namespace {

TFaultHook& hook()
{
    static TFaultHook instance;
    return instance;
}

} // namespace

void SetFaultHook(TFaultHook Hook) { hook() = std::move(Hook); }

int InjectedFault(TFaultPoint Point, const QString& Path)
{
    const TFaultHook& h = hook();
    return h ? h(Point, Path) : 0;
}

int InjectedFault(TFaultPoint Point, int Fd)
{
    const TFaultHook& h = hook();
    if (!h)
        return 0;
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(Fd);
    const ssize_t n = readlink(link.constData(), path, sizeof path);
    return h(Point, n > 0 ? FileNameFromBytes(QByteArrayView(path, n)) : QString());
}
