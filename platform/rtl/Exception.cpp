/*
 * Keeps a UTF-8 copy of the message beside the message itself, both at construction and in
 * SetMessage, so what() can return a pointer into the exception.
 */
#include "platform/rtl/Exception.h"

Exception::Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FUtf8 = message.toUtf8();
}

void RaiseAssertion(const QString& message, const char* file, int line)
{
    throw EAssertionFailed(QStringLiteral("%1 (%2, line %3)")
                               .arg(message, QString::fromUtf8(file))
                               .arg(line));
}
