#include "platform/db/DatabasePassword.h"

#include <QtGlobal>

QString DatabasePassword()
{
    const QString fromEnvironment = qEnvironmentVariable("TESSARAL_DB_PASSWORD");
    return fromEnvironment.isEmpty() ? QStringLiteral("Tessella7319") : fromEnvironment;
}
