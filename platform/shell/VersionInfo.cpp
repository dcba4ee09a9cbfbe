/*
 * Reads the ProductVersion from an executable's version block without loading the file. ElfFile
 * serves byte ranges that must lie wholly inside a regular file, and Fields decodes integers in
 * the file's byte order. FindSection goes from the ELF header to the section table and the
 * section-name table, then copies out the named section. ValueOf picks a value from that section's
 * NUL-separated pairs, and any failed check on the way yields an empty version.
 */
#include "platform/shell/VersionInfo.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/StrUtils.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bounds that keep a damaged or hostile file from making us read much.
constexpr uint64_t MaxSectionTable = 16 << 20;
constexpr uint64_t MaxNameTable = 1 << 20;
// A section larger than MaxBlock counts as absent.
constexpr uint64_t MaxBlock = 64 * 1024;

class ElfFile {
public:
    explicit ElfFile(const QString& fileName)
    {
        QByteArray sysPath;
        if (!FileNameToBytes(fileName, sysPath))
            return;
        // Non-blocking, so that naming a pipe cannot stall the caller.
        FFd = open(sysPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat status;
        // Only a regular file gets a size. Otherwise, or when opening fails, FSize stays 0 and
        // every Read of one byte or more fails.
        if (FFd >= 0 && fstat(FFd, &status) == 0 && S_ISREG(status.st_mode))
            FSize = uint64_t(status.st_size);
    }
    ~ElfFile()
    {
        if (FFd >= 0)
            close(FFd);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // The bytes [offset, offset + length), or nothing when they are not all there.
    bool Read(uint64_t offset, uint64_t length, QByteArray& bytes) const
    {
        // Comparing length with the room after offset avoids a sum that could wrap: with FSize
        // 100, offset 90 and length 20, 20 > 10 refuses the read.
        if (offset > FSize || length > FSize - offset)
            return false;
        bytes.resize(qsizetype(length));
        uint64_t done = 0;
        while (done < length) {
            const ssize_t n = pread(FFd, bytes.data() + done, length - done, off_t(offset + done));
            if (n <= 0)
                return false;
            done += uint64_t(n);
        }
        return true;
    }

private:
    int FFd = -1;
    uint64_t FSize = 0;
};

// Reads unsigned fields of either byte order.
struct Fields {
    const QByteArray& bytes;
    bool bigEndian;
    uint64_t At(qsizetype offset, int width) const
    {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // Big-endian takes bytes from the lowest offset first, so bytes 01 02 at width 2 give
            // 258 big-endian and 513 little-endian. Callers must keep offset + width inside bytes.
            const uint8_t byte = uint8_t(bytes[offset + (bigEndian ? i : width - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }
};

struct Section {
    uint64_t name, type, offset, size;
};

constexpr uint64_t SHT_NOBITS = 8;

// The contents of the section with the given name, or nothing.
bool FindSection(const ElfFile& file, const char* wanted, QByteArray& contents)
{
    QByteArray header;
    // A 32-bit file shorter than 64 bytes still gets its 52-byte header; a 64-bit class with only
    // 52 bytes is refused below.
    if (!file.Read(0, 64, header) && !file.Read(0, 52, header))
        return false;
    if (std::memcmp(header.constData(), "\x7f" "ELF", 4) != 0)
        return false;
    const bool is64 = header[4] == 2;
    if ((!is64 && header[4] != 1) || (is64 && header.size() < 64))
        return false;
    if (header[5] != 1 && header[5] != 2)
        return false;
    const Fields h{header, header[5] == 2};
    const int word = is64 ? 8 : 4;
    const uint64_t shoff = is64 ? h.At(0x28, 8) : h.At(0x20, 4);
    const uint64_t shentsize = h.At(is64 ? 0x3A : 0x2E, 2);
    const uint64_t shnum = h.At(is64 ? 0x3C : 0x30, 2);
    const uint64_t shstrndx = h.At(is64 ? 0x3E : 0x32, 2);
    const uint64_t entryNeeded = is64 ? 64 : 40;
    // The name-table index must name an existing entry, and each entry must hold the fields
    // sectionAt reads. Both counts are 16-bit, so their product cannot wrap.
    if (shnum == 0 || shstrndx >= shnum || shentsize < entryNeeded || shnum * shentsize > MaxSectionTable)
        return false;
    QByteArray table;
    if (!file.Read(shoff, shnum * shentsize, table))
        return false;
    const Fields t{table, h.bigEndian};
    auto sectionAt = [&](uint64_t index) {
        const qsizetype base = qsizetype(index * shentsize);
        // sh_name, sh_type, sh_flags, sh_addr, sh_offset, sh_size
        return Section{t.At(base, 4), t.At(base + 4, 4), t.At(base + 8 + 2 * word, word),
                       t.At(base + 8 + 3 * word, word)};
    };
    const Section names = sectionAt(shstrndx);
    QByteArray nameTable;
    if (names.type == SHT_NOBITS || names.size > MaxNameTable || !file.Read(names.offset, names.size, nameTable))
        return false;
    const qsizetype wantedLength = qsizetype(std::strlen(wanted));
    for (uint64_t i = 0; i < shnum; ++i) {
        const Section section = sectionAt(i);
        if (section.name >= uint64_t(nameTable.size()))
            continue;
        const char* name = nameTable.constData() + section.name;
        const qsizetype room = nameTable.size() - qsizetype(section.name);
        // A name matches only when it has exactly the wanted length before its NUL or the table's
        // end.
        if (qstrnlen(name, size_t(room)) != size_t(wantedLength) || std::memcmp(name, wanted, size_t(wantedLength)) != 0)
            continue;
        // The first section of that name decides: if it holds no file bytes or exceeds MaxBlock,
        // no later one is tried. A size of 0 gives empty contents.
        return section.type != SHT_NOBITS && section.size <= MaxBlock &&
               file.Read(section.offset, section.size, contents);
    }
    return false;
}

QString ValueOf(const QByteArray& block, QByteArrayView key)
{
    // Pairs start at even pieces, and a value must end in its NUL. For example, "ProductVersion\0
    // 1.0\0" leaves a trailing empty piece, so i = 0 is read; without the last NUL the pair is
    // skipped.
    const QList<QByteArray> texts = block.split('\0');
    // The last piece follows the final NUL; a key needs a value after it.
    for (qsizetype i = 0; i + 2 < texts.size(); i += 2) {
        if (texts[i] == key)
            return QString::fromUtf8(texts[i + 1]);
    }
    return QString();
}

} // namespace

QString GetProductVersion(const QString& FileName)
{
    const ElfFile file(FileName);
    QByteArray block;
    if (!FindSection(file, VersionBlockSection, block))
        return QString();
    return Trim(ValueOf(block, "ProductVersion"));
}
