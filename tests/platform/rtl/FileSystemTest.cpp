/*
 * Checks the file system calls in a real folder: existence tests, deleting files and folders,
 * creating folders with or without their parents, and moving without replacing. Each test gets
 * fresh trees holding a file, a folder, links, a dangling link and a name that is not valid UTF-8.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FileSystem.h"

#include <gtest/gtest.h>

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        T.File("file", "data");
        T.Dir("dir");
        T.Link("file", "file-link");
        // dir-link points at the other tree by absolute path, so the tests can see that acting on
        // the link leaves its target alone.
        T.Link(Outside.RootBytes(), "dir-link");
        T.Link("missing", "dangling");
        T.File("bad\xE9", "latin");
    }
    // P suits only UTF-8 names, so the name with byte 0xE9 goes through FileNameFromBytes.
    QString P(const char* rel) const { return T.Path(QString::fromUtf8(rel)); }

    TempTree T;
    TempTree Outside;
};

} // namespace

TEST_F(FileSystemTest, ExistenceTestsFollowLinks)
{
    struct Case {
        QString path;
        bool file, dir;
    };
    // Both tests follow links. A trailing slash demands a folder, so "file/" is neither. The empty
    // path is neither, and so is one with an embedded NUL, which must not shrink to "fi".
    const Case cases[] = {
        {P("file"), true, false},
        {P("dir"), false, true},
        {P("dir/"), false, true},
        {P("file-link"), true, false},
        {P("dir-link"), false, true},
        {P("dangling"), false, false},
        {P("missing"), false, false},
        {P("file/"), false, false},
        {T.Path(FileNameFromBytes("bad\xE9")), true, false},
        {P("bad\xC3\xA9"), false, false}, // the same letter as valid UTF-8 is another name
        {QString(), false, false},
        {P("fi") + QChar(0) + u"le"_qs, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(DirectoryExists(c.path), c.dir);
    }
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesAndLinksButNotFoldersOrReadOnlyFiles)
{
    EXPECT_TRUE(DeleteFile(P("file-link")));
    EXPECT_FALSE(T.Exists("file-link"));
    EXPECT_TRUE(T.Exists("file"));

    // Deleting a link to a folder removes only the link.
    EXPECT_TRUE(DeleteFile(P("dir-link")));
    EXPECT_FALSE(T.Exists("dir-link"));
    EXPECT_TRUE(Outside.Exists("."));

    EXPECT_FALSE(DeleteFile(P("dir")));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(T.Exists("dir"));

    ::chmod(T.Raw("file").constData(), 0444);
    // A file without write permission is refused with EACCES, although its folder is writable.
    EXPECT_FALSE(DeleteFile(P("file")));
    EXPECT_EQ(errno, EACCES);
    EXPECT_TRUE(T.Exists("file"));

    EXPECT_TRUE(DeleteFile(T.Path(FileNameFromBytes("bad\xE9"))));
    EXPECT_FALSE(T.Exists("bad\xE9"));
    EXPECT_FALSE(DeleteFile(P("missing")));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystemTest, RemoveDirRemovesEmptyFoldersAndLinksToFoldersOnly)
{
    Outside.File("keep", "k");
    // Even with a trailing slash only the link goes, not the folder it points to.
    EXPECT_TRUE(RemoveDir(P("dir-link/")));
    EXPECT_FALSE(T.Exists("dir-link"));
    EXPECT_TRUE(Outside.Exists("keep"));

    EXPECT_FALSE(RemoveDir(P("file-link")));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_TRUE(T.Exists("file-link"));

    T.File("dir/inner");
    // A folder that still holds an entry is not removed.
    EXPECT_FALSE(RemoveDir(P("dir")));
    EXPECT_TRUE(T.Exists("dir/inner"));
    ::unlink(T.Raw("dir/inner").constData());
    EXPECT_TRUE(RemoveDir(P("dir")));
    EXPECT_FALSE(T.Exists("dir"));
}

TEST_F(FileSystemTest, MkDirRaisesInOutErrorWithTheReason)
{
    EXPECT_TRUE(CreateDir(P("new")));
    EXPECT_FALSE(CreateDir(P("new")));
    EXPECT_NO_THROW(MkDir(P("made")));
    EXPECT_TRUE(T.Exists("made"));

    struct Case {
        const char* rel;
        int error;
    };
    // Each failure carries the errno, the path and the system's text for that error.
    const Case cases[] = {{"made", EEXIST}, {"file", EEXIST}, {"no-parent/child", ENOENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        try {
            MkDir(P(c.rel));
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.error);
            EXPECT_TRUE(e.Message().contains(P(c.rel))) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(strerror(c.error)))) << e.what();
        }
    }
}

TEST_F(FileSystemTest, ForceDirectoriesCreatesMissingParents)
{
    EXPECT_TRUE(ForceDirectories(P("a/b/c")));
    EXPECT_TRUE(T.Exists("a/b/c"));
    EXPECT_TRUE(ForceDirectories(P("a/b/c/")));
    // The missing folder is made inside the link's target.
    EXPECT_TRUE(ForceDirectories(P("dir-link/x")));
    EXPECT_TRUE(Outside.Exists("x"));
    // A file in the way fails the whole chain, and so does an empty path.
    EXPECT_FALSE(ForceDirectories(P("file/sub")));
    EXPECT_FALSE(T.Exists("file/sub"));
    EXPECT_FALSE(ForceDirectories(QString()));
}

TEST_F(FileSystemTest, MoveFileRenamesButNeverReplaces)
{
    T.File("other", "other");
    // MoveFileW will not replace an existing file, giving EEXIST, nor a folder.
    EXPECT_FALSE(MoveFileW(P("file"), P("other")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(MoveFileW(P("file"), P("dir")));
    EXPECT_TRUE(T.Exists("file"));
    EXPECT_TRUE(T.Exists("other"));

    // A name that is not valid UTF-8 works as either the source or the target of a move.
    EXPECT_TRUE(MoveFileW(T.Path(FileNameFromBytes("bad\xE9")), P("good")));
    EXPECT_FALSE(T.Exists("bad\xE9"));
    EXPECT_TRUE(T.Exists("good"));
    EXPECT_TRUE(RenameFile(P("good"), T.Path(FileNameFromBytes("again\xFF"))));
    EXPECT_TRUE(T.Exists("again\xFF"));

    EXPECT_TRUE(MoveFileW(P("file"), P("dir/file")));
    EXPECT_TRUE(T.Exists("dir/file"));
    EXPECT_FALSE(MoveFileW(P("missing"), P("x")));
    EXPECT_EQ(errno, ENOENT);
}
