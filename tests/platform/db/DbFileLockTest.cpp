#include "DbTestSupport.h"
#include "platform/db/DbFileLock.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class DbFileLockTest : public DbTest {
protected:
    void SetUp() override
    {
        FFile = Path(u"quillon.abs"_qs);
        CreateDatabase(FFile, 9216);
        SetDbLockWaitHook([this] { ++FWaits; });
    }
    void TearDown() override { SetDbLockWaitHook({}); }

    QString LockFile() const { return FFile + u"-lock"_qs; }

    // A child that holds the lock in Mode until told to let go.
    pid_t HoldElsewhere(TDbLockMode mode)
    {
        return RunInChild([this, mode] {
            const TDbFileLock lock(FFile, mode);
            FHeld.Send();
            FLetGo.Wait();
            return 0;
        });
    }

    QString FFile;
    int FWaits = 0;
    TProcessSignal FHeld, FLetGo;
};

TEST_F(DbFileLockTest, AWaitForALockHeldElsewhereIsBounded)
{
    struct Case {
        TDbLockMode Held;
        TDbLockMode Wanted;
        bool Waits;
    };
    const Case cases[] = {
        {dlmExclusive, dlmShared, true},
        {dlmExclusive, dlmExclusive, true},
        {dlmShared, dlmExclusive, true},
        {dlmShared, dlmShared, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Held) * 10 + int(c.Wanted));
        FWaits = 0;
        const pid_t child = HoldElsewhere(c.Held);
        ASSERT_TRUE(FHeld.Wait());
        const QString error = errorOf([&] { TDbFileLock lock(FFile, c.Wanted, 200); });
        if (c.Waits) {
            EXPECT_EQ(error, QStringLiteral("Cannot lock the database \"%1\": another program holds it (waited 0.2 s)").arg(FFile));
        } else {
            EXPECT_EQ(error, u"<no error>"_qs);
        }
        EXPECT_EQ(FWaits, c.Waits ? 1 : 0);
        FLetGo.Send();
        EXPECT_EQ(WaitForChild(child), 0);
        // Free again: taken at once, and gone with its last holder.
        EXPECT_NO_THROW(TDbFileLock(FFile, dlmExclusive, 0));
        EXPECT_FALSE(QFileInfo::exists(LockFile()));
    }
}

TEST_F(DbFileLockTest, AnOpenDatabaseHoldsTheLockSharedAndWaitsForAConversionElsewhere)
{
    // Forked first: a child shares the locks its parent holds at the fork.
    const pid_t child = RunInChild([this] {
        FLetGo.Wait();
        // Another process cannot convert it meanwhile.
        const QString error = errorOf([&] { TDbFileLock lock(FFile, dlmExclusive, 100); });
        return error.endsWith(u"another program holds it (waited 0.1 s)"_qs) ? 0 : 1;
    });
    auto db = MakeDatabase(FFile);
    db->Open();
    EXPECT_TRUE(QFileInfo::exists(LockFile()));
    FLetGo.Send();
    EXPECT_EQ(WaitForChild(child), 0);
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(LockFile()));

    const pid_t converter = HoldElsewhere(dlmExclusive);
    ASSERT_TRUE(FHeld.Wait());
    FWaits = 0;
    SetDbLockWaitHook([this] {
        ++FWaits;
        FLetGo.Send();
    });
    db->Open();
    EXPECT_EQ(FWaits, 1);
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(WaitForChild(converter), 0);
}

// Within one process: the exclusive holder may open the database (as a
// start does while it converts), but an exclusive request while the
// database is open here is refused at once, under any of the file's names.
TEST_F(DbFileLockTest, InOneProcessTheLockIsCountedPerFile)
{
    const QString link = Path(u"link.abs"_qs);
    ASSERT_TRUE(QFile::link(FFile, link));
    {
        const TDbFileLock exclusive(FFile, dlmExclusive);
        auto db = MakeDatabase(link);
        db->Open();
        EXPECT_EQ(db->PageSize(), 9216);
        db->Close();
        EXPECT_TRUE(QFileInfo::exists(LockFile()));
    }
    EXPECT_FALSE(QFileInfo::exists(LockFile()));

    auto db = MakeDatabase(link);
    db->Open();
    FWaits = 0;
    EXPECT_EQ(errorOf([&] { TDbFileLock lock(FFile, dlmExclusive); }),
              QStringLiteral("Cannot lock the database \"%1\": this program has it open").arg(FFile));
    EXPECT_EQ(FWaits, 0);
    auto again = MakeDatabase(FFile);
    EXPECT_NO_THROW(again->Open());
    db->Close();
    again->Close();
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"link.abs"_qs, u"quillon.abs"_qs}));
}

// The lock files this program makes stay empty; a file of the user's that
// happens to have the lock's name is used as the lock but never removed.
TEST_F(DbFileLockTest, AFileWithContentUnderTheLocksNameStays)
{
    WriteFile(LockFile(), "the user's notes");
    for (const TDbLockMode mode : {dlmShared, dlmExclusive}) {
        SCOPED_TRACE(int(mode));
        { const TDbFileLock lock(FFile, mode); }
        auto db = MakeDatabase(FFile);
        db->Open();
        db->Close();
        ASSERT_EQ(ReadFile(LockFile()), QByteArray("the user's notes"));
    }
}

} // namespace
