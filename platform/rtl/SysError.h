#pragma once
// The system's text for an error number (errno on this platform).

#include <QString>

QString SysErrorMessage(int errorCode);
