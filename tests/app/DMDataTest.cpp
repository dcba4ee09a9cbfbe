/*
 * Tests how the data module prepares its bookmark database file beside the executable. It creates
 * the file when it is missing. It converts older files to the current page size while keeping
 * their rows, and adds missing tables and columns. It refuses files that are no database. Each
 * test points the module's MYAPPPATH at a fresh temporary folder, calls CreateDataBase or
 * ReopenDatabase, and then checks the file through separate inspector components that open it
 * under names of their own. Two tests run starts in child processes to check concurrent conversion
 * and how often the key is derived; the last test checks which executable names turn the bookmark
 * database off.
 */
#include "app/UDmData.h"

#include "platform/db/DatabasePassword.h"
#include "platform/db/DbFileLock.h"
#include "platform/db/DbKey.h"
#include "platform/db/TDbDatabase.h"
#include "platform/db/TDbQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "support/ChildProcess.h"
#include "support/PrintQString.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/ParamStr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

// A data module whose executable folder is a temporary folder, and a second
// database component that inspects the file behind its back.
class DMDataTest : public ::testing::Test {
protected:
    // AfterConstruction records the executable's folder in MYAPPPATH, so the override must come
    // after it. The trailing delimiter is kept because the tests expect the file at MYAPPPATH
    // followed by quillon.abs.
    void SetUp() override
    {
        // A folder that could not be made stops the test before any file is touched.
        ASSERT_TRUE(FDir.isValid());
        FModule = std::make_unique<TDMData>(nullptr);
        FModule->AfterConstruction();
        FModule->MYAPPPATH = IncludeTrailingPathDelimiter(FDir.path());
    }

    // The path every test expects the module to create, convert or open.
    QString File() const { return FDir.filePath(QStringLiteral("quillon.abs")); }

    // A closed database component on the file under the given password.
    std::unique_ptr<TDbDatabase> Inspector(const QString& password = DatabasePassword())
    {
        auto db = std::make_unique<TDbDatabase>(nullptr);
        // The counter gives each inspector a distinct name (inspector1, inspector2, …), since a
        // database name is held by one component at a time and queries find their database by that
        // name.
        db->SetDatabaseName(QStringLiteral("inspector%1").arg(++FInspectors));
        db->SetDatabaseFileName(File());
        db->SetPassword(password);
        return db;
    }

    std::unique_ptr<TDbQuery> QueryOn(const TDbDatabase& db)
    {
        auto q = std::make_unique<TDbQuery>(nullptr);
        // The query is tied to the database by name, not by pointer, so the inspector must still
        // exist while the query runs.
        q->SetDatabaseName(db.DatabaseName());
        return q;
    }

    // Opens a fresh inspector under the right password and reads the page size stored in the file.
    int32_t PageSize()
    {
        auto db = Inspector();
        db->Open();
        return db->PageSize();
    }

    // Every value of the select's first column, in order.
    QStringList Rows(const QString& select)
    {
        // The select must name its single result column r, as Schema and Bookmarks do; the query
        // opens through the inspector's name without the inspector being opened first.
        auto db = Inspector();
        auto q = QueryOn(*db);
        SetQuerySql(q.get(), {select});
        q->Open();
        QStringList rows;
        for (; !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("r"))->AsString();
        return rows;
    }

    // One string per table or index, ordered by name, so two snapshots are equal only when nothing
    // was added, dropped or redefined.
    QStringList Schema() { return Rows(QStringLiteral("select type || ' ' || name || ' ' || sql as r from sqlite_master order by name")); }

    // The columns of a table, as a select over it finds them.
    bool HasColumn(const QString& table, const QString& column)
    {
        // Checks the fields of the result set rather than its rows, so it answers correctly for an
        // empty table too.
        auto db = Inspector();
        auto q = QueryOn(*db);
        SetQuerySql(q.get(), {QStringLiteral("select * from ") + table});
        q->Open();
        return q->FindField(column) != nullptr;
    }

    // An older file: page size 4096, sftp without Remark, two bookmarks and an sftp row.
    void MakeOldFile(int32_t pageSize, bool withRemark)
    {
        // The page size is a parameter, so the same builder serves both the conversion tests
        // (4096) and the leave-alone tests (9216, 16384). Without withRemark, sftp lacks the
        // Remark column; its one row takes the PORT default 22.
        auto db = Inspector();
        db->SetPageSize(pageSize);
        db->CreateDatabase();
        auto q = QueryOn(*db);
        for (const QString& sql : {
                 QStringLiteral("create table sftp (HOST CHAR(1024) NOT NULL, PORT INTEGER NOT NULL DEFAULT 22, "
                                "USERNAME CHAR(254) NOT NULL, PASS CHAR(254)%1, PRIMARY KEY INDHOST (HOST,PORT,USERNAME))")
                     .arg(withRemark ? QStringLiteral(", Remark WIDESTRING(1024)") : QString()),
                 QStringLiteral("insert into sftp (HOST, USERNAME) values ('example.org', 'anna')"),
                 QStringLiteral("CREATE TABLE bookmarks (ID AUTOINCINTEGER NOT NULL, FOCUSEDVIEW SMALLINT NOT NULL DEFAULT 1, "
                                "TYPEBOOK SMALLINT NOT NULL DEFAULT 1, BOOK WIDESTRING(255) NOT NULL, "
                                "PATH WIDESTRING(4096) NOT NULL, PRIMARY KEY Ind_IDID (ID), "
                                "UNIQUE INDEX Ind_BOOKMARKS (TYPEBOOK,BOOK,PATH NOCASE))"),
                 QStringLiteral("insert into bookmarks (TYPEBOOK, BOOK, PATH) values (1, 'Docs', '/home/anna/')"),
                 QStringLiteral("insert into bookmarks (TYPEBOOK, BOOK, PATH) values (0, 'notes.txt', '/home/anna/Docs/')"),
             }) {
            SetQuerySql(q.get(), {sql});
            q->ExecSQL();
        }
        // Remark can only be filled when the column was created;
        // APresentRemarkColumnKeepsItsValues reads this 'kept' back after a start.
        if (withRemark) {
            SetQuerySql(q.get(), {QStringLiteral("update sftp set Remark = 'kept'")});
            q->ExecSQL();
        }
    }

    QStringList Bookmarks()
    {
        // Each row is flattened as ID|FOCUSEDVIEW|TYPEBOOK|BOOK|PATH, for example the first insert
        // reads ID|1|1|Docs|/home/anna/ with FOCUSEDVIEW from its default. Ordering by ID makes
        // renumbered or reordered rows show up as a difference.
        return Rows(QStringLiteral("select ID || '|' || FOCUSEDVIEW || '|' || TYPEBOOK || '|' || BOOK || '|' || PATH as r "
                                   "from bookmarks order by ID"));
    }

    TTemporaryFolder FDir;
    std::unique_ptr<TDMData> FModule;
    // Never reset within a test, so every inspector name in a test is unique.
    int FInspectors = 0;
};

} // namespace

TEST_F(DMDataTest, CreateHandlerRecordsTheExecutablesFolder)
{
    // The fixture's module already holds the name quillon, so it is released before a second
    // module is built.
    FModule.reset(); // the database name "quillon" is taken once at a time
    TDMData module(nullptr);
    module.AfterConstruction();
    // Without the fixture's override, construction records the folder of the running test program,
    // ending in a slash.
    EXPECT_EQ(module.MYAPPPATH, ExtractFilePath(ParamStr(0)));
    EXPECT_TRUE(module.MYAPPPATH.endsWith(u'/'));
    EXPECT_EQ(module.DbDatabase1->DatabaseName(), QStringLiteral("quillon"));
    EXPECT_EQ(module.Query->DatabaseName(), QStringLiteral("quillon"));
    EXPECT_EQ(module.AlterDB->DatabaseName(), QStringLiteral("quillon"));
}

TEST_F(DMDataTest, WithoutAFileCreatesItWithTheCurrentPageSizeAndTheTables)
{
    // With no file present, a start creates it with page size 9216 and all three tables, adds no
    // bookmarks, and leaves the module's own component disconnected.
    FModule->CreateDataBase();

    EXPECT_FALSE(FModule->DbDatabase1->Connected());
    EXPECT_EQ(FModule->DbDatabase1->DatabaseFileName(), File());
    ASSERT_TRUE(QFile::exists(File()));
    EXPECT_EQ(PageSize(), 9216);
    for (const auto& [table, columns] : std::vector<std::pair<QString, QStringList>>{
             {u"sftp"_qs, {u"HOST"_qs, u"PORT"_qs, u"USERNAME"_qs, u"PASS"_qs, u"Remark"_qs}},
             {u"bookmarks"_qs, {u"ID"_qs, u"FOCUSEDVIEW"_qs, u"TYPEBOOK"_qs, u"BOOK"_qs, u"PATH"_qs}},
             {u"TLogins"_qs, {u"ID"_qs, u"TUNNELID"_qs, u"TUser"_qs, u"TPassword"_qs, u"Remark"_qs}},
         })
        for (const QString& column : columns)
            EXPECT_TRUE(HasColumn(table, column)) << (table + u"."_qs + column).toStdString();
    EXPECT_TRUE(Bookmarks().isEmpty());
}

TEST_F(DMDataTest, TheFileNeedsTheDatabasePassword)
{
    FModule->CreateDataBase();
    // A password that differs by one appended character must be rejected with EDatabaseError.
    auto wrong = Inspector(DatabasePassword() + u"x"_qs);
    EXPECT_THROW(wrong->Open(), EDatabaseError);
    auto right = Inspector();
    EXPECT_NO_THROW(right->Open());
}

TEST_F(DMDataTest, AnOlderFileIsConvertedWithItsRowsAndGetsTheMissingPieces)
{
    // 4096 is below the current page size, so the start must convert this file.
    MakeOldFile(4096, false);
    const QStringList before = Bookmarks();
    ASSERT_EQ(before.size(), 2);
    ASSERT_FALSE(HasColumn(u"sftp"_qs, u"Remark"_qs));

    FModule->CreateDataBase();

    // After conversion, the page size is raised, the bookmark and sftp rows are unchanged, Remark
    // and TLogins are added, and the component is left closed.
    EXPECT_EQ(PageSize(), 9216);
    EXPECT_EQ(Bookmarks(), before);
    EXPECT_EQ(Rows(u"select HOST || '|' || PORT || '|' || USERNAME as r from sftp"_qs), QStringList{u"example.org|22|anna"_qs});
    EXPECT_TRUE(HasColumn(u"sftp"_qs, u"Remark"_qs));
    EXPECT_TRUE(HasColumn(u"TLogins"_qs, u"TUNNELID"_qs));
    EXPECT_FALSE(FModule->DbDatabase1->Connected());
}

TEST_F(DMDataTest, PageSizesFromTheCurrentOneUpAreLeftAlone)
{
    for (int32_t pageSize : {9216, 16384}) {
        // The first round has no file; later rounds remove the previous one, because MakeOldFile
        // creates the file afresh.
        ASSERT_TRUE(!QFile::exists(File()) || QFile::remove(File()));
        MakeOldFile(pageSize, true);
        FModule->CreateDataBase();
        // Page sizes at or above 9216 survive a start unchanged.
        EXPECT_EQ(PageSize(), pageSize);
    }
}

TEST_F(DMDataTest, APresentRemarkColumnKeepsItsValues)
{
    MakeOldFile(9216, true);
    FModule->CreateDataBase();
    EXPECT_EQ(Rows(u"select Remark as r from sftp"_qs), QStringList{u"kept"_qs});
}

TEST_F(DMDataTest, ASecondRunChangesNothing)
{
    MakeOldFile(4096, false);
    FModule->CreateDataBase();
    const QStringList schema = Schema();
    const QStringList rows = Bookmarks();
    const qint64 size = QFileInfo(File()).size();
    // Reading the schema twice must agree before the second start, so any later difference comes
    // from that start alone.
    ASSERT_EQ(schema.size(), Schema().size());

    FModule->CreateDataBase();

    // A second start on an already converted file changes no schema entry, no bookmark and not
    // even the file's byte size.
    EXPECT_EQ(Schema(), schema);
    EXPECT_EQ(Bookmarks(), rows);
    EXPECT_EQ(QFileInfo(File()).size(), size);
    EXPECT_EQ(PageSize(), 9216);
}

TEST_F(DMDataTest, ReopenOpensTheFileBesideTheExecutable)
{
    FModule->CreateDataBase();
    FModule->ReopenDatabase();
    EXPECT_TRUE(FModule->DbDatabase1->Connected());
    EXPECT_EQ(FModule->DbDatabase1->DatabaseFileName(), File());
    EXPECT_EQ(FModule->DbDatabase1->PageSize(), 9216);
    FModule->DbDatabase1->Close();
}

TEST_F(DMDataTest, AFileThatIsNoDatabaseRaisesAndStaysAsItWas)
{
    // 20000 bytes of 'x' are no database; the start must throw and must neither rewrite nor
    // convert those bytes.
    const QByteArray garbage(20000, 'x');
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_THROW(FModule->CreateDataBase(), EDatabaseError);
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST_F(DMDataTest, ADanglingLinkIsNoFileAndRaises)
{
    // QFile::link makes File() a symbolic link to a target that does not exist; the start must
    // throw rather than create that target.
    ASSERT_TRUE(QFile::link(FDir.filePath(u"missing.abs"_qs), File()));
    EXPECT_THROW(FModule->CreateDataBase(), EDatabaseError);
    EXPECT_FALSE(QFile::exists(FDir.filePath(u"missing.abs"_qs)));
}

TEST_F(DMDataTest, ALinkCountsByItsTarget)
{
    FModule->CreateDataBase();
    // After this, File() is a link to an existing database; the second start must work through the
    // link and leave it a link instead of replacing it with a regular file.
    ASSERT_TRUE(QFile::rename(File(), FDir.filePath(u"real.abs"_qs)));
    ASSERT_TRUE(QFile::link(FDir.filePath(u"real.abs"_qs), File()));
    FModule->CreateDataBase();
    EXPECT_TRUE(QFileInfo(File()).isSymLink());
    EXPECT_EQ(PageSize(), 9216);
}

// A folder whose name is not UTF-8 reaches the system byte for byte: the
// second start finds the file the first made and adds a missing table.
TEST_F(DMDataTest, AFolderWhoseNameIsNotUtf8WorksOnEveryStart)
{
    // The folder name holds bytes that are not valid UTF-8. mkdir and stat use those raw bytes, so
    // the checks do not depend on Qt's name conversion.
    const QByteArray folder = QFile::encodeName(FDir.path()) + "/caf\xe9-\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    FModule->MYAPPPATH = FileNameFromBytes(folder) + u'/';
    const QByteArray file = folder + "/quillon.abs";
    FModule->CreateDataBase();
    // The inode shows that later starts keep working on this same file rather than making a new
    // one.
    struct stat made;
    ASSERT_EQ(::stat(file.constData(), &made), 0);

    auto inspector = Inspector();
    // The inspector is pointed at the byte-named file, and TLogins is dropped so that the next
    // start must add it back.
    inspector->SetDatabaseFileName(FileNameFromBytes(file));
    auto q = QueryOn(*inspector);
    SetQuerySql(q.get(), {QStringLiteral("drop table TLogins")});
    q->ExecSQL();
    // The query is released before its database is closed.
    q.reset();
    inspector->Close();

    // The first call re-adds TLogins and the second finds nothing to do; neither may throw.
    EXPECT_NO_THROW(FModule->CreateDataBase());
    EXPECT_NO_THROW(FModule->CreateDataBase());
    struct stat again;
    ASSERT_EQ(::stat(file.constData(), &again), 0);
    EXPECT_EQ(again.st_ino, made.st_ino);
    FModule->ReopenDatabase();
    // Selecting from TLogins through the reopened module proves the table really came back.
    SetQuerySql(FModule->Query, {QStringLiteral("select count(*) as r from TLogins")});
    EXPECT_NO_THROW(FModule->Query->Open());
    FModule->DbDatabase1->Close();
}

// A database component whose conversion stands still after its export
// until told to go on.
class TPausingDatabase : public TDbDatabase {
public:
    TPausingDatabase(TComponent* owner, const TProcessSignal& paused, const TProcessSignal& goOn)
        : TDbDatabase(owner), FPaused(paused), FGoOn(goOn) {}

protected:
    // Conversion calls this at each stage. Only after the export does it signal FPaused and block
    // on FGoOn, which holds the first start mid-conversion while the parent starts the second.
    void ConversionCheckpoint(TDbConversionStage Stage) override
    {
        if (Stage == dcsExported) {
            FPaused.Send();
            FGoOn.Wait();
        }
    }

private:
    // Held by reference, so the signals must outlive the component; here they live in the test
    // body.
    const TProcessSignal& FPaused;
    const TProcessSignal& FGoOn;
};

// Two starts at once on an older file: the first converts it and stands
// still after its export until the second waits for the file's lock; the
// second then finds the converted file and leaves it as it is.
TEST_F(DMDataTest, TwoStartsAtOnceConvertTheFileOnceAndKeepTheBookmarks)
{
    MakeOldFile(4096, false);
    const QStringList bookmarks = Bookmarks();
    ASSERT_EQ(bookmarks.size(), 2);
    TTemporaryFolder reports;
    // The first child writes here the inode of the file it left. Matching it with the final inode
    // shows that the second start did not replace that file.
    const QByteArray converted = QFile::encodeName(reports.filePath(u"converted"_qs));
    TProcessSignal paused, goOn, secondWaits;

    const pid_t first = RunInChild([&] {
        // The module's component is deleted first so that the name quillon is free for the pausing
        // one, which takes the same name and password.
        delete FModule->DbDatabase1;
        auto* db = new TPausingDatabase(FModule.get(), paused, goOn);
        db->SetDatabaseName(QStringLiteral("quillon"));
        db->SetPassword(DatabasePassword());
        FModule->DbDatabase1 = db;
        FModule->CreateDataBase();
        // The file this start made, for the parent to compare.
        struct stat st;
        // Exit code 2 means the file was missing after conversion, 3 means the report could not be
        // written, and 0 means success.
        if (::stat(QFile::encodeName(File()).constData(), &st) != 0)
            return 2;
        QFile report(QString::fromUtf8(converted));
        return report.open(QIODevice::WriteOnly) && report.write(QByteArray::number(qulonglong(st.st_ino))) > 0 ? 0 : 3;
    });
    // The second start begins only once the first is paused after its export.
    ASSERT_TRUE(paused.Wait());
    const pid_t second = RunInChild([&] {
        // The hook signals when the second start blocks on the file's lock. Only then is the first
        // released, so the two starts really contend.
        SetDbLockWaitHook([&] { secondWaits.Send(); });
        FModule->CreateDataBase();
        return 0;
    });
    EXPECT_TRUE(secondWaits.Wait());
    goOn.Send();
    EXPECT_EQ(WaitForChild(first), 0);
    EXPECT_EQ(WaitForChild(second), 0);

    QFile report(QString::fromUtf8(converted));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &st), 0);
    EXPECT_EQ(report.readAll().toULongLong(), qulonglong(st.st_ino)) << "converted a second time";
    EXPECT_EQ(PageSize(), 9216);
    EXPECT_EQ(Bookmarks(), bookmarks);
    EXPECT_TRUE(HasColumn(u"sftp"_qs, u"Remark"_qs));
    // Hidden files are listed too, so conversion must leave nothing in the folder but the database
    // itself.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quillon.abs"_qs});
}

// A start opens the file several times (the page-size check, the schema
// statements, the final open); the slow key derivation runs once.
TEST_F(DMDataTest, AStartDerivesTheDatabaseKeyOnce)
{
    // The first start, in a process of its own, makes the file.
    ASSERT_EQ(WaitForChild(RunInChild([this] {
                  // The file is made in a child process, so the derivations counted below come
                  // only from the parent's start.
                  FModule->CreateDataBase();
                  return 0;
              })),
              0);
    const int before = DbKeyDerivations();
    FModule->CreateDataBase();
    FModule->ReopenDatabase();
    SetQuerySql(FModule->Query, {QStringLiteral("select count(*) as r from bookmarks")});
    FModule->Query->Open();
    EXPECT_EQ(FModule->Query->FieldByName(u"r"_qs)->AsString(), u"0"_qs);
    FModule->DbDatabase1->Close();
    // Creating, reopening and querying each open the file, yet the counter rises by exactly one.
    EXPECT_EQ(DbKeyDerivations(), before + 1);
}

TEST(BookmarkDatabaseUse, IsOffOnlyForTheExecutableNamedQuillon)
{
    // The form without an argument checks the running program, whose name is not quillon.
    EXPECT_TRUE(UsesBookmarkDatabase()); // the test program has another name
    // Only a final path component equal to quillon in any letter case turns the database off;
    // quillon.exe, quillon2, and quillon as a folder leave it on.
    for (const auto& [file, uses] : std::vector<std::pair<QString, bool>>{
             {u"/opt/tessaral/quillon"_qs, false},
             {u"/opt/tessaral/Quillon"_qs, false},
             {u"/QUILLON"_qs, false},
             {u"/opt/tessaral/quillon.exe"_qs, true},
             {u"/opt/quillon/tessaral"_qs, true},
             {u"/opt/tessaral/quillon2"_qs, true},
         })
        EXPECT_EQ(UsesBookmarkDatabase(file), uses) << file.toStdString();
}
