/*
 * Returns the password from its environment variable, or the built-in default when that is empty
 * or unset.
 */
#include "platform/db/DatabasePassword.h"

#include "platform/rtl/PrivateEnvironment.h"

#include <QtGlobal>

QString DatabasePassword()
{
    const QString fromEnvironment = qEnvironmentVariable(DatabasePasswordVariable);
    return fromEnvironment.isEmpty() ? QStringLiteral("Tessella7319") : fromEnvironment;
}
