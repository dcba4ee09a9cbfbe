// Where a Paste puts what it copies while other programs change the names
// it works on: a folder it made and another program replaced is never
// copied into, what another program saved under a target as the copy took
// its place is never removed, and whatever a link or a file would replace is
// asked about first. The changes come between two system calls of the copy,
// through the system call stand-ins.

#include "PasteTest.h"
#include "TreeState.h"
#include "support/SystemCallStandIn.h"
#include "support/TemporaryFolder.h"

#include "platform/rtl/TDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ReplaceIt = u" already exists.\nDo you want to replace it?"_qs;

using TState = QMap<QString, QString>;

// The state of entry From shown as entry To's: the state's text names the
// entry it describes.
QString Renamed(const TState& State, const QString& From, const QString& To)
{
    return To + State.value(From).mid(From.size());
}

QByteArray Bytes(const QString& Path)
{
    return Path.toUtf8();
}

class PasteTargetsTest : public PasteTest {
protected:
    void TearDown() override
    {
        RemoveTree();
        PasteTest::TearDown();
    }

    void RemoveTree() const
    {
        struct stat st {};
        if (::lstat(Bytes(PathOf(u"t"_qs)).constData(), &st) == 0)
            TDirectory::Delete(PathOf(u"t"_qs), true);
    }

    // Copy or Cut as the user makes it: the rows Names of Folder selected in
    // its listing and the command run; then Target listed for the Paste.
    void CopyRows(const QString& Folder, const QStringList& Names, bool Cut, const QString& Target)
    {
        ListDir(Folder);
        FocusList();
        TTreeListItems* rows = List()->Items();
        for (int32_t i = 0; i < rows->Count(); ++i)
            rows->Items(i)->SetSelected(Names.contains(rows->Items(i)->RecordItemsText(0)));
        {
            TNoDialogGuard guard;
            if (Cut)
                Form->AcCutExecute(nullptr);
            else
                Form->AcCopyExecute(nullptr);
        }
        ASSERT_EQ(qsizetype(Form->FilesForCopy.size()), Names.size());
        ListDir(Target);
    }

    // A fresh folder "t" for one case.
    void FreshTree()
    {
        RemoveTree();
        MakeFolder(u"t/src"_qs);
        MakeFolder(u"t/dst"_qs);
    }
};

} // namespace

TEST_F(PasteTargetsTest, AFolderThePasteMadeAndAnotherProgramReplacedIsNotCopiedInto)
{
    struct Case {
        const char* Name;
        const char* Made; // the folder swapped just before the copy opens it
        bool ForLink;     // swapped for a link to the outside folder, else for another folder
        bool Cut;
    };
    const Case cases[] = {
        {"top folder for a link, copied", "album", true, false},
        {"top folder for a link, cut", "album", true, true},
        {"top folder for another folder, cut", "album", false, true},
        {"sub-folder for a link, cut", "album/sub", true, true},
        {"sub-folder for another folder, copied", "album/sub", false, false},
    };
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    Write(outside.filePath(u"cover.jpg"_qs), "the outside cover");
    ASSERT_EQ(::chmod(Bytes(outside.filePath(u"cover.jpg"_qs)).constData(), 0600), 0);
    ASSERT_EQ(::chmod(Bytes(outside.path()).constData(), 0700), 0);
    const TState outsideBefore = TreeState(outside.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshTree();
        MakeFolder(u"t/src/album/sub"_qs);
        Write(PathOf(u"t/src/album/cover.jpg"_qs), "the album's cover");
        Write(PathOf(u"t/src/album/new.jpg"_qs), "new");
        Write(PathOf(u"t/src/album/sub/deep.jpg"_qs), "deep");
        ASSERT_EQ(::chmod(Bytes(PathOf(u"t/src/album"_qs)).constData(), 0755), 0);
        ASSERT_EQ(::chmod(Bytes(PathOf(u"t/src/album/sub"_qs)).constData(), 0750), 0);
        MakeFolder(u"t/other"_qs);
        Write(PathOf(u"t/other/theirs"_qs), "theirs");
        ASSERT_EQ(::chmod(Bytes(PathOf(u"t/other"_qs)).constData(), 0750), 0);
        const TState before = TreeState(PathOf(u"t"_qs));
        CopyRows(u"t/src"_qs, {u"album"_qs}, c.Cut, u"t/dst"_qs);

        // Another program moves the new folder away and puts a link or a
        // folder of its own in its place, just before the copy opens it.
        const QString made = PathOf(u"t/dst/"_qs + QString::fromLatin1(c.Made));
        TState swapped;
        int swaps = 0;
        TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
            if ((Args.Call != TSystemCall::Open && Args.Call != TSystemCall::OpenAt) || Args.Path() != made ||
                swaps++ != 0)
                return 0;
            EXPECT_EQ(::rename(Bytes(made).constData(), Bytes(PathOf(u"t/dst/away"_qs)).constData()), 0);
            if (c.ForLink)
                EXPECT_EQ(::symlink(Bytes(outside.path()).constData(), Bytes(made).constData()), 0);
            else
                EXPECT_EQ(::rename(Bytes(PathOf(u"t/other"_qs)).constData(), Bytes(made).constData()), 0);
            swapped = TreeState(PathOf(u"t"_qs));
            return 0;
        });
        auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
        Paste();

        ASSERT_GT(swaps, 0);
        const QString err = made + u" changed during the copy and was not copied into"_qs;
        EXPECT_EQ(LogLines(), QStringList{err});
        ASSERT_EQ(run->Answered(), 2);
        EXPECT_EQ(run->Answers[0]->Text, err + u"\nCONTINUE?"_qs);
        EXPECT_EQ(run->Answers[1]->Text, u"Can not copy: "_qs + PathOf(u"t/src/album"_qs) + u"\nCONTINUE?"_qs);
        // Nothing went into what took the folder's place, nothing outside
        // changed, and the cut source stays whole. Only the files beside a
        // sub-folder were copied, into the top folder the copy made.
        EXPECT_EQ(TreeState(outside.path()), outsideBefore);
        TState expected = swapped;
        if (QByteArray(c.Made) == "album/sub") {
            for (const QString& name : {u"album"_qs, u"album/cover.jpg"_qs, u"album/new.jpg"_qs})
                expected[u"dst/"_qs + name] = Renamed(before, u"src/"_qs + name, u"dst/"_qs + name);
        }
        EXPECT_EQ(TreeState(PathOf(u"t"_qs)), expected);
        if (HasFailure())
            return;
    }
}

TEST_F(PasteTargetsTest, WhatAnotherProgramSavedAsTheCopyTookTheTargetsPlaceIsKeptWhenItCannotGoBack)
{
    struct Case {
        const char* Name;
        bool Link; // a link, else a file
        bool Cut;
    };
    const Case cases[] = {{"file copied", false, false}, {"file cut", false, true}, {"link cut", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshTree();
        const QString source = PathOf(u"t/src/a"_qs), target = PathOf(u"t/dst/a"_qs);
        if (c.Link) {
            ASSERT_EQ(::symlink("data", Bytes(source).constData()), 0);
        } else {
            Write(source, Content(3 * 61440, 'p'));
        }
        Write(target, "the old a");
        const TState before = TreeState(PathOf(u"t"_qs));
        CopyRows(u"t/src"_qs, {u"a"_qs}, c.Cut, u"t/dst"_qs);
        // The copy takes the target's place in one swap; just before it,
        // another program saves the target anew, so the swap brings back a
        // file the user never agreed to replace, and the swap back fails (a
        // failing or network file system).
        int swaps = 0;
        TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
            if (Args.Call != TSystemCall::RenameAt2 || !(Args.Flags & RENAME_EXCHANGE) || Args.Path2() != target)
                return 0;
            if (++swaps > 1)
                return EIO;
            Write(PathOf(u"t/dst/saving"_qs), "the other program's a");
            EXPECT_EQ(::chmod(Bytes(PathOf(u"t/dst/saving"_qs)).constData(), 0640), 0);
            EXPECT_EQ(::rename(Bytes(PathOf(u"t/dst/saving"_qs)).constData(), Bytes(target).constData()), 0);
            return 0;
        });
        auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
        Paste();

        EXPECT_EQ(swaps, 2);
        const QStringList hidden = HiddenNames(u"t/dst"_qs);
        ASSERT_EQ(hidden.size(), 1);
        const QString kept = PathOf(u"t/dst/"_qs + hidden[0]);
        const QString err = u"\""_qs + target +
                            u"\" holds the copy now: what another program put there during the copy could not be put "
                            u"back and is kept as \""_qs +
                            kept + u"\". Input/output error"_qs;
        ASSERT_EQ(run->Answered(), 2);
        EXPECT_EQ(run->Answers[0]->Text, target + ReplaceIt);
        EXPECT_EQ(run->Answers[1]->Text, err + u"\nCONTINUE?"_qs);
        EXPECT_EQ(LogLines(), QStringList{err});
        // The pasted bytes under the target's name, the other program's file
        // beside it, and the cut source where it was.
        TState expected = before;
        expected[u"dst/a"_qs] = Renamed(before, u"src/a"_qs, u"dst/a"_qs);
        expected[u"dst/"_qs + hidden[0]] = u"dst/"_qs + hidden[0] + u": the other program's a mode 640 attr none"_qs;
        EXPECT_EQ(TreeState(PathOf(u"t"_qs)), expected);
        if (HasFailure())
            return;
    }
}

TEST_F(PasteTargetsTest, ALinkOrAFilePastedOntoALinkIsAskedAboutAndNeverReplacesAFolder)
{
    struct Case {
        const char* Name;
        const char* Source; // "link to folder", "link to file" or "file"
        bool Cut;
        const char* There; // "link to file", "dangling link", "link to folder" or "folder"
        const char* Answer;
        bool Replaced;
    };
    const Case cases[] = {
        {"link to a folder copied onto a link to a file, No", "link to folder", false, "link to file", "No", false},
        {"link to a folder copied onto a link to a file, Yes", "link to folder", false, "link to file", "Yes", true},
        {"link to a folder cut onto a dangling link, No", "link to folder", true, "dangling link", "No", false},
        {"link to a folder cut onto a dangling link, Yes", "link to folder", true, "dangling link", "Yes", true},
        {"link to a file cut onto a link to a folder, No", "link to file", true, "link to folder", "No", false},
        {"link to a file cut onto a link to a folder, Yes", "link to file", true, "link to folder", "Yes", true},
        {"file copied onto a dangling link, No", "file", false, "dangling link", "No", false},
        {"file cut onto a dangling link, Yes", "file", true, "dangling link", "Yes", true},
        // Not asked: a folder is never replaced by a link.
        {"link to a folder copied onto a folder", "link to folder", false, "folder", "Yes", false},
        {"link to a file cut onto a folder", "link to file", true, "folder", "Yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshTree();
        Write(PathOf(u"t/data"_qs), "data");
        MakeFolder(u"t/folder"_qs);
        Write(PathOf(u"t/folder/inner"_qs), "inner");
        Write(PathOf(u"t/other"_qs), "other");
        MakeFolder(u"t/elsewhere"_qs);
        Write(PathOf(u"t/elsewhere/x"_qs), "x");
        const QString source = PathOf(u"t/src/item"_qs), target = PathOf(u"t/dst/item"_qs);
        const QByteArray kind = c.Source, there = c.There;
        if (kind == "file") {
            Write(source, "pasted");
            ASSERT_EQ(::chmod(Bytes(source).constData(), 0640), 0);
        } else {
            ASSERT_EQ(::symlink(kind == "link to folder" ? "../folder" : "../data", Bytes(source).constData()), 0);
        }
        if (there == "folder") {
            MakeFolder(u"t/dst/item"_qs);
            Write(PathOf(u"t/dst/item/in"_qs), "in");
        } else {
            const char* text = there == "link to file" ? "../other" : there == "dangling link" ? "../gone" : "../elsewhere";
            ASSERT_EQ(::symlink(text, Bytes(target).constData()), 0);
        }
        const TState before = TreeState(PathOf(u"t"_qs));
        CopyRows(u"t/src"_qs, {u"item"_qs}, c.Cut, u"t/dst"_qs);
        auto run = AnswerDialogs({QString::fromLatin1(c.Answer)});
        Paste();

        ASSERT_EQ(run->Answered(), 1);
        if (there == "folder") {
            const QString err = u"Cannot copy link \""_qs + source + u"\" to \""_qs + target + u"\". Is a directory"_qs;
            EXPECT_EQ(run->Answers[0]->Text, err + u"\nCONTINUE?"_qs);
            EXPECT_EQ(LogLines(), QStringList{err});
        } else {
            EXPECT_EQ(run->Answers[0]->Text, target + ReplaceIt);
            EXPECT_EQ(LogLines(), QStringList());
        }
        EXPECT_EQ(HiddenNames(u"t/dst"_qs), QStringList());
        TState expected = before;
        if (c.Replaced) {
            expected[u"dst/item"_qs] = Renamed(before, u"src/item"_qs, u"dst/item"_qs);
            if (c.Cut)
                expected.remove(u"src/item"_qs);
        }
        EXPECT_EQ(TreeState(PathOf(u"t"_qs)), expected);
        if (HasFailure())
            return;
    }
}

TEST_F(PasteTargetsTest, ALinkOfAFolderPastedIntoItsNamesakeReplacesWhatAFileOfItWouldAndNoFolder)
{
    struct Case {
        const char* There; // what the link's name holds in the folder pasted into
        bool Replaced;
    };
    const Case cases[] = {{"file", true}, {"link", true}, {"dangling link", true}, {"folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.There);
        FreshTree();
        Write(PathOf(u"t/data"_qs), "data");
        MakeFolder(u"t/src/tree"_qs);
        Write(PathOf(u"t/src/tree/file"_qs), "pasted");
        ASSERT_EQ(::symlink("../../data", Bytes(PathOf(u"t/src/tree/inner"_qs)).constData()), 0);
        MakeFolder(u"t/dst/tree"_qs);
        const QString inner = PathOf(u"t/dst/tree/inner"_qs);
        const QByteArray there = c.There;
        if (there == "file") {
            Write(inner, "the old inner");
        } else if (there == "folder") {
            MakeFolder(u"t/dst/tree/inner"_qs);
            Write(inner + u"/in"_qs, "in");
        } else {
            ASSERT_EQ(::symlink(there == "link" ? "../../data" : "gone", Bytes(inner).constData()), 0);
        }
        const TState before = TreeState(PathOf(u"t"_qs));
        CopyRows(u"t/src"_qs, {u"tree"_qs}, true, u"t/dst"_qs);
        // Yes to the folder's question; with a folder in the link's place,
        // Yes to go on and to the folder's continue question.
        const QStringList answers =
            c.Replaced ? QStringList{u"Yes"_qs} : QStringList{u"Yes"_qs, u"Yes"_qs, u"Yes"_qs};
        auto run = AnswerDialogs(answers);
        Paste();

        ASSERT_EQ(run->Answered(), answers.size());
        EXPECT_EQ(run->Answers[0]->Text, PathOf(u"t/dst/tree"_qs) + ReplaceIt);
        TState expected = before;
        expected[u"dst/tree/file"_qs] = Renamed(before, u"src/tree/file"_qs, u"dst/tree/file"_qs);
        if (c.Replaced) {
            EXPECT_EQ(LogLines(), QStringList());
            expected[u"dst/tree/inner"_qs] = Renamed(before, u"src/tree/inner"_qs, u"dst/tree/inner"_qs);
            // The cut folder went whole.
            for (const QString& name : {u"src/tree"_qs, u"src/tree/file"_qs, u"src/tree/inner"_qs})
                expected.remove(name);
        } else {
            const QString err = u"Cannot copy link \""_qs + PathOf(u"t/src/tree/inner"_qs) + u"\" to \""_qs + inner +
                                u"\". Is a directory"_qs;
            EXPECT_EQ(LogLines(), QStringList{err});
            EXPECT_EQ(run->Answers[1]->Text, err + u"\nCONTINUE?"_qs);
            EXPECT_EQ(run->Answers[2]->Text, u"Can not copy: "_qs + PathOf(u"t/src/tree"_qs) + u"\nCONTINUE?"_qs);
            // The cut folder stays whole: its link was not copied.
        }
        EXPECT_EQ(HiddenNames(u"t/dst/tree"_qs), QStringList());
        EXPECT_EQ(TreeState(PathOf(u"t"_qs)), expected);
        if (HasFailure())
            return;
    }
}
