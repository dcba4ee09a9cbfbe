// Another program saves a file under a name at the very moment a Cut or a
// Delete removes what it checked there: its file stays. What is checked is
// moved aside from the name first, and goes back when it is not what may go;
// when the name was taken again meanwhile, it stays under its temporary
// name and the log says where. Every entry inside and beside the chosen
// tree is compared.

#include "ChosenRowsTest.h"
#include "PasteTest.h"
#include "TreeState.h"
#include "support/DialogAnswers.h"
#include "support/FaultGuard.h"
#include "support/SystemCallStandIn.h"

#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/FilePath.h"

#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Another program's save: a new file renamed over the name.
void SaveAnew(const QString& Path, const QByteArray& Content)
{
    const QString temp = ExtractFilePath(Path) + u"saving"_qs;
    Write(temp, Content);
    ASSERT_EQ(::chmod(temp.toUtf8().constData(), 0644), 0);
    ASSERT_EQ(std::rename(temp.toUtf8().constData(), Path.toUtf8().constData()), 0);
}

// The state of the tree below Root, with the one temporary name a kept
// entry may stay under shown as "<aside>"; empty when more than one.
QMap<QString, QString> StateWithAside(const QString& Root, const QString& Aside)
{
    QMap<QString, QString> out;
    const QMap<QString, QString> state = TreeState(Root);
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        QString key = it.key(), value = it.value();
        if (!Aside.isEmpty() && (key == Aside || key.endsWith(u'/' + Aside))) {
            key.replace(Aside, u"<aside>"_qs);
            value.replace(Aside, u"<aside>"_qs);
        }
        out[key] = value;
    }
    return out;
}

class SaveBeforeRemovalTest : public PasteTest {};
class DeleteSaveBeforeRemovalTest : public TChosenRowsTest {};

} // namespace

TEST_F(SaveBeforeRemovalTest, ACutNeverRemovesWhatAnotherProgramSavesUnderTheSourcesName)
{
    struct Case {
        const char* Entry; // cut: "f", "link", or "tree" whose "sub/f" is the one saved
        bool ChangedAfterCopy; // another program saved it once after its copy
    };
    const Case cases[] = {{"f", false}, {"link", false}, {"tree", false}, {"f", true}, {"link", true}, {"tree", true}};
    for (const Case& c : cases) {
        const QString entry = QString::fromLatin1(c.Entry);
        SCOPED_TRACE(entry.toStdString() + (c.ChangedAfterCopy ? ", changed after its copy" : ""));
        MakeFolder(u"src"_qs);
        MakeFolder(u"dst"_qs);
        Write(PathOf(u"src/beside"_qs), "beside");
        const QString saved = PathOf(entry == u"tree" ? u"src/tree/sub/f"_qs : u"src/"_qs + entry);
        if (entry == u"tree") {
            MakeFolder(u"src/tree/sub"_qs);
            Write(PathOf(u"src/tree/a"_qs), "a");
            Write(PathOf(u"src/tree/sub/b"_qs), "b");
        }
        if (entry == u"link")
            ASSERT_EQ(::symlink("beside", saved.toUtf8().constData()), 0);
        else
            Write(saved, "mine");
        const QMap<QString, QString> before = TreeState(PathOf(u"src"_qs));
        const TFileIdentity original = FileIdentityOf(saved);
        CopyList(u"src"_qs, {entry}, true, u"dst"_qs);

        // Once copied, the entry is saved again (a new file in its place)
        // before the sources go.
        TFaultGuard fault({TFaultPoint::FileSystemSync, PathOf(u"dst/"_qs + entry), 1, 0, [&] {
                               if (c.ChangedAfterCopy)
                                   SaveAnew(saved, "changed");
                           }});
        // The moment the Cut removes the entry it copied, or puts back what
        // it checked, another program saves a file under the entry's name.
        int saves = 0;
        QString aside;
        TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
            const bool removal = (Args.Call == TSystemCall::UnlinkAt && !(Args.Flags & AT_REMOVEDIR)) ||
                                 Args.Call == TSystemCall::Unlink;
            const bool putBack = Args.Call == TSystemCall::RenameAt2 && Args.Path2() == saved;
            if (saves == 0 && ((removal && SameFile(FileIdentityOf(Args.Path()), original)) || putBack)) {
                ++saves;
                if (putBack)
                    aside = ExtractFileName(Args.Path());
                SaveAnew(saved, "theirs");
            }
            return 0;
        });
        {
            TNoDialogGuard guard;
            Paste();
        }

        ASSERT_EQ(saves, 1);
        EXPECT_EQ(ReadAll(saved), QByteArray("theirs"));
        // The copy is what was there when it was made.
        QMap<QString, QString> copied = TreeState(PathOf(u"dst"_qs));
        copied.remove(u"."_qs);
        QMap<QString, QString> expectedCopy;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key() == entry || it.key().startsWith(entry + u'/'))
                expectedCopy[it.key()] = it.value();
        EXPECT_EQ(copied, expectedCopy);
        // The sources: what was copied went, the other program's file stays,
        // and so does the folder it lies in; a source changed after its copy
        // stays aside once its name was taken again.
        const QString savedKey = saved.mid(PathOf(u"src/"_qs).size());
        QMap<QString, QString> expected{{u"."_qs, before[u"."_qs]}, {u"beside"_qs, before[u"beside"_qs]}};
        expected[savedKey] = savedKey + u": theirs mode 644 attr none"_qs;
        QStringList log;
        if (entry == u"tree") {
            expected[u"tree"_qs] = before[u"tree"_qs];
            expected[u"tree/sub"_qs] = before[u"tree/sub"_qs];
        }
        if (c.ChangedAfterCopy) {
            const QString asideKey = ExtractFilePath(savedKey) + u"<aside>"_qs;
            expected[asideKey] = asideKey + u": changed mode 644 attr none"_qs;
            log << saved + u" changed during the copy and was not removed"_qs
                << saved + u" could not be put back under its name: it is kept as "_qs + ExtractFilePath(saved) + aside;
        } else if (entry == u"tree") {
            log << PathOf(u"src/tree/sub"_qs) + u" changed during the copy and was not removed"_qs;
        }
        EXPECT_EQ(StateWithAside(PathOf(u"src"_qs), aside), expected);
        EXPECT_EQ(LogLines(), log);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(QDir(PathOf(u"src"_qs)).removeRecursively());
        ASSERT_TRUE(QDir(PathOf(u"dst"_qs)).removeRecursively());
    }
}

// A chosen folder that is a link by the time Delete reaches it goes as
// itself; a file another program saves under its name the moment it goes
// stays.
TEST_F(DeleteSaveBeforeRemovalTest, AFileSavedInPlaceOfAChosenLinkAsItGoesStays)
{
    MakeFile(u"outside/keep"_qs, 3);
    MakeFile(u"beside"_qs, 2);
    ASSERT_EQ(::symlink(PathOf(u"outside"_qs).toUtf8().constData(), PathOf(u"chosen"_qs).toUtf8().constData()), 0);
    ListDir();
    ASSERT_EQ(Row(u"chosen"_qs)->RecordItemsText(10), u"1"_qs);
    Choose({u"chosen"_qs});
    const QMap<QString, QString> before = TreeState(DirPath());
    auto run = AnswerDialogs({u"Yes"_qs});
    int saves = 0;
    TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
        if (saves == 0 && (Args.Call == TSystemCall::UnlinkAt || Args.Call == TSystemCall::Unlink) &&
            ExtractFileDir(Args.Path()) == DirPath()) {
            ++saves;
            SaveAnew(PathOf(u"chosen"_qs), "theirs");
        }
        return 0;
    });

    Form->AcDeleteExecute(nullptr);

    EXPECT_EQ(run->Answered(), 1);
    ASSERT_EQ(saves, 1);
    QMap<QString, QString> expected = before;
    expected[u"chosen"_qs] = u"chosen: theirs mode 644 attr none"_qs;
    EXPECT_EQ(TreeState(DirPath()), expected);
}
