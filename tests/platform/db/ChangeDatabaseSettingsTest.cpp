/*
 * Tests ChangeDatabaseSettings, which rewrites a closed database file with a new page size, cipher
 * and password. ConversionTest builds a file of 4096-byte pages with the bookmark schema and 60
 * rows, and keeps its bytes and rows. Each test then checks one of two outcomes: the converted
 * file alone in the folder with the same rows, or, after a failure, the old bytes untouched.
 * TStoppingDatabase hooks one conversion stage to throw, exit or pause, which stands for a
 * failure, a crash or a slow run. ConcurrentConversionTest forks two children that wait on each
 * other through TProcessSignal, so the order between them is fixed.
 */
#include "BookmarkStatements.h"
#include "DbTestSupport.h"
#include "support/ChildProcess.h"
#include "platform/db/DbFileLock.h"
#include "platform/db/DbConnection.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace BookmarkStatements;

namespace {

// A database whose conversion stops at one stage, as a failure there would.
class TStoppingDatabase : public TDbDatabase {
public:
    TStoppingDatabase(TDbConversionStage stopAt, std::function<void()> stop)
        : TDbDatabase(nullptr), FStopAt(stopAt), FStop(std::move(stop)) {}

protected:
    // The conversion calls this at each stage. Only the chosen stage runs FStop, which may throw,
    // end the process or block, so the conversion stops exactly there.
    void ConversionCheckpoint(TDbConversionStage Stage) override
    {
        if (Stage == FStopAt)
            FStop();
    }

private:
    TDbConversionStage FStopAt;
    std::function<void()> FStop;
};

const QString NewPassword = u"Novapass4321"_qs;

} // namespace

class ConversionTest : public DbTest {
protected:
    // A file of 4096-byte pages holding the schema and Rows bookmarks, some
    // deleted again so that the numbering is ahead of the row count.
    void SetUp() override
    {
        FFile = Path(u"quillon.abs"_qs);
        auto db = CreateDatabase(FFile, 4096);
        auto q = MakeQuery(*db);
        for (const QStringList& s : {CreateSftp, CreateBookmarks, CreateTLogins})
            Exec(*q, s);
        // Rows + 5 rows are inserted and the last five deleted. IDs 1 to 60 remain while numbering
        // has already given out 65, so the next insert gets 66.
        for (int i = 0; i < Rows + 5; ++i) {
            SetSql(*q, InsertBookmark);
            q->ParamByName(u"FOCUSEDVIEW"_qs)->SetAsInteger(1);
            q->ParamByName(u"TYPEBOOK"_qs)->SetAsInteger(i % 2);
            // BOOK is zero-padded to three digits and carries quotes; i = 7 gives "entry 007
            // 'quoted'", so quoting must survive the copy.
            q->ParamByName(u"BOOK"_qs)->SetAsWideString(QStringLiteral("entry %1 'quoted'").arg(i, 3, 10, QChar(u'0')));
            // PATH is 300 copies of one letter plus "/", the letter cycling a to z; i = 27 gives
            // 300 'b's. The long rows spread the table over many pages.
            q->ParamByName(u"PATH"_qs)->SetAsWideString(QString(300, QChar(u'a' + i % 26)) + u"/"_qs);
            q->ExecSQL();
        }
        Exec(*q, {QStringLiteral("delete from bookmarks where ID > %1").arg(Rows)});
        FRows = Books(*db);
        ASSERT_EQ(FRows.size(), Rows);
        db->Close();
        FBytes = ReadFile(FFile);
        // The file must be whole 4096-byte pages and more than 16 of them, so the conversion has
        // real page content to move.
        ASSERT_EQ(FBytes.size() % 4096, 0);
        ASSERT_GT(FBytes.size(), 16 * 4096);
    }

    QStringList Books(TDbDatabase& db)
    {
        auto q = MakeQuery(db);
        // Each row is flattened to "ID|BOOK|PATH|TYPEBOOK", so one list comparison checks every
        // column and the order by ID.
        return Column(*q, {u"select ID || '|' || BOOK || '|' || PATH || '|' || TYPEBOOK as r from bookmarks order by ID"_qs}, u"r"_qs);
    }

    bool Convert(TDbDatabase& db, QString& log, bool ignoreErrors = false, const QString& newPassword = QString::fromUtf16(Password),
                 int32_t pageSize = 9216)
    {
        // The cipher, 8 pages per extent and 500 connections are fixed; only the password and page
        // size vary between tests.
        return db.ChangeDatabaseSettings(log, ignoreErrors, newPassword, craRijndael_128, pageSize, 8, 500);
    }

    // The old file is there, unchanged and readable, and nothing is left beside it.
    void ExpectOldFileIntact()
    {
        EXPECT_EQ(ReadFile(FFile), FBytes);
        // Listing hidden files as well catches any temporary or journal file that a failed run
        // left behind.
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
        auto db = MakeDatabase(FFile);
        db->Open();
        EXPECT_EQ(db->PageSize(), 4096);
        EXPECT_EQ(Books(*db), FRows);
    }

    static constexpr qsizetype Rows = 60;
    QString FFile;
    QByteArray FBytes;
    QStringList FRows;
};

TEST_F(ConversionTest, A4096PageFileBecomes9216WithItsRowsIntact)
{
    {
        auto db = MakeDatabase(FFile);
        db->Open();
        EXPECT_EQ(db->PageSize(), 4096);
        db->Close();
        QString log;
        EXPECT_TRUE(Convert(*db, log));
        EXPECT_EQ(log, QStringLiteral("Converted \"%1\" to page size 9216, AES-128-CBC").arg(FFile));
        EXPECT_FALSE(db->Connected());
        EXPECT_EQ(db->PageSize(), 9216);
    }
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
    // The logical page size is 9216, but the test expects the file to consist of 8192-byte
    // physical pages.
    EXPECT_EQ(ReadFile(FFile).size() % 8192, 0);
    EXPECT_EQ(TDbConnection::Open(FFile, QString::fromUtf16(Password))->PhysicalPageSize(), 8192);

    auto db = MakeDatabase(FFile);
    db->Open();
    EXPECT_EQ(db->PageSize(), 9216);
    EXPECT_EQ(Books(*db), FRows);

    // The schema came along: numbering goes on after the highest number
    // ever given, and the unique index still refuses a duplicate.
    auto q = MakeQuery(*db);
    Exec(*q, {u"insert into bookmarks (BOOK, PATH) values ('new', '/')"_qs});
    // Numbering resumes after the 65 numbers given before the deletes, so the new row gets Rows +
    // 6 = 66, not 61.
    EXPECT_EQ(Column(*q, {u"select max(ID) as m from bookmarks"_qs}, u"m"_qs), QStringList{QString::number(Rows + 6)});
    // The same BOOK and PATH, with TYPEBOOK at its default, duplicate the row just inserted, so
    // the unique index must refuse it.
    EXPECT_THROW(Exec(*q, {u"insert into bookmarks (BOOK, PATH) values ('new', '/')"_qs}), EDatabaseError);
    // The sftp table exists after conversion but holds no rows.
    EXPECT_EQ(Column(*q, {u"select count(*) as c from sftp"_qs}, u"c"_qs), QStringList{u"0"_qs});
}

TEST_F(ConversionTest, ANewPasswordReplacesTheOldOne)
{
    auto db = MakeDatabase(FFile);
    QString log;
    EXPECT_TRUE(Convert(*db, log, false, NewPassword, 16384));
    // Neither the new password nor the old one may appear in the log.
    EXPECT_FALSE(log.contains(NewPassword));
    EXPECT_FALSE(log.contains(QString::fromUtf16(Password)));
    db->Open();
    EXPECT_EQ(db->PageSize(), 16384);
    EXPECT_EQ(Books(*db), FRows);
    auto old = MakeDatabase(FFile);
    // After the change, opening with the built-in password has to fail.
    EXPECT_THROW(old->Open(), EDatabaseError);
}

TEST_F(ConversionTest, AConversionStoppedBeforeItsEndLeavesTheOldFile)
{
    // The same database object runs both calls at each stage. With ignoreErrors false the
    // exception propagates, and with true the call returns false; either way the log holds only
    // the message and the page size stays 4096.
    for (TDbConversionStage stage : {dcsExported, dcsVerified}) {
        TStoppingDatabase db(stage, [] { throw EDatabaseError(u"stopped"_qs); });
        db.SetDatabaseFileName(FFile);
        db.SetPassword(QString::fromUtf16(Password));
        QString log;
        EXPECT_THROW(Convert(db, log), EDatabaseError);
        EXPECT_EQ(log, u"stopped"_qs);
        ExpectOldFileIntact();

        log.clear();
        EXPECT_FALSE(Convert(db, log, true));
        EXPECT_EQ(log, u"stopped"_qs);
        EXPECT_EQ(db.PageSize(), 4096);
        ExpectOldFileIntact();
    }
}

TEST_F(ConversionTest, ACrashBeforeTheRenameLeavesTheOldFileAndTheLeftoverIsCleanedNextTime)
{
    // The child dies the way a crash would: no unwinding, no clean-up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TStoppingDatabase db(dcsVerified, [] { _exit(7); });
        db.SetDatabaseFileName(FFile);
        db.SetPassword(QString::fromUtf16(Password));
        QString log;
        try {
            Convert(db, log);
        } catch (...) {
        }
        // This line is reached only if the checkpoint never fired; the parent expects 7, so exit
        // code 1 fails the test.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7);
    // The crash left its temporary file (and the lock file, free again).
    const QStringList left = QDir(FDir.path()).entryList({u"quillon.abs-new-*"_qs}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    // The leftover's name must be "quillon.abs-new-" followed by six characters, as the length
    // comparison requires.
    EXPECT_EQ(left[0].size(), QStringLiteral("quillon.abs-new-XXXXXX").size());
    EXPECT_EQ(ReadFile(FFile), FBytes);

    // The next run opens the old file as it was, then converts it.
    {
        auto db = MakeDatabase(FFile);
        db->Open();
        EXPECT_EQ(db->PageSize(), 4096);
        EXPECT_EQ(Books(*db), FRows);
    }
    // A stale journal beside the leftover and a file under the fixed "-new" name are planted; the
    // conversion at 413 must remove them all.
    WriteFile(FDir.filePath(left[0]) + u"-journal"_qs, "stale journal");
    // What an earlier version left under its one temporary name goes too.
    WriteFile(FFile + u"-new"_qs, "stale copy");
    auto db = MakeDatabase(FFile);
    QString log;
    EXPECT_TRUE(Convert(*db, log));
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
    db->Open();
    EXPECT_EQ(db->PageSize(), 9216);
    EXPECT_EQ(Books(*db), FRows);
}

// Two processes: A converts the file and stops after its export, holding
// it there until B has come to wait for the file's lock; then A goes on.
class ConcurrentConversionTest : public ConversionTest {
protected:
    // Starts A; true once A has exported and stands still.
    bool StartPausedConversion()
    {
        // A runs in a child. At dcsExported it reports the pause, then blocks until FGoOn arrives.
        FA = RunInChild([this] {
            TStoppingDatabase db(dcsExported, [this] {
                FAPaused.Send();
                FGoOn.Wait();
            });
            db.SetDatabaseFileName(FFile);
            db.SetPassword(QString::fromUtf16(Password));
            QString log;
            return Convert(db, log) ? 0 : 1;
        });
        // True only if the fork succeeded and A reported its pause.
        return FA > 0 && FAPaused.Wait();
    }

    // Runs Body in B; A goes on once B waits for the lock. Both exit codes.
    std::pair<int, int> WhileAConverts(const std::function<int()>& Body)
    {
        // B's lock wait hook signals FBWaits, so the parent releases A only once B is blocked on
        // the lock. FGoOn is sent even if B never waited, so A still ends and both children are
        // collected.
        const pid_t b = RunInChild([&] {
            SetDbLockWaitHook([this] { FBWaits.Send(); });
            return Body();
        });
        const bool waits = FBWaits.Wait();
        FGoOn.Send();
        EXPECT_TRUE(waits) << "B never had to wait for the lock";
        const int a = WaitForChild(FA);
        return {a, WaitForChild(b)};
    }

    void ExpectConverted(const QStringList& rows)
    {
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
        auto db = MakeDatabase(FFile);
        db->Open();
        EXPECT_EQ(db->PageSize(), 9216);
        EXPECT_EQ(Books(*db), rows);
    }

    pid_t FA = -1;
    TProcessSignal FAPaused, FGoOn, FBWaits;
};

TEST_F(ConcurrentConversionTest, ASecondConversionWaitsForTheFirstAndEveryRowStays)
{
    ASSERT_TRUE(StartPausedConversion());
    const auto [a, b] = WhileAConverts([this] {
        auto db = MakeDatabase(FFile);
        QString log;
        // B converts the file that A has just converted; the result must still be a 9216 file with
        // the same rows.
        return Convert(*db, log) ? 0 : 1;
    });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    ExpectConverted(FRows);
}

TEST_F(ConcurrentConversionTest, ARowAddedDuringAConversionIsKept)
{
    ASSERT_TRUE(StartPausedConversion());
    const auto [a, b] = WhileAConverts([this] {
        auto db = MakeDatabase(FFile);
        auto q = MakeQuery(*db);
        SetSql(*q, InsertBookmark);
        q->ParamByName(u"FOCUSEDVIEW"_qs)->SetAsInteger(1);
        q->ParamByName(u"TYPEBOOK"_qs)->SetAsInteger(1);
        q->ParamByName(u"BOOK"_qs)->SetAsWideString(u"added meanwhile"_qs);
        q->ParamByName(u"PATH"_qs)->SetAsWideString(u"/home/"_qs);
        q->ExecSQL();
        return 0;
    });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // B's insert waits for A to finish, lands in the converted file and takes ID Rows + 6 = 66
    // with TYPEBOOK 1.
    ExpectConverted(FRows + QStringList{QStringLiteral("%1|added meanwhile|/home/|1").arg(Rows + 6)});
}

TEST_F(ConversionTest, BadRequestsAreRefusedBeforeTheFileIsTouched)
{
    struct Case {
        const char16_t* why;
        std::function<void(TDbDatabase&)> setUp;
        QString newPassword;
        int32_t pageSize;
        int32_t extent;
        int32_t connections;
        QString message;
    };
    const QString pw = QString::fromUtf16(Password);
    // Each case breaks exactly one requirement. Examples: 9217 * 8 = 73736 is above 65536 and 1000
    // is below 1024, and a wrong old password shows only when the file is opened.
    const Case cases[] = {
        {u"open", [](TDbDatabase& d) { d.Open(); }, pw, 9216, 8, 500, u"Cannot perform this operation on an open database"_qs},
        {u"no name", [](TDbDatabase& d) { d.SetDatabaseFileName(QString()); }, pw, 9216, 8, 500,
         u"Cannot convert the database: no file name is set"_qs},
        {u"page size", [](TDbDatabase&) {}, pw, 9217 * 8, 8, 500, u"Invalid page size 73736: it must lie between 1024 and 65536"_qs},
        {u"page size", [](TDbDatabase&) {}, pw, 1000, 8, 500, u"Invalid page size 1000: it must lie between 1024 and 65536"_qs},
        {u"extent", [](TDbDatabase&) {}, pw, 9216, 0, 500, u"Pages per extent and connections must be at least 1"_qs},
        {u"connections", [](TDbDatabase&) {}, pw, 9216, 8, -1, u"Pages per extent and connections must be at least 1"_qs},
        {u"new password", [](TDbDatabase&) {}, QString(), 9216, 8, 500, u"A database password is required"_qs},
        {u"old password", [](TDbDatabase& d) { d.SetPassword(u"Wrongpass000"_qs); }, pw, 9216, 8, 500,
         QStringLiteral("Cannot open the database \"%1\": the password is wrong, or the file is not a database of this "
                        "program (file is encrypted or is not a database)").arg(FFile)},
    };
    for (const Case& c : cases) {
        auto db = MakeDatabase(FFile);
        c.setUp(*db);
        // The log starts non-empty: with ignoreErrors false, the message is appended after a
        // newline, not written over it.
        QString log = u"earlier line"_qs;
        try {
            db->ChangeDatabaseSettings(log, false, c.newPassword, craRijndael_128, c.pageSize, c.extent, c.connections);
            ADD_FAILURE() << "accepted: " << QString::fromUtf16(c.why).toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message) << QString::fromUtf16(c.why).toStdString();
        }
        EXPECT_EQ(log, u"earlier line\n"_qs + c.message);
        log.clear();
        EXPECT_FALSE(db->ChangeDatabaseSettings(log, true, c.newPassword, craRijndael_128, c.pageSize, c.extent, c.connections));
        EXPECT_EQ(log, c.message);
        // The database object is destroyed first, so the connection opened by the "open" case is
        // gone before the file is checked.
        db.reset();
        ExpectOldFileIntact();
    }
}

TEST_F(ConversionTest, ALinkedFileIsConvertedInPlaceAndKeepsItsPermissions)
{
    ASSERT_EQ(QDir(FDir.path()).mkdir(u"real"_qs), true);
    const QString real = Path(u"real/quillon.abs"_qs);
    // The file moves into real/, a relative link takes its old name, and the target gets mode
    // 0640.
    ASSERT_EQ(::rename(QFile::encodeName(FFile).constData(), QFile::encodeName(real).constData()), 0);
    ASSERT_EQ(::symlink("real/quillon.abs", QFile::encodeName(FFile).constData()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);

    auto db = MakeDatabase(FFile);
    QString log;
    EXPECT_TRUE(Convert(*db, log));
    // The link stays a link, the target keeps 0640, and real/ holds only the file, so the
    // conversion replaced the target in its own folder.
    EXPECT_TRUE(QFileInfo(FFile).isSymLink());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(Path(u"real"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
    db->Open();
    EXPECT_EQ(db->PageSize(), 9216);
    EXPECT_EQ(Books(*db), FRows);
}
