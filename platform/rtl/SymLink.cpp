#include "platform/rtl/SymLink.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The link's text, or false with errno set.
bool ReadLinkText(const QByteArray& link, QByteArray& text)
{
    struct stat st {};
    if (lstat(link.constData(), &st) != 0)
        return false;
    if (!S_ISLNK(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // The size lstat reports may be 0 (some file systems) or stale: grow
    // until the text fits with room to spare.
    for (qsizetype size = st.st_size > 0 ? st.st_size + 1 : 256;; size *= 2) {
        text.resize(size);
        const ssize_t n = readlink(link.constData(), text.data(), size_t(size));
        if (n < 0)
            return false;
        if (n < size) {
            text.resize(n);
            return true;
        }
    }
}

bool CopyLink(const QString& Link, const QString& NewLink)
{
    QByteArray from, to, text;
    if (!FileNameToBytes(Link, from) || !FileNameToBytes(NewLink, to) || !ReadLinkText(from, text))
        return false;
    if (symlink(text.constData(), to.constData()) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(to.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return unlink(to.constData()) == 0 && symlink(text.constData(), to.constData()) == 0;
}

} // namespace

void CopySymLink(const QString& Link, const QString& NewLink)
{
    if (!CopyLink(Link, NewLink)) {
        const int err = errno;
        throw EInOutError(Format(u"Cannot copy link \"%s\" to \"%s\". %s"_qs, {Link, NewLink, SysErrorMessage(err)}),
                          err);
    }
}

QString RealPath(const QString& Path)
{
    QByteArray path;
    if (!FileNameToBytes(Path, path))
        return QString();
    char* resolved = realpath(path.constData(), nullptr);
    if (!resolved)
        return QString();
    const QString result = FileNameFromBytes(QByteArrayView(resolved));
    free(resolved);
    return result;
}
