// File and folder copies for Paste.
// PLACEHOLDER: empty bodies, replaced when this command is built.

#include "app/USFTP.h"

QString CopyFileWithProgress(const QString&, const QString&, TProgressBar*, TLabel*, TLabel*) { return {}; }
bool ForceLocalDirectories(const QString&) { return false; }
bool CopyLocalDirectory(QString, QString, const QString&, TMemo*, TProgressBar*, bool) { return false; }
