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
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The same as text, with each entry's permission bits and attribute record
// (user.DOSATTRIB) after its content, the root's own among them as ".",
// links not followed.
inline QMap<QString, QString> SnapshotWithModes(const QString& root)
{
    QMap<QString, QByteArray> entries = Snapshot(root);
    entries["."] = "<dir>";
    QMap<QString, QString> out;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QByteArray path = (it.key() == "." ? root : root + u'/' + it.key()).toUtf8();
        struct stat st {};
        char attr[64];
        const ssize_t n = ::lgetxattr(path.constData(), "user.DOSATTRIB", attr, sizeof attr);
        out[it.key()] = QString::fromUtf8(it.value()) + QStringLiteral(" mode ") +
                        (::lstat(path.constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : u"?"_qs) +
                        QStringLiteral(" attr ") + QString::fromUtf8(attr, n < 0 ? 0 : n);
    }
    return out;
}
