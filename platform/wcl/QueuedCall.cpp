/*
 * Posts a callable to Qt's application object as a queued invocation and reports whether it could
 * be queued.
 */
#include "platform/wcl/QueuedCall.h"

#include <QCoreApplication>
#include <QMetaObject>

bool QueueCall(std::function<void()> Call)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    return QMetaObject::invokeMethod(application, std::move(Call), Qt::QueuedConnection);
}
