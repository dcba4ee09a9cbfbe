/*
 * Reads one environment variable, converting name and value as file names.
 */
#include "platform/shell/Environment.h"

#include "platform/rtl/FileName.h"

#include <cstdlib>

QString GetEnvironmentVariable(const QString& Name)
{
    QByteArray name;
    // Names that are empty or hold '=' are refused.
    if (Name.isEmpty() || Name.contains(QLatin1Char('=')) || !FileNameToBytes(Name, name))
        return QString();
    const char* value = std::getenv(name.constData());
    return value ? FileNameFromBytes(QByteArrayView(value)) : QString();
}
