/*
 * Manages one database file. A process-wide list holds every live instance, so queries can find
 * one by name. Setters refuse changes while the database is connected. Open takes a shared file
 * lock before it opens the connection; Close first closes the queries registered on it, then drops
 * the connection, then the lock. ChangeDatabaseSettings checks its arguments and rewrites the
 * closed file, and it updates the stored password and page size only after that succeeds.
 */
#include "platform/db/TDbDatabase.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbFileLock.h"
#include "platform/db/TDbQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

std::vector<TDbDatabase*>& databases()
{
    // A function-local static, so the list exists before any constructor adds to it. The
    // destructor takes each instance back out.
    static std::vector<TDbDatabase*> list;
    return list;
}

} // namespace

TDbDatabase::TDbDatabase(TComponent* AOwner) : TComponent(AOwner) { databases().push_back(this); }

TDbDatabase::~TDbDatabase()
{
    // Closing first detaches the queries and releases the connection before this database leaves
    // the list.
    Close();
    std::erase(databases(), this);
}

TDbDatabase* TDbDatabase::FindDatabase(const QString& DatabaseName)
{
    // An empty name never matches, so a database with no name cannot be found.
    for (TDbDatabase* d : databases())
        if (!DatabaseName.isEmpty() && SameText(d->FDatabaseName, DatabaseName))
            return d;
    return nullptr;
}

void TDbDatabase::CheckClosed() const
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
}

void TDbDatabase::CheckFileName(const char* What) const
{
    if (FDatabaseFileName.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot %1 the database: no file name is set").arg(QLatin1String(What)));
}

void TDbDatabase::SetDatabaseName(const QString& Value)
{
    CheckClosed();
    const TDbDatabase* other = FindDatabase(Value);
    // Finding this database itself is allowed, so setting the name it already has succeeds.
    if (other && other != this)
        throw EDatabaseError(QStringLiteral("Duplicate database name '%1'").arg(Value));
    FDatabaseName = Value;
}

void TDbDatabase::SetDatabaseFileName(const QString& Value)
{
    CheckClosed();
    FDatabaseFileName = Value;
}

void TDbDatabase::SetPageSize(int32_t Value)
{
    CheckClosed();
    // CheckDbPageSize raises before FPageSize is assigned, so a bad value leaves the old one in
    // place.
    CheckDbPageSize(Value);
    FPageSize = Value;
}

void TDbDatabase::CreateDatabase()
{
    CheckClosed();
    CheckFileName("create");
    CreateDbFile(FDatabaseFileName, FPassword, FPageSize);
}

bool TDbDatabase::ChangeDatabaseSettings(QString& Log, bool IgnoreErrors, const QString& NewPassword,
                                         TDbCryptoAlgorithm NewCryptoAlgorithm, int32_t NewPageSize,
                                         int32_t NewPageCountInExtent, int32_t NewMaxConnections)
{
    // Joins lines with a newline, with no leading newline when the log is empty.
    const auto log = [&Log](const QString& line) { Log += (Log.isEmpty() ? QString() : QStringLiteral("\n")) + line; };
    try {
        CheckClosed();
        CheckFileName("convert");
        if (NewCryptoAlgorithm != craRijndael_128)
            throw EDatabaseError(QStringLiteral("Unknown encryption algorithm %1").arg(int(NewCryptoAlgorithm)));
        if (NewPageCountInExtent < 1 || NewMaxConnections < 1)
            throw EDatabaseError(QStringLiteral("Pages per extent and connections must be at least 1"));
        // ConversionCheckpoint runs at each stage. An EDatabaseError raised by an override is
        // logged below like any other failure.
        ConvertDbFile(FDatabaseFileName, FPassword, NewPassword, NewPageSize,
                      [this](TDbConversionStage stage) { ConversionCheckpoint(stage); });
        // Assigned only after a successful conversion, so a later Open uses the new password.
        FPassword = NewPassword;
        FPageSize = NewPageSize;
        log(QStringLiteral("Converted \"%1\" to page size %2, AES-128-CBC").arg(FDatabaseFileName).arg(NewPageSize));
        return true;
    } catch (const EDatabaseError& e) {
        log(e.Message());
        if (!IgnoreErrors)
            throw;
        return false;
    }
}

void TDbDatabase::ConversionCheckpoint(TDbConversionStage Stage) { Q_UNUSED(Stage); }

void TDbDatabase::Open()
{
    if (Connected())
        return;
    CheckFileName("open");
    // The lock is taken before the connection opens and is stored only once the connection exists.
    // If the connection open throws, the local pointer releases the lock.
    auto lock = std::make_unique<TDbFileLock>(FDatabaseFileName, dlmShared);
    FConnection = TDbConnection::Open(FDatabaseFileName, FPassword);
    FLock = std::move(lock);
    // This overwrites any page size set before Open with the one the file actually has.
    FPageSize = FConnection->LogicalPageSize();
}

void TDbDatabase::Close()
{
    // Each query's Close calls RemoveQuery, which erases it from FQueries, so this loop ends
    // without popping.
    while (!FQueries.empty())
        FQueries.back()->Close();
    FConnection.reset();
    FLock.reset();
}

void TDbDatabase::SetConnected(bool Value)
{
    if (Value)
        Open();
    else
        Close();
}

void TDbDatabase::AddQuery(TDbQuery* Query)
{
    // A repeated add is ignored, so each query appears once.
    if (std::find(FQueries.begin(), FQueries.end(), Query) == FQueries.end())
        FQueries.push_back(Query);
}

void TDbDatabase::RemoveQuery(TDbQuery* Query) { std::erase(FQueries, Query); }
