// The result window's Delete reaches a row's entry only through the folders
// Search walked: a folder on the way that another program swaps for a link
// (or takes away) after the user chose the rows leads nowhere, and the rows
// stay in the list.

#include "SearchTest.h"
#include "TreeState.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/wcl/NextWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/TemporaryFolder.h"

#include <cerrno>

namespace {

void Write(const QString& Path, const QByteArray& Content)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Content), Content.size());
}

class ResultDeleteBeneathTest : public SearchTest {
protected:
    void TearDown() override
    {
        SetFaultHook(nullptr);
        SearchTest::TearDown();
    }
};

TEST_F(ResultDeleteBeneathTest, AFolderOnTheRowsWaySwappedForALinkOrGoneLeadsNowhere)
{
    TTemporaryFolder outside;
    ASSERT_TRUE(outside.isValid());
    // What the link leads to has entries of the rows' names.
    Write(outside.path() + u"/a.txt"_qs, "outside a");
    Write(outside.path() + u"/adir/f1"_qs, "outside f1");
    Write(outside.path() + u"/adir/f2"_qs, "outside f2");
    ASSERT_EQ(FileSetAttr(outside.path() + u"/adir/f2"_qs, faReadOnly), 0);
    const auto outsideBefore = TreeState(outside.path());

    const struct {
        const char* Name;
        bool Link;    // the folder is swapped for a link, else taken away
        bool OneCall; // the system opens a path beneath a folder in one call
    } cases[] = {{"link", true, true}, {"link, step by step", true, false}, {"gone", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetFaultHook([&c](TFaultPoint Point, const QString&) {
            return Point == TFaultPoint::OpenBeneath && !c.OneCall ? ENOSYS : 0;
        });
        const QString searched = QString::fromLatin1(c.Name).replace(u' ', u'-').remove(u',');
        Write(PathOf(searched + u"/sub/a.txt"_qs), "a");
        Write(PathOf(searched + u"/sub/adir/f1"_qs), "f1");
        Write(PathOf(searched + u"/a-top.txt"_qs), "top");
        ListDir(searched);
        FocusList();
        const TSearchSeen seen = Search(u"a*"_qs, true);
        ASSERT_EQ(seen.Rows, (QStringList{"adir in /" + searched + "/sub/ (1)", "a-top.txt in /" + searched + "/ (0)",
                                          "a.txt in /" + searched + "/sub/ (0)"}));
        const auto movedBefore = TreeState(PathOf(searched + u"/sub"_qs));

        ShowAndActivate(FrmResult);
        FrmResult->AcSelectAllExecute(nullptr);
        // Between the user's choice and the removal: the first question is
        // on the screen when the folder is swapped.
        const QString sub = PathOf(searched + u"/sub"_qs);
        auto answered = OnNextDialog([&](QWidget* Dialog) {
            EXPECT_TRUE(QDir().rename(sub, sub + u".moved"_qs));
            if (c.Link) {
                EXPECT_TRUE(QFile::link(outside.path(), sub));
            }
            for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
                if (button->text().remove(u'&') == u"Yes to All"_qs)
                    button->click();
            }
        });
        KeyClick(FrmResult->TreeListViewResult, Qt::Key_Delete);
        FrmResult->Hide();

        EXPECT_TRUE(*answered);
        EXPECT_EQ(TreeState(outside.path()), outsideBefore);
        EXPECT_EQ(TreeState(sub + u".moved"_qs), movedBefore);
        EXPECT_EQ(QFileInfo(sub).isSymLink(), c.Link);
        // The row on an unchanged way went; the two that lead nowhere stay.
        EXPECT_FALSE(QFileInfo::exists(PathOf(searched + u"/a-top.txt"_qs)));
        EXPECT_EQ(Names(), (QStringList{u"adir"_qs, u"a.txt"_qs}));
        SetFaultHook(nullptr);
        if (HasFailure())
            return;
    }
}

} // namespace
