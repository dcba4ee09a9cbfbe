/*
 * Tests TDbDatabase against files on disk, using the plain sqlcipher engine as an independent
 * reader and writer. readableWith opens a file read-only under a given key, cipher and page size
 * and reports whether the schema can be read. madeByTheEngine writes a one-row file keyed directly
 * with a password. The tests cover key derivation counted by DbKeyDerivations, the AES-128 format,
 * the mapping of logical to physical page size, error texts for wrong passwords and damaged or
 * foreign files, refusal to overwrite, and the process-wide registry of database names.
 */
#include "DbTestSupport.h"
#include "platform/db/DatabasePassword.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbKey.h"
#include "platform/rtl/Exception.h"

#include <QFileInfo>
#include <QRegularExpression>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// Opens file with the plain engine and the given cipher settings; true when
// the schema can be read.
bool readableWith(const QString& file, const char* password, const char* cipher, int pageSize)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray setup = QStringLiteral("PRAGMA key = '%1'; PRAGMA cipher = '%2'; PRAGMA cipher_page_size = %3;")
                                 .arg(QLatin1String(password), QLatin1String(cipher))
                                 .arg(pageSize)
                                 .toUtf8();
    sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr);
    const bool ok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

// Makes file with the plain engine under password, as a program that keys
// the engine with the password itself does: one table, one row.
bool madeByTheEngine(const QString& file, const char* password)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray setup = QStringLiteral("PRAGMA key = '%1'; PRAGMA cipher = 'aes-128-cbc'; PRAGMA cipher_page_size = 4096;"
                                            "CREATE TABLE t (v); INSERT INTO t VALUES ('row');")
                                 .arg(QLatin1String(password))
                                 .toUtf8();
    const bool ok = sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

} // namespace

// The slow key derivation runs once per password and file in a process, not
// once per open; the key it gives is the engine's own, so files keyed with
// the password open with it, and another password gets a key of its own.
TEST_F(DbTest, TheKeyIsDerivedOncePerFileAndPassword)
{
    const QString first = Path(u"first.abs"_qs);
    const QString second = Path(u"second.abs"_qs);
    ASSERT_TRUE(madeByTheEngine(first, "Secretum1234"));
    ASSERT_TRUE(madeByTheEngine(second, "Secretum1234"));
    const QByteArray bytes = ReadFile(first);
    // The counter spans the process, so counts are taken relative to the value before this test.
    const int before = DbKeyDerivations();

    auto db = MakeDatabase(first);
    auto q = MakeQuery(*db);
    // Three open and close cycles on one file and password derive the key once. Column opens the
    // database through the query, and the later opens reuse the key kept for that pair.
    for (int open = 0; open < 3; ++open) {
        EXPECT_EQ(Column(*q, {u"select v from t"_qs}, u"v"_qs), QStringList{u"row"_qs});
        db->Close();
    }
    EXPECT_EQ(DbKeyDerivations(), before + 1);

    // The same password on another file is a separate derivation, bringing the count to before +
    // 2.
    auto other = MakeDatabase(second);
    other->Open();
    other->Close();
    EXPECT_EQ(DbKeyDerivations(), before + 2);

    // Another password: its own key, and the engine's own derivation once
    // that key has failed.
    auto wrong = MakeDatabase(first, u"Secretum1235"_qs);
    EXPECT_THROW(wrong->Open(), EDatabaseError);
    // The wrong password costs two derivations: its own key, then the engine's own derivation from
    // the password once that key has failed.
    EXPECT_EQ(DbKeyDerivations(), before + 4);
    // Reopening with the right password derives nothing, so the key kept for it survives the
    // failed attempt with another password.
    db->Open();
    EXPECT_EQ(DbKeyDerivations(), before + 4);
    db->Close();
    // Opening changed nothing: the engine still reads it with the password.
    EXPECT_EQ(ReadFile(first), bytes);
    EXPECT_TRUE(readableWith(first, "Secretum1234", "aes-128-cbc", 4096));
}

TEST_F(DbTest, CreatedFileIsEncryptedWithAes128UnderThePasswordAndKeepsItsLogicalPageSize)
{
    const QString file = Path(u"quillon.abs"_qs);
    {
        // The logical size 9216 is not a power of two, so the file gets physical pages of 8192, as
        // PhysicalDbPageSize(9216) gives.
        auto db = CreateDatabase(file, 9216);
        // CreateDatabase leaves the component disconnected. The queries below connect it again
        // when they run.
        EXPECT_FALSE(db->Connected());
        auto q = MakeQuery(*db);
        Exec(*q, {u"create table t (v WIDESTRING(20))"_qs});
        Exec(*q, {u"insert into t values ('PLAINTEXTMARKER')"_qs});
        db->Close();
    }
    const QByteArray bytes = ReadFile(file);
    // The file length is a whole number of 8192-byte physical pages.
    EXPECT_EQ(bytes.size() % 8192, 0);
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("PLAINTEXTMARKER"));
    EXPECT_FALSE(bytes.contains(QString::fromUtf16(u"PLAINTEXTMARKER").toUtf8()));
    // Only the right password together with AES-128 and 8192-byte pages reads the schema. A
    // 256-bit cipher, or a password differing in one character, does not.
    EXPECT_TRUE(readableWith(file, "Secretum1234", "aes-128-cbc", 8192));
    EXPECT_FALSE(readableWith(file, "Secretum1234", "aes-256-cbc", 8192));
    EXPECT_FALSE(readableWith(file, "Secretum1235", "aes-128-cbc", 8192));

    auto db = MakeDatabase(file);
    // The page size set before Open is replaced by the one stored in the file. The logical 9216
    // comes back, while the connection's physical page size stays 8192.
    db->SetPageSize(1024);
    db->Open();
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(db->PageSize(), 9216);
    EXPECT_EQ(TDbConnection::Open(file, QString::fromUtf16(Password))->PhysicalPageSize(), 8192);
}

TEST_F(DbTest, PageSizeIsCheckedBeforeTheEngineSeesIt)
{
    struct Case { int32_t logical; int32_t physical; };
    // Sizes are rounded down to a power of two: 1025 gives 1024, 9216 and 16383 give 8192, and
    // 65535 gives 32768. Powers of two from 1024 to 65536 map to themselves.
    for (const Case& c : {Case{1024, 1024}, Case{1025, 1024}, Case{4096, 4096}, Case{9216, 8192}, Case{16383, 8192},
                          Case{65535, 32768}, Case{65536, 65536}})
        EXPECT_EQ(PhysicalDbPageSize(c.logical), c.physical) << c.logical;
    auto db = MakeDatabase(Path(u"x.abs"_qs));
    // Values that are non-positive, below 1024 or above 65536 raise from both the setter and
    // PhysicalDbPageSize. The refused setter leaves the default of 4096 in place.
    for (int32_t bad : {0, -4096, 512, 1023, 65537, 131072}) {
        EXPECT_THROW(db->SetPageSize(bad), EDatabaseError) << bad;
        EXPECT_THROW(PhysicalDbPageSize(bad), EDatabaseError) << bad;
    }
    EXPECT_EQ(db->PageSize(), 4096);
}

TEST_F(DbTest, EachPageSizeIsFoundAgainOnOpen)
{
    // Each file is created, then reopened by a fresh component, so the logical size read back can
    // only come from the file. The file length must be a multiple of the physical size for that
    // logical size.
    for (int32_t size : {1024, 2048, 4096, 9216, 32768, 65536}) {
        const QString file = Path(QStringLiteral("p%1.abs").arg(size));
        CreateDatabase(file, size);
        auto db = MakeDatabase(file);
        db->Open();
        EXPECT_EQ(db->PageSize(), size);
        EXPECT_EQ(ReadFile(file).size() % PhysicalDbPageSize(size), 0);
    }
}

TEST_F(DbTest, OpenWithTheWrongPasswordRaisesAndLeavesTheFileAsItWas)
{
    const QString file = Path(u"quillon.abs"_qs);
    CreateDatabase(file, 4096);
    const QByteArray before = ReadFile(file);
    auto db = MakeDatabase(file, u"Wrongpwd0000"_qs);
    const QString message = errorOf([&] { db->Open(); });
    // The message names the file and the cause, then carries the engine's own text. It must not
    // contain the password that was tried.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open the database \"%1\": the password is wrong").arg(file)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"file is encrypted or is not a database"_qs)) << message.toStdString();
    EXPECT_FALSE(message.contains(u"Wrongpwd0000"_qs));
    EXPECT_FALSE(db->Connected());
    // After the failure the file is unchanged, and the same component opens once the right
    // password is set.
    EXPECT_EQ(ReadFile(file), before);
    db->SetPassword(QString::fromUtf16(Password));
    db->Open();
    EXPECT_TRUE(db->Connected());
}

TEST_F(DbTest, ForeignEmptyTruncatedAndMissingFilesRaiseClearErrors)
{
    const QString good = Path(u"good.abs"_qs);
    {
        auto db = CreateDatabase(good, 1024);
        auto q = MakeQuery(*db);
        Exec(*q, {u"create table t (v WIDESTRING(2000))"_qs});
        // Twenty rows of 1500 characters on 1024-byte pages make a file of many pages. Cutting 100
        // or 2048 bytes from its end then still leaves earlier pages intact.
        for (int i = 0; i < 20; ++i) {
            SetSql(*q, {u"insert into t values (:v)"_qs});
            q->ParamByName(u"v"_qs)->SetAsString(QString(1500, QChar(u'a' + i)));
            q->ExecSQL();
        }
    }
    const QByteArray full = ReadFile(good);
    ASSERT_GT(full.size(), 8 * 1024);

    // A plain, unencrypted header with filler is reported like a wrong password, because the
    // encrypted reader cannot decode it.
    QByteArray plain("SQLite format 3");
    plain.append('\0');
    plain.append(QByteArray(4096 - plain.size(), '\x01'));
    struct Case { const char16_t* name; QByteArray bytes; const char16_t* why; };
    // A cut inside a page reads like a wrong password. A cut of 2048 bytes, two whole 1024-byte
    // pages, leaves readable pages and is reported as damage with the engine's text.
    const Case cases[] = {
        {u"text.abs", QByteArray("just some text\n"), u"the password is wrong, or the file is not a database"},
        {u"zeros.abs", QByteArray(8192, '\0'), u"the password is wrong, or the file is not a database"},
        {u"plain.abs", plain, u"the password is wrong, or the file is not a database"},
        {u"empty.abs", QByteArray(), u"the file is empty"},
        {u"cut-in-page.abs", full.left(full.size() - 100), u"the password is wrong, or the file is not a database"},
        {u"cut-at-page.abs", full.left(full.size() - 2048), u"the file is damaged or truncated (database disk image is malformed)"},
    };
    for (const Case& c : cases) {
        const QString file = Path(QString::fromUtf16(c.name));
        WriteFile(file, c.bytes);
        auto db = MakeDatabase(file);
        const QString message = errorOf([&] { db->Open(); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open the database \"%1\": %2").arg(file, QString::fromUtf16(c.why))))
            << message.toStdString();
        EXPECT_FALSE(db->Connected());
        // No failed open may change the file, including the empty one.
        EXPECT_EQ(ReadFile(file), c.bytes) << "the file was changed: " << file.toStdString();
    }

    auto missing = MakeDatabase(Path(u"missing.abs"_qs));
    EXPECT_EQ(errorOf([&] { missing->Open(); }),
              QStringLiteral("Cannot open the database \"%1\": the file does not exist").arg(Path(u"missing.abs"_qs)));
    // Opening never creates a missing file.
    EXPECT_FALSE(QFileInfo::exists(Path(u"missing.abs"_qs)));
    // A folder path raises as well, but its message is not fixed here.
    auto folder = MakeDatabase(FDir.path());
    EXPECT_THROW(folder->Open(), EDatabaseError);
    auto unnamed = MakeDatabase(QString());
    EXPECT_EQ(errorOf([&] { unnamed->Open(); }), u"Cannot open the database: no file name is set"_qs);
}

TEST_F(DbTest, CreateDatabaseNeverOverwritesAFile)
{
    const QString file = Path(u"quillon.abs"_qs);
    WriteFile(file, "precious");
    auto db = MakeDatabase(file);
    EXPECT_EQ(errorOf([&] { db->CreateDatabase(); }),
              QStringLiteral("Cannot create the database \"%1\": the file exists already").arg(file));
    EXPECT_EQ(ReadFile(file), QByteArray("precious"));
    // The refusal leaves no file with the -new suffix beside the database.
    EXPECT_FALSE(QFileInfo::exists(file + u"-new"_qs));

    auto noFolder = MakeDatabase(Path(u"no/such/folder/q.abs"_qs));
    EXPECT_THROW(noFolder->CreateDatabase(), EDatabaseError);
    // An empty password is refused before any file, including the -new one, is made.
    auto noPassword = MakeDatabase(Path(u"nopw.abs"_qs), QString());
    EXPECT_EQ(errorOf([&] { noPassword->CreateDatabase(); }), u"A database password is required"_qs);
    EXPECT_FALSE(QFileInfo::exists(Path(u"nopw.abs"_qs)));
    EXPECT_FALSE(QFileInfo::exists(Path(u"nopw.abs-new"_qs)));
}

// Only what a creation or conversion itself leaves behind is cleared away
// by the next one; the user's files beside the database stay.
TEST_F(DbTest, CreationAndConversionLeaveOtherFilesBesideTheDatabase)
{
    const QString file = Path(u"quillon.abs"_qs);
    // Each name starts like the database name followed by -new or a near variant. These are user
    // files, so creation and the later conversion must leave each one byte for byte.
    const QStringList others = {u"quillon.abs-newer"_qs, u"quillon.abs-new.bak"_qs, u"quillon.abs-new-copy-of-may"_qs,
                                u"quillon.abs-new-journal.txt"_qs, u"quillon.abs-new-ab.def"_qs};
    for (const QString& other : others)
        WriteFile(Path(other), other.toUtf8());
    CreateDatabase(file, 4096).reset();
    auto db = MakeDatabase(file);
    QString log;
    // The conversion to AES-128 with a logical page size of 9216 must report success. Its log is
    // not checked.
    EXPECT_TRUE(db->ChangeDatabaseSettings(log, false, QString::fromUtf16(Password), craRijndael_128, 9216, 8, 500));
    for (const QString& other : others) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_EQ(ReadFile(Path(other)), other.toUtf8());
    }
}

TEST_F(DbTest, SettingsOfAnOpenDatabaseAreRefusedAndNamesAreUnique)
{
    const QString file = Path(u"quillon.abs"_qs);
    auto db = CreateDatabase(file, 4096);
    // While connected, the component refuses a new file name, a new page size and a create.
    db->SetConnected(true);
    EXPECT_TRUE(db->Connected());
    EXPECT_THROW(db->SetDatabaseFileName(Path(u"other.abs"_qs)), EDatabaseError);
    EXPECT_THROW(db->SetPageSize(8192), EDatabaseError);
    EXPECT_THROW(db->CreateDatabase(), EDatabaseError);
    db->SetConnected(false);
    EXPECT_FALSE(db->Connected());

    auto other = MakeDatabase(file);
    // Names in the registry compare without case: an upper-case copy of an existing name is a
    // duplicate, and FindDatabase finds the component by its lower-case form.
    EXPECT_EQ(errorOf([&] { other->SetDatabaseName(db->DatabaseName().toUpper()); }),
              QStringLiteral("Duplicate database name '%1'").arg(db->DatabaseName().toUpper()));
    EXPECT_EQ(TDbDatabase::FindDatabase(db->DatabaseName().toLower()), db.get());
    const QString name = db->DatabaseName();
    // Destroying the component removes its name from the registry.
    db.reset();
    EXPECT_EQ(TDbDatabase::FindDatabase(name), nullptr);
}

TEST(DatabasePassword, ComesFromTheEnvironmentElseTheDefault)
{
    // The variable's prior state is saved and put back at the end, so later tests see the
    // environment as before.
    const QByteArray saved = qgetenv("TESSARAL_DB_PASSWORD");
    const bool had = qEnvironmentVariableIsSet("TESSARAL_DB_PASSWORD");
    qunsetenv("TESSARAL_DB_PASSWORD");
    const QString fallback = DatabasePassword();
    // The fallback is checked only by its shape: one capital, seven lower-case letters and four
    // digits.
    EXPECT_TRUE(QRegularExpression(u"^[A-Z][a-z]{7}[0-9]{4}$"_qs).match(fallback).hasMatch()) << fallback.toStdString();
    // An empty value counts as unset and gives the same fallback.
    qputenv("TESSARAL_DB_PASSWORD", "");
    EXPECT_EQ(DatabasePassword(), fallback);
    qputenv("TESSARAL_DB_PASSWORD", "Another9999");
    EXPECT_EQ(DatabasePassword(), u"Another9999"_qs);
    if (had)
        qputenv("TESSARAL_DB_PASSWORD", saved);
    else
        qunsetenv("TESSARAL_DB_PASSWORD");
}
