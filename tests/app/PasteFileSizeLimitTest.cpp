// A copy that the system itself refuses to finish: a file size limit makes
// the kernel's copy and then the plain write fail with "File too large", as
// a full disk or a quota would, without privileges or injected faults.

#include "PasteTest.h"

#include <csignal>
#include <sys/resource.h>

namespace {

// While it lives, no file of this process grows beyond Bytes: the writes
// fail with EFBIG instead of the process being ended by SIGXFSZ. The limit
// and the signal's handling are as before once it goes.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        FHaveOld = getrlimit(RLIMIT_FSIZE, &FOld) == 0;
        FOldAction = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Bytes, FOld.rlim_max};
        FSet = FHaveOld && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        if (FHaveOld)
            setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldAction);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool IsSet() const { return FSet; }

private:
    rlimit FOld{};
    bool FHaveOld = false;
    bool FSet = false;
    void (*FOldAction)(int) = SIG_DFL;
};

} // namespace

TEST_F(PasteTest, AFileTooLargeForTheSystemLeavesTheOldTargetAndTheCutSource)
{
    const QByteArray data = Content(5 * 61440, 'l');
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    Write(PathOf(u"src/a"_qs), data);
    Write(PathOf(u"dst/a"_qs), "the old a");
    CopyList(u"src"_qs, {u"a"_qs}, true, u"dst"_qs);
    const QString error = u"Stream write error. File too large"_qs;
    {
        // Within the second block.
        TFileSizeLimit limit(100000);
        ASSERT_TRUE(limit.IsSet());
        auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
        Paste();
        ASSERT_EQ(run->Answered(), 2);
        EXPECT_EQ(run->Answers[1]->Text, error + u"\nCONTINUE?"_qs);
    }
    EXPECT_EQ(LogLines(), QStringList{error});
    EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), QByteArray("the old a"));
    EXPECT_EQ(HiddenNames(u"dst"_qs), QStringList());
    EXPECT_EQ(ReadAll(PathOf(u"src/a"_qs)), data);
    EXPECT_TRUE(Form->FilesForCopy.empty());
}
