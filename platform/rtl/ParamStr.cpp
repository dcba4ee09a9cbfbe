/*
 * Reads the executable's path and the arguments from /proc/self; when either cannot be read, an
 * empty string comes back.
 */
#include "platform/rtl/ParamStr.h"

#include "platform/rtl/FileName.h"

#include <QFile>

#include <climits>
#include <unistd.h>

QString ParamStr(int Index)
{
    if (Index < 0)
        return QString();
    if (Index == 0) {
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
        // A length that fills the whole buffer may be cut short, so it counts as a failure.
        if (length <= 0 || size_t(length) >= sizeof path)
            return QString();
        return FileNameFromBytes(QByteArrayView(path, length));
    }
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return QString();
    // The arguments, each ending in a NUL.
    QList<QByteArray> arguments = commandLine.readAll().split('\0');
    // The final NUL leaves an empty last piece after the split, which is dropped.
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return Index < arguments.size() ? FileNameFromBytes(arguments[Index]) : QString();
}
