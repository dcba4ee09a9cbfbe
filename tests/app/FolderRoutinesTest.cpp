/*
 * These tests run TFrmSFTP::DelLocalDirectory and the free functions CountLocalDirectory and
 * GetLocalFileSize against a fresh temporary folder for each test. SetUp creates a form plus the
 * folders "tree" and "outside". Helpers build files with sizes and attributes, add symbolic links,
 * and read back sorted entry lists. The stop tests queue a lambda that sets the shared
 * StopOperation flag, so the stop happens only when the routine under test handles pending events.
 * SetUp and TearDown reset that flag so one test's stop does not carry into the next.
 */
#include "support/OrdinaryUser.h"
#include "support/WclTest.h"

#include "app/USFTP.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/TFileStream.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include "support/TemporaryFolder.h"
#include <QCoreApplication>

#include <memory>

// Folder removal and counting on a temporary folder: "tree" is what the
// routines work on, "outside" lies beside it.
class FolderRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test ends here, since every path helper
        // builds on Dir.path().
        ASSERT_TRUE(Dir.isValid());
        Frm = std::make_unique<TFrmSFTP>(nullptr);
        // StopOperation is shared with the routines under test, and a stop test leaves it true.
        StopOperation = false;
        MakeFolder(QStringLiteral("tree"));
        MakeFolder(QStringLiteral("outside"));
    }
    void TearDown() override
    {
        StopOperation = false;
        Frm.reset();
        ProcessEvents();
    }

    QString PathOf(const QString& Name) const { return Dir.path() + u'/' + Name; }
    QString MakeFolder(const QString& Name) const
    {
        EXPECT_TRUE(QDir().mkpath(PathOf(Name)));
        return PathOf(Name);
    }
    QString MakeFile(const QString& Name, int64_t Size = 0, int32_t Attr = 0) const
    {
        // Creates any missing parent folders, so one call can make a nested name like
        // "tree/sub/deeper/last.txt". An Attr of 0 leaves the attributes untouched.
        QDir().mkpath(QFileInfo(PathOf(Name)).path());
        QFile file(PathOf(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(qsizetype(Size), 'x'));
        file.close();
        if (Attr)
            FileSetAttr(PathOf(Name), Attr);
        return PathOf(Name);
    }
    void Link(const QString& Target, const QString& Name) const
    {
        ASSERT_TRUE(QFile::link(PathOf(Target), PathOf(Name)));
    }
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to see the
    // link itself.
    bool Exists(const QString& Name) const { return QFileInfo(PathOf(Name)).exists() || QFileInfo(PathOf(Name)).isSymLink(); }
    QStringList Entries(const QString& Name) const
    {
        // Hidden and System make dot files visible. Sorting by name keeps comparisons with
        // QStringList literals independent of directory order.
        return QDir(PathOf(Name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }
    // The stop button's click, handled by the walk's first look at the
    // window messages.
    static void StopAtFirstMessages()
    {
        // Because the call is queued, the flag is set only when the routine processes events, not
        // before it starts.
        QMetaObject::invokeMethod(qApp, [] { StopOperation = true; }, Qt::QueuedConnection);
    }

    TTemporaryFolder Dir;
    std::unique_ptr<TFrmSFTP> Frm;
};

TEST_F(FolderRoutinesTest, DeleteEmptiesNestedFoldersWithReadOnlyAndHiddenFiles)
{
    MakeFile(QStringLiteral("tree/plain.txt"), 10);
    MakeFile(QStringLiteral("tree/locked.txt"), 3, faReadOnly);
    MakeFile(QStringLiteral("tree/.dotted"), 1);
    MakeFolder(QStringLiteral("tree/sub/deeper"));
    MakeFile(QStringLiteral("tree/sub/hidden.bin"), 5, faHidden | faSysFile | faReadOnly);
    MakeFile(QStringLiteral("tree/sub/deeper/last.txt"), 1, faReadOnly);
    // The folder itself is also hidden, so the removal has to enter hidden folders.
    FileSetAttr(PathOf(QStringLiteral("tree/sub")), faHidden);

    Frm->DelLocalDirectory(PathOf(QStringLiteral("tree")));

    // The folder that was given is emptied but not removed.
    EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("tree"))).isDir());
    EXPECT_EQ(Entries(QStringLiteral("tree")), QStringList{});
}

TEST_F(FolderRoutinesTest, DeleteRemovesLinksAndNeverWhatTheyLeadTo)
{
    MakeFile(QStringLiteral("outside/keep.txt"), 7, faReadOnly);
    MakeFolder(QStringLiteral("outside/inner"));
    MakeFile(QStringLiteral("outside/inner/also.txt"), 2);
    MakeFolder(QStringLiteral("tree/sub"));
    Link(QStringLiteral("outside"), QStringLiteral("tree/to-folder"));
    Link(QStringLiteral("outside/inner"), QStringLiteral("tree/sub/to-folder"));
    Link(QStringLiteral("outside/keep.txt"), QStringLiteral("tree/to-file"));
    // This link leads to nothing.
    Link(QStringLiteral("missing"), QStringLiteral("tree/dangling"));
    // The read-only link target must keep this attribute, which shows the removal did not change
    // the attributes of what the links lead to.
    FileSetAttr(PathOf(QStringLiteral("outside/inner")), faReadOnly);

    Frm->DelLocalDirectory(PathOf(QStringLiteral("tree")));

    EXPECT_EQ(Entries(QStringLiteral("tree")), QStringList{});
    EXPECT_EQ(Entries(QStringLiteral("outside")), (QStringList{QStringLiteral("inner"), QStringLiteral("keep.txt")}));
    EXPECT_EQ(Entries(QStringLiteral("outside/inner")), QStringList{QStringLiteral("also.txt")});
    EXPECT_TRUE(FileGetAttr(PathOf(QStringLiteral("outside/keep.txt"))) & faReadOnly);
    EXPECT_TRUE(FileGetAttr(PathOf(QStringLiteral("outside/inner"))) & faReadOnly);
    // Clears the attribute so the temporary folder's own cleanup can remove also.txt.
    FileSetAttr(PathOf(QStringLiteral("outside/inner")), 0);
}

TEST_F(FolderRoutinesTest, DeleteDoesNotEnterALinkGivenToIt)
{
    MakeFile(QStringLiteral("outside/keep.txt"));
    Link(QStringLiteral("outside"), QStringLiteral("tree/link"));
    // Given a link, the routine leaves the contents of the link's target alone.
    Frm->DelLocalDirectory(PathOf(QStringLiteral("tree/link")));
    EXPECT_EQ(Entries(QStringLiteral("outside")), QStringList{QStringLiteral("keep.txt")});
    // A missing folder raises no failure, and the link stays in place.
    Frm->DelLocalDirectory(PathOf(QStringLiteral("no such folder")));
    EXPECT_TRUE(Exists(QStringLiteral("tree/link")));
}

TEST_F(FolderRoutinesTest, DeleteEmptiesAFolderWithoutWritePermission)
{
    // When RerunAsOrdinaryUser returns true, this run stops here.
    if (RerunAsOrdinaryUser())
        return;
    MakeFile(QStringLiteral("tree/locked/inside.txt"));
    FileSetAttr(PathOf(QStringLiteral("tree/locked")), faReadOnly);
    Frm->DelLocalDirectory(PathOf(QStringLiteral("tree")));
    EXPECT_EQ(Entries(QStringLiteral("tree")), QStringList{});
}

TEST_F(FolderRoutinesTest, StopEndsTheRemovalAfterTheEntryInProgress)
{
    for (int i = 0; i < 40; ++i)
        MakeFile(QStringLiteral("tree/f%1.txt").arg(i));
    StopAtFirstMessages();
    Frm->DelLocalDirectory(PathOf(QStringLiteral("tree")));
    // The flag is still set after the routine returns.
    EXPECT_TRUE(StopOperation);
    // "." and ".." may come first; at most the entry in progress went.
    EXPECT_GE(Entries(QStringLiteral("tree")).size(), 39);
}

TEST_F(FolderRoutinesTest, CountAddsFilesFoldersAndSizesBelowTheFolder)
{
    MakeFile(QStringLiteral("tree/a.txt"), 100);
    MakeFile(QStringLiteral("tree/.hidden"), 20);
    MakeFolder(QStringLiteral("tree/empty"));
    MakeFile(QStringLiteral("tree/sub/b.txt"), 3000);
    MakeFile(QStringLiteral("tree/sub/deeper/c.txt"), 4, faReadOnly | faHidden);
    MakeFile(QStringLiteral("outside/far.txt"), 999);
    Link(QStringLiteral("outside"), QStringLiteral("tree/to-outside"));
    Link(QStringLiteral("tree"), QStringLiteral("tree/sub/to-top"));

    // The counters start above zero to show the routine adds to them rather than resetting them.
    // The files are a.txt, .hidden, b.txt and c.txt, giving 2 + 4. far.txt behind the link is not
    // counted, so size is 5 + 3124 = 3129.
    int64_t dirs = 1, files = 2, size = 5; // only ever increased
    CountLocalDirectory(PathOf(QStringLiteral("tree")), dirs, files, size);
    // Folders: empty, sub, deeper and the two links (not entered).
    EXPECT_EQ(dirs, 1 + 5);
    EXPECT_EQ(files, 2 + 4);
    EXPECT_EQ(size, 5 + 100 + 20 + 3000 + 4);

    dirs = files = size = 0;
    CountLocalDirectory(PathOf(QStringLiteral("tree/empty")), dirs, files, size);
    // An empty folder and a missing one both add nothing.
    CountLocalDirectory(PathOf(QStringLiteral("no such folder")), dirs, files, size);
    EXPECT_EQ(dirs + files + size, 0);
}

TEST_F(FolderRoutinesTest, StopEndsTheCountAtTheNextEntry)
{
    for (int i = 0; i < 40; ++i)
        MakeFile(QStringLiteral("tree/f%1.txt").arg(i), 1);
    int64_t dirs = 0, files = 0, size = 0;
    StopAtFirstMessages();
    CountLocalDirectory(PathOf(QStringLiteral("tree")), dirs, files, size);
    // At most one file is counted before the stop; since each file is 1 byte, size equals files.
    EXPECT_LE(files, 1);
    EXPECT_EQ(size, files);
}

TEST_F(FolderRoutinesTest, FileSizeFromOpeningTheFileAlone)
{
    const QString file = MakeFile(QStringLiteral("tree/data.bin"), 12345);
    EXPECT_EQ(GetLocalFileSize(file), 12345);
    EXPECT_EQ(GetLocalFileSize(MakeFile(QStringLiteral("tree/locked.bin"), 17, faReadOnly)), 17);
    // A missing path and a folder both give 0.
    EXPECT_EQ(GetLocalFileSize(PathOf(QStringLiteral("tree/none.bin"))), 0);
    EXPECT_EQ(GetLocalFileSize(PathOf(QStringLiteral("tree"))), 0);
    {
        // While this stream holds the file open, GetLocalFileSize reports 0. Once the stream
        // closes at the brace, the real size reads back.
        TFileStream inUse(file, fmOpenReadWrite | fmShareDenyNone);
        EXPECT_EQ(GetLocalFileSize(file), 0);
    }
    EXPECT_EQ(GetLocalFileSize(file), 12345);
}
