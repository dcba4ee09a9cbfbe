/*
 * Assign hands the copy to Source's AssignTo, so either class may know how; the base AssignTo
 * raises, naming both classes.
 */
#include "platform/rtl/TPersistent.h"

#include "platform/rtl/Exception.h"

void TPersistent::Assign(TPersistent* Source)
{
    if (Source)
        Source->AssignTo(this);
    else
        throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                            .arg(ClassName(), Dest ? Dest->ClassName() : QStringLiteral("nil")));
}
