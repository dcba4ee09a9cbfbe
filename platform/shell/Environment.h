#pragma once
// The process's environment variables.

#include <QString>

// The value of the named variable, empty when it is not set. Values pass
// byte for byte (see FileName.h), so a folder in HOME that is not valid
// UTF-8 can still be opened.
QString GetEnvironmentVariable(const QString& Name);
