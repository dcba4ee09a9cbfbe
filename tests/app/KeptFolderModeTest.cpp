// A folder that a removal empties but keeps (an entry in it changed during
// a Cut's copy, or could not be read) is left with the mode it had: the
// removal lends its owner the right to remove entries only while it works
// in it. Every entry inside and beside the chosen tree is compared.

#include "ChosenRowsTest.h"
#include "PasteTest.h"
#include "TreeState.h"
#include "support/DialogAnswers.h"
#include "support/FaultGuard.h"
#include "support/OrdinaryUser.h"
#include "support/SystemCallStandIn.h"

#include <cerrno>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void ChangeMode(const QString& Path, mode_t Mode)
{
    ASSERT_EQ(::chmod(Path.toUtf8().constData(), Mode), 0) << Path.toStdString();
}

// The folders' modes of one case: the chosen tree's and its sub-folder's,
// and whether the tree's own mode can be read through its handle.
struct TFolderModes {
    mode_t Tree;
    mode_t Sub;
    bool TreeModeUnreadable = false;
};

const TFolderModes Modes[] = {{0555, 0555}, {0500, 0700}, {0755, 0500}, {0511, 0755}};

std::string Describe(const TFolderModes& Modes)
{
    return "tree " + QString::number(Modes.Tree, 8).toStdString() + ", sub " + QString::number(Modes.Sub, 8).toStdString() +
           (Modes.TreeModeUnreadable ? ", tree's mode unreadable" : "");
}

// Removes everything below Root, its folders made writable first whoever
// runs the test, for the next case.
void Clear(const QString& Root)
{
    QDirIterator it(Root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(it.next().toUtf8().constData(), 0755);
    for (const QString& name : QDir(Root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QDir(Root + u'/' + name).removeRecursively()) << name.toStdString();
}

class CutKeptFolderModeTest : public PasteTest {};
class DeleteKeptFolderModeTest : public TChosenRowsTest {};

} // namespace

TEST_F(CutKeptFolderModeTest, AFolderACutKeepsForAFileChangedDuringTheCopyKeepsItsMode)
{
    for (const TFolderModes& modes : Modes) {
        SCOPED_TRACE(Describe(modes));
        Write(MakeFolder(u"src/tree/sub"_qs) + u"/changed"_qs, "old");
        Write(PathOf(u"src/tree/sub/moved"_qs), "moved");
        Write(PathOf(u"src/tree/moved"_qs), "moved too");
        Write(MakeFolder(u"src/beside"_qs) + u"/b"_qs, "beside");
        MakeFolder(u"dst"_qs);
        ChangeMode(PathOf(u"src/tree/sub"_qs), modes.Sub);
        ChangeMode(PathOf(u"src/tree"_qs), modes.Tree);
        const QMap<QString, QString> before = TreeState(PathOf(u"src"_qs));
        CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
        // Another program saves the file again once it was copied, before
        // the sources go.
        TFaultGuard fault({TFaultPoint::FileSystemSync, PathOf(u"dst/tree"_qs), 1, 0, [&] {
                               QFile f(PathOf(u"src/tree/sub/changed"_qs));
                               ASSERT_TRUE(f.open(QIODevice::Append));
                               f.write(", saved again");
                           }});
        {
            TNoDialogGuard guard;
            Paste();
        }

        EXPECT_EQ(LogLines(), QStringList{PathOf(u"src/tree/sub/changed"_qs) + u" changed during the copy and was not removed"_qs});
        QMap<QString, QString> expected = before;
        expected.remove(u"tree/moved"_qs);
        expected.remove(u"tree/sub/moved"_qs);
        expected[u"tree/sub/changed"_qs].replace(u": old mode"_qs, u": old, saved again mode"_qs);
        EXPECT_EQ(TreeState(PathOf(u"src"_qs)), expected);
        // The copy is whole, with the modes of the sources.
        QMap<QString, QString> copied = TreeState(PathOf(u"dst/tree"_qs));
        copied.remove(u"."_qs);
        for (auto it = copied.cbegin(); it != copied.cend(); ++it)
            EXPECT_EQ(it.value(), before.value(u"tree/"_qs + it.key()).mid(5)) << it.key().toStdString();
        EXPECT_EQ(copied.keys(), (QStringList{u"moved"_qs, u"sub"_qs, u"sub/changed"_qs, u"sub/moved"_qs}));
        Clear(DirPath());
        ASSERT_FALSE(HasFailure());
    }
    if (!HasFailure())
        RerunAsOrdinaryUser();
}

TEST_F(DeleteKeptFolderModeTest, AFolderDeleteKeepsForAnUnreadableSubFolderKeepsItsMode)
{
    std::vector<TFolderModes> cases(std::begin(Modes), std::end(Modes));
    cases.push_back({0555, 0555, true});
    for (const TFolderModes& modes : cases) {
        SCOPED_TRACE(Describe(modes));
        MakeFile(u"tree/sub/stays"_qs, 4);
        MakeFile(u"tree/goes"_qs, 5);
        MakeFile(u"tree/gone/too"_qs, 6);
        MakeFile(u"beside/b"_qs, 7);
        ChangeMode(PathOf(u"tree/sub"_qs), modes.Sub);
        ChangeMode(PathOf(u"tree"_qs), modes.Tree);
        const QMap<QString, QString> before = TreeState(DirPath());
        ListDir();
        Choose({u"tree"_qs});
        auto run = AnswerDialogs({u"Yes"_qs});
        // As a folder that may be searched but not read, also for the
        // superuser.
        TFaultGuard fault({TFaultPoint::FolderRead, PathOf(u"tree/sub"_qs), 1, EACCES, {}});
        {
            const QString tree = PathOf(u"tree"_qs);
            TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
                return modes.TreeModeUnreadable && Args.Call == TSystemCall::Fstat && Args.Path() == tree ? EIO : 0;
            });
            Form->AcDeleteExecute(nullptr);
        }

        EXPECT_EQ(run->Answered(), 1);
        QMap<QString, QString> expected = before;
        // A tree whose mode could not be read lends no permission: only
        // the superuser takes its entries.
        if (modes.TreeModeUnreadable && PermissionsBind()) {
            expected.remove(u"tree/gone/too"_qs);
        } else {
            for (const QString& gone : {u"tree/goes"_qs, u"tree/gone"_qs, u"tree/gone/too"_qs})
                expected.remove(gone);
        }
        EXPECT_EQ(TreeState(DirPath()), expected);
        Clear(DirPath());
        ASSERT_FALSE(HasFailure());
    }
    if (!HasFailure())
        RerunAsOrdinaryUser();
}
