/*
 * Checks GetProductVersion, which finds the ProductVersion value in the section named
 * VersionBlockSection of an ELF file and returns the empty text when no usable block is found.
 * MakeElf builds small ELF files in both classes and both byte orders around a block made by
 * Block. A block is a run of NUL-ended texts in which each key is followed by its value, and Write
 * stores the bytes in the test's temporary folder. Other tests read the test program itself and
 * its copy under a name that is not UTF-8, and they check damaged, missing and non-regular files.
 */
#include "platform/shell/VersionInfo.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/ParamStr.h"

#include <QFile>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A minimal ELF file with the sections null, `name` (holding `contents`) and
// the section name table, written in either class and byte order.
QByteArray MakeElf(bool is64, bool bigEndian, const QByteArray& name, const QByteArray& contents)
{
    // put writes value into width bytes at position at, most significant byte first when
    // bigEndian. For example, 0x0102 with width 2 becomes 01 02 in big-endian order and 02 01 in
    // little-endian order.
    auto put = [bigEndian](QByteArray& out, qsizetype at, uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            out[at + i] = char((value >> shift) & 0xFF);
        }
    };
    // The header size, the size of one section entry and the size of the address fields all differ
    // between the 64-bit and 32-bit classes.
    const int headerSize = is64 ? 64 : 52;
    const int entrySize = is64 ? 64 : 40;
    const int word = is64 ? 8 : 4;
    // In the name table, the null section's empty name is at 0, name is at 1, and '.shstrtab' is
    // at 1 + name.size() + 1, the offset that section 2 is given.
    const QByteArray names = QByteArray("\0", 1) + name + QByteArray("\0", 1) + ".shstrtab" + QByteArray("\0", 1);
    // The file holds the header, then the contents, then the name table, with the three section
    // entries at the end.
    const qsizetype contentsAt = headerSize;
    const qsizetype namesAt = contentsAt + contents.size();
    const qsizetype tableAt = namesAt + names.size();

    // The buffer starts zero-filled, so the null entry at index 0 and every header field left
    // unset are zero.
    QByteArray elf(tableAt + 3 * entrySize, '\0');
    // The identification bytes are the magic, the class (2 for 64-bit, 1 for 32-bit), the byte
    // order (2 for big, 1 for little) and version 1.
    elf.replace(0, 4, "\x7f" "ELF");
    elf[4] = is64 ? 2 : 1;
    elf[5] = bigEndian ? 2 : 1;
    elf[6] = 1;
    // This sets the section table's offset. The next three fields are the entry size, the entry
    // count (3) and the index of the name table (2).
    put(elf, is64 ? 0x28 : 0x20, uint64_t(tableAt), word);
    put(elf, is64 ? 0x3A : 0x2E, uint64_t(entrySize), 2);
    put(elf, is64 ? 0x3C : 0x30, 3, 2);
    put(elf, is64 ? 0x3E : 0x32, 2, 2);
    elf.replace(contentsAt, contents.size(), contents);
    elf.replace(namesAt, names.size(), names);
    // Fills one section entry: the name offset and the type in the first eight bytes, then, after
    // two address-sized fields, the file offset and the size.
    auto section = [&](int index, uint64_t nameAt, uint64_t type, uint64_t offset, uint64_t size) {
        const qsizetype base = tableAt + index * entrySize;
        put(elf, base, nameAt, 4);
        put(elf, base + 4, type, 4);
        put(elf, base + 8 + 2 * word, offset, word);
        put(elf, base + 8 + 3 * word, size, word);
    };
    // Section 1 holds the block under the given name; section 2 is the name table, with type
    // string table.
    section(1, 1, 1 /* PROGBITS */, uint64_t(contentsAt), uint64_t(contents.size()));
    section(2, uint64_t(1 + name.size() + 1), 3 /* STRTAB */, uint64_t(namesAt), uint64_t(names.size()));
    return elf;
}

// For example, {"ProductVersion", "3.0"} gives 'ProductVersion\0' followed by '3.0\0'.
QByteArray Block(std::initializer_list<const char*> texts)
{
    QByteArray block;
    for (const char* text : texts)
        block += QByteArray(text) + QByteArray("\0", 1);
    return block;
}

class VersionInfoTest : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so reusing a name replaces the earlier file. The QFile
    // closes when it leaves scope, so the bytes are on disk before the caller reads them.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    TTemporaryFolder dir;
};

TEST_F(VersionInfoTest, TheBuiltExecutableCarriesTheProjectVersion)
{
    // This test program is linked with the same version block as the browser.
    EXPECT_EQ(GetProductVersion(ParamStr(0)), QStringLiteral("1.0.0.0"));
#ifdef TESSARAL_EXECUTABLE
    EXPECT_EQ(GetProductVersion(QStringLiteral(TESSARAL_EXECUTABLE)), QStringLiteral("1.0.0.0"));
#endif
}

TEST_F(VersionInfoTest, AnExecutableWithoutTheBlockHasNoVersion)
{
    // /bin/true is a system executable without this project's block.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/bin/true")));
    EXPECT_EQ(GetProductVersion(QStringLiteral("/bin/true")), QString());
}

TEST_F(VersionInfoTest, ReadsTheFileUnderANameThatIsNotUtf8)
{
    // The name ends in bytes that are not valid UTF-8; FileNameToBytes turns the QString back into
    // those bytes for fopen.
    const QString copy = dir.path() + QLatin1Char('/') + FileNameFromBytes("tessaral-\xff\xfe");
    QByteArray target;
    ASSERT_TRUE(FileNameToBytes(copy, target));
    QFile self(ParamStr(0));
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray bytes = self.readAll();
    // fopen on the raw bytes creates the copy under exactly that name.
    FILE* out = fopen(target.constData(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fwrite(bytes.constData(), 1, size_t(bytes.size()), out), size_t(bytes.size()));
    fclose(out);
    // The copy holds the same bytes as this program, so reading it through the odd name must give
    // the same version.
    EXPECT_EQ(GetProductVersion(copy), QStringLiteral("1.0.0.0"));
}

TEST_F(VersionInfoTest, BlocksOfEveryClassAndByteOrderAreRead)
{
    const QByteArray block = Block({"ProductName", "Tessaral", "ProductVersion", "2.5.1.7"});
    // All four combinations of class and byte order must read the same block. Each pass rewrites
    // the one file named 'elf'.
    for (bool is64 : {true, false}) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << (is64 ? "ELF64" : "ELF32") << (bigEndian ? " big" : " little"));
            const QString file = Write(QStringLiteral("elf"), MakeElf(is64, bigEndian, VersionBlockSection, block));
            EXPECT_EQ(GetProductVersion(file), QStringLiteral("2.5.1.7"));
        }
    }
}

TEST_F(VersionInfoTest, FilesWithoutAUsableBlockGiveTheEmptyText)
{
    // good is a valid 64-bit little-endian file; the damaged cases are copies of it with bytes
    // changed or cut off.
    const QByteArray good = MakeElf(true, false, VersionBlockSection, Block({"ProductVersion", "3.0"}));
    QByteArray farTable = good;
    farTable[0x28] = char(0xF0); // section table beyond the end of the file
    QByteArray hugeTable = good;
    // In little-endian order, bytes 0x3C to 0x3F set the section count to 65535 and the name
    // table's index to 65534, far more entries than the file holds.
    hugeTable[0x3C] = char(0xFF);
    hugeTable[0x3D] = char(0xFF);
    hugeTable[0x3E] = char(0xFE);
    hugeTable[0x3F] = char(0xFF);
    // 'key without value' ends right after the key, without even its NUL. 'text file' has a
    // valid-looking block but no ELF header around it.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"other section", MakeElf(true, false, ".data", Block({"ProductVersion", "3.0"}))},
        {"no ProductVersion key", MakeElf(true, false, VersionBlockSection, Block({"ProductName", "Tessaral"}))},
        {"key without value", MakeElf(true, false, VersionBlockSection, QByteArray("ProductVersion", 14))},
        {"truncated", good.left(good.size() - 10)},
        {"header only", good.left(40)},
        {"section table out of the file", farTable},
        {"section count out of bounds", hugeTable},
        {"text file", QByteArray("ProductVersion\0" "1.0.0.0\0", 23)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetProductVersion(Write(QStringLiteral("file"), c.bytes)), QString());
    }
    // A missing path, a folder and an empty name also give the empty text rather than an error.
    EXPECT_EQ(GetProductVersion(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(GetProductVersion(dir.path()), QString());
    EXPECT_EQ(GetProductVersion(QString()), QString());
}

TEST_F(VersionInfoTest, ValueIsTrimmedOfBlanksAndControlCharacters)
{
    const QString file =
        Write(QStringLiteral("elf"), MakeElf(true, false, VersionBlockSection, Block({"ProductVersion", " \t1.0.0.0 \r\n"})));
    // The leading blank and tab, and the trailing blank, CR and LF, are all removed.
    EXPECT_EQ(GetProductVersion(file), QStringLiteral("1.0.0.0"));
}

TEST_F(VersionInfoTest, APipeIsNotWaitedOn)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a FIFO for reading waits for a writer, and none ever comes here, so this test ends
    // only if the pipe is turned away.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(GetProductVersion(fifo), QString());
}

} // namespace
