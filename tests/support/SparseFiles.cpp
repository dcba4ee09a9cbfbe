/*
 * Builds sparse test files with ftruncate and pwrite. Compares two files by asking the file
 * system, through lseek with SEEK_DATA and SEEK_HOLE, where each one holds content, and then reads
 * only those stretches, a mebibyte at a time. TFd closes what it opened on every return path.
 */
#include "support/SparseFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TFd {
public:
    explicit TFd(const QString& Path) : Fd(::open(Path.toUtf8().constData(), O_RDONLY | O_CLOEXEC)) {}
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    const int Fd;
};

qint64 LengthOf(int Fd)
{
    struct stat st {};
    return ::fstat(Fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// Length bytes at Offset; fewer when the file ends first.
QByteArray ReadAt(int Fd, qint64 Offset, qint64 Length)
{
    // The array is sized for the whole request and then cut to what pread returned, so reaching
    // the end of the file or an error gives a shorter array.
    QByteArray bytes(Length, '\0');
    qint64 done = 0;
    while (done < Length) {
        const ssize_t n = ::pread(Fd, bytes.data() + done, size_t(Length - done), off_t(Offset + done));
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

bool MakeSparse(const QString& Path, qint64 Size, const TSparsePieces& Pieces)
{
    const int fd = ::open(Path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Because of the short-circuit, no further piece is written after the first failure, but the
    // file is still closed.
    bool made = ::ftruncate(fd, off_t(Size)) == 0;
    for (const auto& piece : Pieces)
        made = made && ::pwrite(fd, piece.second.constData(), size_t(piece.second.size()), off_t(piece.first)) ==
                           ssize_t(piece.second.size());
    return ::close(fd) == 0 && made;
}

QList<QPair<qint64, qint64>> ContentStretches(const QString& Path)
{
    QList<QPair<qint64, qint64>> stretches;
    const TFd file(Path);
    const qint64 size = file.Fd >= 0 ? LengthOf(file.Fd) : -1;
    // Example: a 4096-byte piece written at 4096 in a file of 1 GiB, on a file system with 4 KiB
    // blocks, gives the stretch [4096, 8192). The next SEEK_DATA, from 8192, fails with ENXIO and
    // ends the loop.
    for (qint64 at = 0; at < size;) {
        const off_t data = ::lseek(file.Fd, off_t(at), SEEK_DATA);
        if (data < 0) {
            // Any other error means the file system cannot tell, so the rest of the file counts as
            // content.
            if (errno != ENXIO)
                stretches << qMakePair(at, size);
            break;
        }
        const off_t hole = ::lseek(file.Fd, data, SEEK_HOLE);
        const qint64 end = hole > data ? qint64(hole) : size;
        stretches << qMakePair(qint64(data), end);
        at = end;
    }
    return stretches;
}

bool SameBytes(const QString& A, const QString& B)
{
    const TFd a(A), b(B);
    const qint64 size = a.Fd >= 0 && b.Fd >= 0 ? LengthOf(a.Fd) : -1;
    if (size < 0 || LengthOf(b.Fd) != size)
        return false;
    constexpr qint64 Piece = 1 << 20;
    // The stretches of both files are used, since content in one may lie over a hole in the other;
    // where they overlap, bytes are read twice. Example: a stretch [0, 2.5 MiB) is read as 1, 1
    // and 0.5 MiB.
    for (const auto& stretch : ContentStretches(A) + ContentStretches(B))
        for (qint64 at = stretch.first; at < stretch.second; at += Piece) {
            const qint64 n = std::min(Piece, stretch.second - at);
            if (ReadAt(a.Fd, at, n) != ReadAt(b.Fd, at, n))
                return false;
        }
    return true;
}

qint64 RoomOnDisk(const QString& Path)
{
    struct stat st {};
    // st_blocks counts 512-byte units whatever the file system's block size, so 8 blocks are 4096
    // bytes.
    return ::stat(Path.toUtf8().constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}
