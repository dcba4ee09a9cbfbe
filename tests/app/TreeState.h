#pragma once
// Everything a removal outside its tree could change, for every entry below
// a folder and the folder itself ("."): the snapshot's content (see
// TreeSnapshot.h) with the permission bits and the attribute record, as
// text that a failing comparison prints readably.

#include "TreeSnapshot.h"
#include "support/PrintQString.h"

#include <sys/stat.h>
#include <sys/xattr.h>

inline QMap<QString, QString> TreeState(const QString& root)
{
    QMap<QString, QByteArray> snapshot = Snapshot(root);
    snapshot[QStringLiteral(".")] = "<root>";
    QMap<QString, QString> out;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const QByteArray path = (root + u'/' + it.key()).toUtf8();
        struct stat st {};
        const bool exists = ::lstat(path.constData(), &st) == 0;
        char attr[256];
        const ssize_t n = ::lgetxattr(path.constData(), "user.DOSATTRIB", attr, sizeof attr);
        out[it.key()] = it.key() + u": "_qs + QString::fromUtf8(it.value() + " mode " +
                                          (exists ? QByteArray::number(st.st_mode & 07777, 8) : QByteArray("none")) +
                                          " attr " + (n < 0 ? QByteArray("none") : QByteArray(attr, n)));
    }
    return out;
}
