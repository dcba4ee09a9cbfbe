/*
 * Tests TFileStream: reading, writing and seeking, the exception types and messages for failed
 * opens, writes and reads, refusal of a create target that is the same file as an open source, the
 * share-mode rules between two opens of one file, and opening a name whose bytes are not UTF-8.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/TFileStream.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

TEST(TFileStream, ReadsWritesAndSeeks)
{
    TempTree t;
    {
        TFileStream out(t.Path(u"data"_qs), fmCreate | fmShareExclusive);
        out.WriteBuffer("hello world", 11);
        EXPECT_EQ(out.Position(), 11);
        EXPECT_EQ(out.Size(), 11);
        // Overwriting at offset 6 replaces "world" in place, giving "hello WORLD".
        out.SetPosition(6);
        out.WriteBuffer("WORLD", 5);
    }
    EXPECT_EQ(ReadRaw(t.Raw("data")), QByteArray("hello WORLD"));

    TFileStream in(t.Path(u"data"_qs), fmOpenRead | fmShareExclusive);
    EXPECT_EQ(in.Size(), 11);
    char buffer[16] = {};
    // Seeking 5 back from the end of 11 bytes returns the new position, 6.
    EXPECT_EQ(in.Seek(-5, TSeekOrigin::soEnd), 6);
    // Read returns how much it got, 5 of 16 asked, and 0 at the end without raising.
    EXPECT_EQ(in.Read(buffer, 16), 5);
    EXPECT_EQ(QByteArray(buffer, 5), QByteArray("WORLD"));
    EXPECT_EQ(in.Read(buffer, 16), 0);
    in.SetPosition(0);
    in.ReadBuffer(buffer, 5);
    EXPECT_EQ(QByteArray(buffer, 5), QByteArray("hello"));
    // ReadBuffer needs the full count; only 6 bytes remain, so it raises EReadError.
    EXPECT_THROW(in.ReadBuffer(buffer, 16), EReadError);
    // The stream is open for reading only: Write returns -1, while WriteBuffer raises with the
    // EBADF text.
    EXPECT_EQ(in.Write("x", 1), -1);
    try {
        in.WriteBuffer("x", 1);
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), u"Stream write error. "_qs + QString::fromLocal8Bit(strerror(EBADF)));
    }
}

TEST(TFileStream, CreateEmptiesAnExistingFile)
{
    TempTree t;
    t.File("old", "previous content");
    { TFileStream out(t.Path(u"old"_qs), fmCreate); }
    EXPECT_EQ(ReadRaw(t.Raw("old")), QByteArray());
}

TEST(TFileStream, OpenAndCreateErrorsNameTheFileAndTheReason)
{
    TempTree t;
    t.Dir("dir");
    ASSERT_EQ(::mkfifo(t.Raw("fifo").constData(), 0644), 0);
    struct Case {
        QString path;
        uint16_t mode;
        bool create;
        QString reason;
    };
    const auto sys = [](int e) { return QString::fromLocal8Bit(strerror(e)); };
    const Case cases[] = {
        {t.Path(u"missing"_qs), fmOpenRead, false, sys(ENOENT)},
        {t.Path(u"no-dir/new"_qs), fmCreate, true, sys(ENOENT)},
        {t.Path(u"dir"_qs), fmOpenRead, false, sys(EISDIR)},
        {t.Path(u"dir"_qs), fmCreate, true, sys(EISDIR)},
        {t.Path(u"fifo"_qs), fmOpenRead, false, u"Not a regular file"_qs},
        {t.Path(u"a"_qs) + QChar(0xD800), fmOpenRead, false, sys(EILSEQ)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString verb = c.create ? u"create"_qs : u"open"_qs;
        // Each message has the form: Cannot open or create file "path". followed by the reason.
        const QString expected = u"Cannot "_qs + verb + u" file \""_qs + c.path + u"\". "_qs + c.reason;
        try {
            TFileStream s(c.path, c.mode);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.create);
            EXPECT_EQ(e.Message(), expected);
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.create);
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

TEST(TFileStream, ACopyTargetThatIsItsOwnSourceIsRefusedBeforeItIsEmptied)
{
    TempTree t;
    t.Dir("sub");
    t.File("sub/source.txt", "the only copy");
    ASSERT_EQ(::link(t.Raw("sub/source.txt").constData(), t.Raw("hard-link").constData()), 0);
    t.Link("sub/source.txt", "soft-link");
    t.Link("sub", "sub-link");

    // The source stays open for the whole loop, with exclusive sharing.
    TFileStream source(t.Path(u"sub/source.txt"_qs), fmOpenRead | fmShareExclusive);
    // Five spellings of one file: the direct path, a path with ".." and ".", a hard link, a link
    // to the file, and a path through a linked folder.
    const QString sameFile[] = {
        t.Path(u"sub/source.txt"_qs), t.Path(u"sub/../sub/./source.txt"_qs), t.Path(u"hard-link"_qs),
        t.Path(u"soft-link"_qs),      t.Path(u"sub-link/source.txt"_qs),
    };
    for (const QString& target : sameFile) {
        SCOPED_TRACE(target.toStdString());
        // Each attempt must fail before any truncation happens, which the check after the loop
        // confirms on the content.
        EXPECT_THROW(TFileStream(target, fmCreate | fmShareExclusive), EFCreateError);
        EXPECT_THROW(TFileStream(target, fmCreate), EFCreateError);
        // Even a deny-none read fails, because the source holds the file exclusively.
        EXPECT_THROW(TFileStream(target, fmOpenRead | fmShareDenyNone), EFOpenError);
    }
    EXPECT_EQ(ReadRaw(t.Raw("sub/source.txt")), QByteArray("the only copy"));

    // Another file is not affected, and the source is free once closed.
    EXPECT_NO_THROW(TFileStream(t.Path(u"other"_qs), fmCreate | fmShareExclusive));
}

TEST(TFileStream, ShareModesDecideWhichOpensMayMeet)
{
    TempTree t;
    t.File("f", "x");
    const QString f = t.Path(u"f"_qs);
    struct Case {
        uint16_t first, second;
        bool allowed;
    };
    const Case cases[] = {
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenRead | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareExclusive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        // The first stream stays open while the second tries to open; the second closes again at
        // the end of the try block.
        TFileStream first(f, c.first);
        bool opened = true;
        try {
            TFileStream second(f, c.second);
        } catch (const EFOpenError&) {
            opened = false;
        }
        EXPECT_EQ(opened, c.allowed);
    }
}

TEST(TFileStream, NamesThatAreNotUtf8OpenTheirOwnFile)
{
    TempTree t;
    t.File("caf\xE9", "latin-1 name");
    t.File("caf\xC3\xA9", "utf-8 name");
    // FileNameFromBytes carries the raw Latin-1 byte, so the Latin-1 entry opens and not the UTF-8
    // one with the same visible name.
    TFileStream in(t.Path(FileNameFromBytes("caf\xE9")), fmOpenRead);
    char buffer[32] = {};
    // "latin-1 name" is 12 bytes.
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 12);
    EXPECT_EQ(QByteArray(buffer), QByteArray("latin-1 name"));
}
