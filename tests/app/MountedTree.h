#pragma once
// A folder "tree" that holds two other file systems: the folder Outside
// shown at tree/mnt by a bind mount (the same device, so only the mount
// itself tells it apart), and a memory file system at tree/deep/er/tmp;
// beside them entries that a removal of tree takes. The outside folder is
// filled by the test's process; the mounts are made in a child with private
// mounts (support/PrivateMounts.h).

#include "TreeState.h"

#include "platform/rtl/FileAttributes.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

inline void WriteFile(const QString& Path, const QByteArray& Content)
{
    QDir().mkpath(Path.section(u'/', 0, -2));
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    ASSERT_EQ(file.write(Content), Content.size());
}

class TMountedTree {
public:
    // Fills the outside folder: files with content, a read-only file with
    // attributes, a sub-folder; the folder itself read-only.
    explicit TMountedTree(const QString& Root) : FRoot(Root)
    {
        EXPECT_TRUE(FOutside.isValid());
        WriteFile(Outside() + u"/a.txt"_qs, "outside a");
        WriteFile(Outside() + u"/sub/b.txt"_qs, "outside b");
        WriteFile(Outside() + u"/locked.txt"_qs, "outside locked");
        EXPECT_EQ(FileSetAttr(Outside() + u"/locked.txt"_qs, faReadOnly | faHidden), 0);
        EXPECT_EQ(FileSetAttr(Outside(), faReadOnly), 0);
        OutsideBefore = TreeState(Outside());
    }
    ~TMountedTree() { FileSetAttr(Outside(), 0); }

    QString Outside() const { return FOutside.path(); }
    QString Tree(const QString& Rel = {}) const { return FRoot + u"/tree"_qs + (Rel.isEmpty() ? Rel : u'/' + Rel); }

    // In the child: the tree with its mounts; false when mounting is refused.
    bool Make()
    {
        WriteFile(Tree(u"top.txt"_qs), "top");
        WriteFile(Tree(u"other/y.txt"_qs), "y");
        WriteFile(Tree(u"deep/er/gone.txt"_qs), "gone");
        QDir().mkpath(Tree(u"mnt"_qs));
        QDir().mkpath(Tree(u"deep/er/tmp"_qs));
        if (!BindMount(Outside(), Tree(u"mnt"_qs)) || !MountTmpfs(Tree(u"deep/er/tmp"_qs)))
            return false;
        WriteFile(Tree(u"deep/er/tmp/t.txt"_qs), "in memory");
        EXPECT_EQ(FileSetAttr(Tree(u"deep/er/tmp/t.txt"_qs), faReadOnly), 0);
        TmpfsBefore = TreeState(Tree(u"deep/er/tmp"_qs));
        return true;
    }

    // Both file systems as they were, their roots included, and nothing
    // else left in tree but the folders that lead to them.
    void ExpectOnlyTheMountsLeft() const
    {
        EXPECT_EQ(TreeState(Outside()), OutsideBefore);
        EXPECT_EQ(TreeState(Tree(u"mnt"_qs)), OutsideBefore);
        EXPECT_EQ(TreeState(Tree(u"deep/er/tmp"_qs)), TmpfsBefore);
        QStringList left;
        for (const QString& entry : Snapshot(Tree()).keys())
            if (!entry.startsWith(u"mnt/"_qs) && !entry.startsWith(u"deep/er/tmp/"_qs))
                left << entry;
        EXPECT_EQ(left, (QStringList{u"deep"_qs, u"deep/er"_qs, u"deep/er/tmp"_qs, u"mnt"_qs}));
    }

    QMap<QString, QString> OutsideBefore;
    QMap<QString, QString> TmpfsBefore;

private:
    QString FRoot;
    TTemporaryFolder FOutside;
};
