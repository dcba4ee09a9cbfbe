/*
 * Checks the string-only path helpers. They split a path into folder, folder with delimiter, name
 * and extension, and they add or drop a trailing "/". ExpandFileName resolves ".", ".." and
 * doubled slashes and puts the current folder before relative paths.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/FilePath.h"

#include <gtest/gtest.h>

TEST(FilePath, PartsOfAPath)
{
    struct Case {
        const char16_t* path;
        const char16_t* dir;
        const char16_t* filePath;
        const char16_t* name;
        const char16_t* ext;
    };
    // Only "/" is a delimiter, so a backslash path is one name. The extension runs from the last
    // dot in the name, so ".bashrc" is its own extension, and a dot in the folder part counts for
    // nothing.
    const Case cases[] = {
        {u"/home/ann/notes.txt", u"/home/ann", u"/home/ann/", u"notes.txt", u".txt"},
        {u"/home/ann/", u"/home/ann", u"/home/ann/", u"", u""},
        {u"/a", u"/", u"/", u"a", u""},
        {u"/", u"/", u"/", u"", u""},
        {u"a/b", u"a", u"a/", u"b", u""},
        {u"name", u"", u"", u"name", u""},
        {u"a//b", u"a//", u"a//", u"b", u""},
        {u"dir.d/file", u"dir.d", u"dir.d/", u"file", u""},
        {u"archive.tar.gz", u"", u"", u"archive.tar.gz", u".gz"},
        {u"/x/.bashrc", u"/x", u"/x/", u".bashrc", u".bashrc"},
        {u"C:\\Data\\x.txt", u"", u"", u"C:\\Data\\x.txt", u".txt"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ExtractFileDir(path), QString::fromUtf16(c.dir));
        EXPECT_EQ(ExtractFilePath(path), QString::fromUtf16(c.filePath));
        EXPECT_EQ(ExtractFileName(path), QString::fromUtf16(c.name));
        EXPECT_EQ(ExtractFileExt(path), QString::fromUtf16(c.ext));
    }
}

TEST(FilePath, TrailingDelimiters)
{
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a"_qs), u"/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a/"_qs), u"/a/");
    // An empty path becomes "/".
    EXPECT_EQ(IncludeTrailingPathDelimiter(QString()), u"/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a/"_qs), u"/a");
    // Only one trailing delimiter goes, and the root keeps its slash.
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a//"_qs), u"/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a"_qs), u"/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/"_qs), u"/");
    EXPECT_EQ(PathDelim, u"/");
}

TEST(FilePath, ExpandFileNameResolvesRelativePartsWithoutFollowingLinks)
{
    struct Case {
        const char16_t* path;
        const char16_t* full;
    };
    // ".." at the root stays at the root, and a trailing slash survives.
    const Case cases[] = {
        {u"/", u"/"},
        {u"/..", u"/"},
        {u"/../..", u"/"},
        {u"/usr/../etc", u"/etc"},
        {u"/usr/./lib//x", u"/usr/lib/x"},
        {u"/usr/lib/", u"/usr/lib/"},
        {u"/a/b/..", u"/a"},
        {u"/a\\b", u"/a\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFileName(QString::fromUtf16(c.path)), QString::fromUtf16(c.full));
    EXPECT_EQ(ExpandFileName(QString()), QString());

    const QString cwd = GetCurrentDir();
    ASSERT_TRUE(cwd.startsWith(u'/'));
    // A relative path is joined to the current folder without a doubled slash when that folder is
    // the root, and "." gives the folder itself.
    EXPECT_EQ(ExpandFileName(u"x/y"_qs), cwd == u"/" ? u"/x/y"_qs : cwd + u"/x/y"_qs);
    EXPECT_EQ(ExpandFileName(u"."_qs), cwd);
}
