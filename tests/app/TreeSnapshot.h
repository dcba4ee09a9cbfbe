#pragma once
// Every entry below a folder by relative path: a file's content, "<dir>"
// for a folder, "-> text" for a symbolic link. Comparing two snapshots
// compares two trees byte for byte, hidden entries included.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <climits>
#include <unistd.h>

inline QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = path.mid(root.size() + 1);
        if (info.isSymLink()) {
            char buffer[PATH_MAX];
            const ssize_t n = ::readlink(path.toUtf8().constData(), buffer, sizeof buffer);
            out[rel] = "-> " + QByteArray(buffer, n < 0 ? 0 : n);
        } else if (info.isDir()) {
            out[rel] = "<dir>";
        } else {
            QFile f(path);
            out[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
    }
    return out;
}
