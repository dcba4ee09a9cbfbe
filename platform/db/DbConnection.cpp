#include "platform/db/DbConnection.h"

#include "platform/db/DbFileLock.h"
#include "platform/db/DbFiles.h"
#include "platform/db/DbKey.h"
#include "platform/db/DbStatement.h"
#include "platform/rtl/Exception.h"

#include <sqlcipher/sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void raiseFile(const char* what, const QString& fileName, const QString& why)
{
    throw EDatabaseError(DbFileContext(what, fileName) + QStringLiteral(": ") + why);
}

// An empty key would leave the file unencrypted.
void requirePassword(const QString& password)
{
    if (password.isEmpty())
        throw EDatabaseError(QStringLiteral("A database password is required"));
}

// The key text for a new file: the raw key where this layer derives it,
// else the password.
QByteArray newFileKey(sqlite3* db, const QString& password)
{
    requirePassword(password);
    QByteArray raw = DbNewFileRawKey(db, password);
    return raw.isEmpty() ? DbPasswordKey(password) : raw;
}

void applyKey(sqlite3* db, QByteArray key)
{
    sqlite3_key_v2(db, "main", key.constData(), int(key.size()));
    WipeDbKey(key);
}

// The salt at the start of the file; empty when it cannot be read.
QByteArray readSalt(const QString& fileName)
{
    QByteArray salt(DbSaltSize, '\0');
    const int fd = ::open(DbSystemFileName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && ::pread(fd, salt.data(), DbSaltSize, 0) == DbSaltSize;
    if (fd >= 0)
        ::close(fd);
    return read ? salt : QByteArray();
}

} // namespace

QString DbFileContext(const char* What, const QString& FileName)
{
    return QStringLiteral("Cannot %1 the database \"%2\"").arg(QLatin1String(What), FileName);
}

void CheckDbPageSize(int32_t PageSize)
{
    if (PageSize < MinDbPageSize || PageSize > MaxDbPageSize)
        throw EDatabaseError(QStringLiteral("Invalid page size %1: it must lie between %2 and %3")
                                 .arg(PageSize)
                                 .arg(MinDbPageSize)
                                 .arg(MaxDbPageSize));
}

int32_t PhysicalDbPageSize(int32_t PageSize)
{
    CheckDbPageSize(PageSize);
    int32_t p = MinDbPageSize;
    while (p * 2 <= PageSize)
        p *= 2;
    return p;
}

TDbConnection::TDbConnection(sqlite3* Handle, const QString& FileName, int32_t PhysicalPageSize)
    : FHandle(Handle), FFileName(FileName), FPhysicalPageSize(PhysicalPageSize)
{
}

TDbConnection::~TDbConnection() { sqlite3_close_v2(FHandle); }

sqlite3* TDbConnection::OpenHandle(const QString& FileName, bool Create)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(DbSystemFileName(FileName).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        raiseFile(Create ? "create" : "open", FileName, why);
    }
    // Another process's statement on the same file (a second start running
    // its schema statements) is waited for, up to the lock's bound.
    sqlite3_busy_timeout(db, DbLockTimeoutMs);
    return db;
}

std::unique_ptr<TDbConnection> TDbConnection::Create(const QString& FileName, const QString& Password, int32_t PageSize)
{
    const int32_t physical = PhysicalDbPageSize(PageSize);
    struct stat st;
    if (::stat(DbSystemFileName(FileName).constData(), &st) == 0 && st.st_size > 0)
        raiseFile("create", FileName, QStringLiteral("the file exists already"));
    std::unique_ptr<TDbConnection> c(new TDbConnection(OpenHandle(FileName, true), FileName, physical));
    applyKey(c->FHandle, newFileKey(c->FHandle, Password));
    c->ApplyCipher("main", physical);
    // UTF-16 keeps every QString as it is, lone surrogates of undecodable
    // file names included. The engine records the encoding in the header
    // only with the first table, hence the table that comes and goes.
    c->Exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
    c->Exec(QStringLiteral("CREATE TABLE tessaral_new_file (x); DROP TABLE tessaral_new_file"));
    c->Exec(QStringLiteral("PRAGMA user_version = %1").arg(PageSize));
    return c;
}

std::unique_ptr<TDbConnection> TDbConnection::Open(const QString& FileName, const QString& Password)
{
    struct stat st;
    if (::stat(DbSystemFileName(FileName).constData(), &st) != 0)
        raiseFile("open", FileName, QStringLiteral("the file does not exist"));
    if (!S_ISREG(st.st_mode))
        raiseFile("open", FileName, QStringLiteral("it is not a file"));
    if (st.st_size == 0)
        raiseFile("open", FileName, QStringLiteral("the file is empty"));

    // The key this layer derived, once for the file's salt in this process;
    // the password itself where the engine's derivation is not known here
    // or that key does not open the file.
    requirePassword(Password);
    std::unique_ptr<TDbConnection> c(new TDbConnection(OpenHandle(FileName, false), FileName, 0));
    QByteArray raw = DbRawKey(c->FHandle, Password, readSalt(FileName));
    QString why = QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB));
    if (!raw.isEmpty()) {
        applyKey(c->FHandle, raw);
        if (c->FindPageSize(st.st_size, why))
            return c;
        c.reset(new TDbConnection(OpenHandle(FileName, false), FileName, 0));
    }
    applyKey(c->FHandle, DbPasswordKey(Password));
    if (c->FindPageSize(st.st_size, why))
        return c;
    raiseFile("open", FileName,
              QStringLiteral("the password is wrong, or the file is not a database of this program (%1)").arg(why));
}

// One connection for every try: the key is derived once, and a page size
// that does not fit fails on the first page without reading further.
bool TDbConnection::FindPageSize(int64_t FileSize, QString& Why)
{
    Exec(QStringLiteral("PRAGMA main.cipher = 'aes-128-cbc'"));
    for (int32_t p = MinDbPageSize; p <= MaxDbPageSize; p *= 2) {
        if (FileSize % p != 0)
            continue;
        SetPageSize("main", p);
        FPhysicalPageSize = p;
        const int rc = sqlite3_exec(FHandle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        Why = QString::fromUtf8(sqlite3_errmsg(FHandle));
        // The key fits but the header counts more pages than the file holds.
        if (rc == SQLITE_CORRUPT)
            raiseFile("open", FFileName, QStringLiteral("the file is damaged or truncated (%1)").arg(Why));
        if (rc != SQLITE_NOTADB)
            raiseFile("open", FFileName, Why);
    }
    return false;
}

void TDbConnection::ApplyCipher(const char* SchemaName, int32_t PhysicalPageSize)
{
    Exec(QStringLiteral("PRAGMA %1.cipher = 'aes-128-cbc'").arg(QLatin1String(SchemaName)));
    SetPageSize(SchemaName, PhysicalPageSize);
}

void TDbConnection::SetPageSize(const char* SchemaName, int32_t PhysicalPageSize)
{
    TESSARAL_ASSERT(PhysicalPageSize == PhysicalDbPageSize(PhysicalPageSize));
    Exec(QStringLiteral("PRAGMA %1.cipher_page_size = %2").arg(QLatin1String(SchemaName)).arg(PhysicalPageSize));
}

int32_t TDbConnection::LogicalPageSize()
{
    const int64_t stored = QueryInteger(QStringLiteral("PRAGMA user_version"));
    if (stored >= MinDbPageSize && stored <= MaxDbPageSize && PhysicalDbPageSize(int32_t(stored)) == FPhysicalPageSize)
        return int32_t(stored);
    return FPhysicalPageSize;
}

void TDbConnection::Exec(const QString& Sql)
{
    if (sqlite3_exec(FHandle, Sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Raise(DbFileContext("use", FFileName));
}

int64_t TDbConnection::QueryInteger(const QString& Sql)
{
    TDbStatement s(*this, Sql);
    if (!s.Step())
        Raise(DbFileContext("read", FFileName));
    return s.ColumnInteger(0);
}

void TDbConnection::Attach(const QString& FileName, const char* SchemaName, const QString& Password, int32_t PageSize)
{
    const int32_t physical = PhysicalDbPageSize(PageSize);
    QByteArray key = newFileKey(FHandle, Password);
    TDbStatement s(*this, QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(QLatin1String(SchemaName)),
                   DbFileContext("write", FileName));
    s.BindText(1, DbSystemFileName(FileName));
    s.BindBlob(2, key);
    WipeDbKey(key);
    s.Step();
    ApplyCipher(SchemaName, physical);
}

void TDbConnection::Raise(const QString& Context) const
{
    throw EDatabaseError(Context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(FHandle)));
}
