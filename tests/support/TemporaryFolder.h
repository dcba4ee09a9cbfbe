#pragma once
// A folder of a test's own under the temporary folder, removed with all it
// holds when the object goes, whatever the tests put there: names that are
// not UTF-8 (which Qt's own temporary folder can neither see nor remove),
// folders and files without write or read permission, entries of another
// user (as the superuser). What cannot be removed fails the test.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TTemporaryFolder {
public:
    TTemporaryFolder();
    ~TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    bool isValid() const { return !FPath.isEmpty(); }
    QString path() const { return FPath; }
    QString filePath(const QString& Name) const { return FPath + QLatin1Char('/') + Name; }

private:
    QString FPath;
};

// Removes Path and everything beneath it (links themselves, never what
// they lead to), giving the folders on the way the permissions that
// removing needs; what stays is described in Error.
bool RemoveTree(const QByteArray& Path, QString& Error);

// The names in the temporary folder (TMPDIR), as the system has them.
QList<QByteArray> TemporaryEntries();

// For the life of a test program: a temporary folder of its own (TMPDIR,
// inside the one it was given), so that what each test leaves there can be
// told apart from what other programs keep; removed, with what is left,
// at the end.
class TProgramTemporaryFolder {
public:
    TProgramTemporaryFolder();
    ~TProgramTemporaryFolder();
    TProgramTemporaryFolder(const TProgramTemporaryFolder&) = delete;
    TProgramTemporaryFolder& operator=(const TProgramTemporaryFolder&) = delete;

private:
    QByteArray FPath;
};
