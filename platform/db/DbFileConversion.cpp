/*
 * Creates encrypted database files and converts existing ones to a new password and page size,
 * always by building a temporary file next to the target and only then publishing or replacing it.
 * Both functions hold an exclusive lock for their whole run and clear leftovers first. Any
 * exception removes the temporary file and is rethrown. Conversion exports through an attached
 * schema and records row counts per table. It then reopens the result with the new password to
 * check page size, integrity and counts before syncing and renaming.
 */
#include "platform/db/DbFileConversion.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbFileLock.h"
#include "platform/db/DbFiles.h"
#include "platform/db/DbStatement.h"
#include "platform/rtl/Exception.h"

#include <map>

namespace {

const char* const NewSchema = "tessaral_new";

// Doubles inner quotes, so a"b becomes "a""b", which keeps a table name read from the file a
// single identifier.
QString quoteName(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Rows per table of a schema: what the new file must hold as well.
std::map<QString, int64_t> rowCounts(TDbConnection& c, const QString& schema)
{
    std::map<QString, int64_t> counts;
    TDbStatement tables(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema));
    while (tables.Step()) {
        const QString name = DbValueToString(tables.Column(0));
        // The schema name goes in unquoted, so callers pass only fixed names such as main.
        counts[name] = c.QueryInteger(QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, quoteName(name)));
    }
    return counts;
}

void verify(const QString& temp, const QString& password, int32_t pageSize, const std::map<QString, int64_t>& counts)
{
    // Open proves the new password and finds the page size just as a later start would.
    const auto c = TDbConnection::Open(temp, password);
    const auto fail = [&](const QString& why) {
        throw EDatabaseError(DbFileContext("check the converted", temp) + QStringLiteral(": ") + why);
    };
    if (c->LogicalPageSize() != pageSize)
        fail(QStringLiteral("its page size is %1 instead of %2").arg(c->LogicalPageSize()).arg(pageSize));
    TDbStatement check(*c, QStringLiteral("PRAGMA integrity_check"));
    if (!check.Step() || DbValueToString(check.Column(0)) != QStringLiteral("ok"))
        fail(QStringLiteral("the integrity check failed"));
    // Map equality compares both names and counts, so a missing or extra table fails as well.
    if (rowCounts(*c, QStringLiteral("main")) != counts)
        fail(QStringLiteral("its tables differ from the original's"));
}

} // namespace

void CreateDbFile(const QString& FileName, const QString& Password, int32_t PageSize)
{
    CheckDbPageSize(PageSize);
    const TDbFileLock lock(FileName, dlmExclusive);
    if (DbFileEntryExists(FileName))
        throw EDatabaseError(DbFileContext("create", FileName) + QStringLiteral(": the file exists already"));
    RemoveDbLeftovers(FileName);
    const QString temp = CreateDbTempFile(FileName);
    try {
        // The creating connection is closed first, so the check reads back what reached the file.
        TDbConnection::Create(temp, Password, PageSize).reset();
        if (TDbConnection::Open(temp, Password)->LogicalPageSize() != PageSize)
            throw EDatabaseError(DbFileContext("create", FileName) + QStringLiteral(": the page size did not persist"));
        SyncDbFile(temp);
        PublishDbFile(temp, FileName);
    } catch (...) {
        RemoveDbTempFile(temp);
        throw;
    }
}

void ConvertDbFile(const QString& FileName, const QString& Password, const QString& NewPassword,
                   int32_t NewPageSize, const std::function<void(TDbConversionStage)>& Checkpoint)
{
    CheckDbPageSize(NewPageSize);
    // From reading the file to the rename: no other process converts it or
    // has it open, so nothing written meanwhile can be lost with the old file.
    const TDbFileLock lock(FileName, dlmExclusive);
    // Leftovers, the temporary file and the replacement all use the resolved name.
    const QString target = ResolveDbFileName(FileName);
    RemoveDbLeftovers(target);
    const QString temp = CreateDbTempFile(target);
    try {
        std::map<QString, int64_t> counts;
        {
            const auto source = TDbConnection::Open(target, Password);
            // The source's connection may open files but not create them.
            source->Attach(temp, NewSchema, NewPassword, NewPageSize);
            // The export carries the tables and rows but not the header's user_version.
            source->Exec(QStringLiteral("SELECT sqlcipher_export('%1')").arg(QLatin1String(NewSchema)));
            // Stored on the attached schema, so verify's LogicalPageSize reads NewPageSize back.
            source->Exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(QLatin1String(NewSchema)).arg(NewPageSize));
            counts = rowCounts(*source, QStringLiteral("main"));
            source->Exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(NewSchema)));
        }
        Checkpoint(dcsExported);
        verify(temp, NewPassword, NewPageSize, counts);
        // The new file takes over the old one's permission bits before the rename.
        CopyDbFileMode(target, temp);
        SyncDbFile(temp);
        Checkpoint(dcsVerified);
        ReplaceDbFile(temp, target);
    } catch (...) {
        // Any failure before ReplaceDbFile leaves the original file untouched.
        RemoveDbTempFile(temp);
        throw;
    }
}
