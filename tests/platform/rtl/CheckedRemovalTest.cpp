/*
 * Runs RemoveChecked over a table of cases on a file f. A fault guard may fail the rename that
 * moves f aside, and the callback may let another program save a new f meanwhile. Each case checks
 * the result, the error number, how often the callback ran and what the folder holds, with the
 * random aside name written as "aside".
 */
#include "TempTree.h"
#include "support/FaultGuard.h"

#include "platform/rtl/CheckedRemoval.h"
#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/TFolderHandle.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>

namespace {

// What the folder holds: each name with its content.
QStringList Contents(const TempTree& t)
{
    QStringList out;
    for (const QString& name : QDir(t.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile f(t.Path(name));
        // Each entry reads as name=content, and one that cannot be opened shows "?".
        out << name + u'=' + QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return out;
}

// Another program saves the file anew: a new file renamed over the name.
void SaveAnew(const TempTree& t, const QByteArray& Name, const QByteArray& Content)
{
    t.File("saving", Content);
    // Renaming over the name gives f a new entry, so the name no longer holds the file being
    // checked. ASSERT_EQ here leaves only this helper.
    ASSERT_EQ(std::rename(t.Raw("saving").constData(), t.Raw(Name).constData()), 0);
}

} // namespace

TEST(CheckedRemoval, AnEntryIsCheckedAwayFromItsNameAndWhatAnotherProgramSavesThereStays)
{
    struct Case {
        const char* What;
        bool Goes;
        bool SavedMeanwhile;        // while the entry is checked
        int RenameError;            // moving it aside
        TCheckedRemoval::TResult Result;
        QStringList After;          // "aside" stands for the temporary name
    };
    const Case cases[] = {
        {"goes", true, false, 0, TCheckedRemoval::Removed, {}},
        {"kept", false, false, 0, TCheckedRemoval::Kept, {u"f=mine"_qs}},
        {"goes, saved meanwhile", true, true, 0, TCheckedRemoval::Removed, {u"f=theirs"_qs}},
        {"kept, saved meanwhile", false, true, 0, TCheckedRemoval::Kept, {u"aside=mine"_qs, u"f=theirs"_qs}},
        {"goes, no one-step rename", true, false, EINVAL, TCheckedRemoval::Removed, {}},
        {"kept, no one-step rename", false, false, EINVAL, TCheckedRemoval::Kept, {u"f=mine"_qs}},
        {"read-only file system", true, false, EROFS, TCheckedRemoval::Failed, {u"f=mine"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempTree t;
        t.File("f", "mine");
        const TFileIdentity mine = FileIdentityOf(t.Path(u"f"_qs));
        const TFolderHandle folder = TFolderHandle::Open(t.Root());
        // Cases with a RenameError of 0 expect the rename to go as usual. EINVAL stands for no
        // one-step rename, and EROFS for a rename that cannot be done.
        TFaultGuard fault({TFaultPoint::RenameFlags, t.Path(u"f"_qs), 1, c.RenameError, {}});
        int asked = 0;
        const TCheckedRemoval removal = RemoveChecked(
            folder, "f",
            [&](const struct stat& Entry) {
                ++asked;
                EXPECT_TRUE(SameFile(FileIdentityOf(Entry), mine));
                if (c.SavedMeanwhile)
                    SaveAnew(t, "f", "theirs");
                return c.Goes;
            },
            t.Path(u"f"_qs));

        EXPECT_EQ(removal.Result, c.Result);
        // A failed move never reaches the callback, and every other case asks it exactly once.
        EXPECT_EQ(asked, c.Result == TCheckedRemoval::Failed ? 0 : 1);
        // On failure Error is the rename's errno. Otherwise it is EEXIST when an aside name is
        // reported, as in "kept, saved meanwhile", where mine stays aside because f holds theirs,
        // and 0 when none is.
        EXPECT_EQ(removal.Error, c.Result == TCheckedRemoval::Failed ? c.RenameError : removal.Aside.isEmpty() ? 0 : EEXIST);
        QStringList after = Contents(t);
        if (!removal.Aside.isEmpty())
            after.replaceInStrings(QString::fromUtf8(removal.Aside) + u'=', u"aside="_qs);
        EXPECT_EQ(after, c.After);
        if (!removal.Aside.isEmpty()) {
            // The aside name is a dot name built from the entry's name.
            EXPECT_TRUE(removal.Aside.startsWith(".f.")) << removal.Aside.constData();
        }
    }
}

TEST(CheckedRemoval, ANameThatHoldsNothingIsGoneWithoutAQuestion)
{
    TempTree t;
    const TFolderHandle folder = TFolderHandle::Open(t.Root());
    bool asked = false;
    const TCheckedRemoval removal = RemoveChecked(
        folder, "none", [&](const struct stat&) { return asked = true; }, t.Path(u"none"_qs));
    // A missing name gives Gone, with no entry to hand the callback.
    EXPECT_EQ(removal.Result, TCheckedRemoval::Gone);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Contents(t), QStringList());
}
