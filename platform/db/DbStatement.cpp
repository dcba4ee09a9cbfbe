/*
 * Wraps one SQLite prepared statement. The constructor prepares the text on the connection's
 * handle, Bind and BindText attach parameter values, Step walks the result rows, and the Column
 * readers convert the current row's values. Every engine failure goes through Raise, which hands
 * the stored context to the connection so that it builds the error. Because Raise reaches back
 * through the stored connection reference, that connection has to outlive the statement.
 */
#include "platform/db/DbStatement.h"

#include "platform/db/DbConnection.h"
#include "platform/rtl/Exception.h"

#include <sqlcipher/sqlite3.h>

TDbStatement::TDbStatement(TDbConnection& Connection, const QString& Sql, const QString& Context)
    : FConnection(Connection), FContext(Context)
{
    // The length is size() * 2 because QString holds UTF-16 code units and this call takes bytes.
    // The tail pointer is null, so only the first statement in the text is prepared.
    if (sqlite3_prepare16_v2(Connection.Handle(), Sql.utf16(), int(Sql.size() * 2), &FHandle, nullptr) != SQLITE_OK)
        Raise();
    // SQLite reports success with a null handle when the text holds only whitespace or comments,
    // so that case needs its own check.
    if (!FHandle)
        throw EDatabaseError(FContext + QStringLiteral(": the SQL text holds no statement"));
}

TDbStatement::~TDbStatement() { sqlite3_finalize(FHandle); }

void TDbStatement::Raise() const { FConnection.Raise(FContext); }

bool TDbStatement::Step()
{
    // Any result other than ROW or DONE raises, for example a busy database or a broken
    // constraint. Raise never returns, so control cannot fall off the end.
    const int rc = sqlite3_step(FHandle);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Raise();
}

int TDbStatement::ParameterCount() const { return sqlite3_bind_parameter_count(FHandle); }

QString TDbStatement::ParameterName(int Index) const
{
    return QString::fromUtf8(sqlite3_bind_parameter_name(FHandle, Index));
}

void TDbStatement::Bind(int Index, const TDbValue& Value)
{
    int rc = SQLITE_OK;
    // The bind call is chosen by the variant's held type, and monostate falls through to
    // bind_null. SQLITE_TRANSIENT makes SQLite copy text and bytes, so the value may go away once
    // Bind returns.
    if (const int64_t* i = std::get_if<int64_t>(&Value))
        rc = sqlite3_bind_int64(FHandle, Index, *i);
    else if (const double* d = std::get_if<double>(&Value))
        rc = sqlite3_bind_double(FHandle, Index, *d);
    else if (const QString* s = std::get_if<QString>(&Value))
        rc = sqlite3_bind_text16(FHandle, Index, s->utf16(), int(s->size() * 2), SQLITE_TRANSIENT);
    else if (const QByteArray* b = std::get_if<QByteArray>(&Value))
        rc = sqlite3_bind_blob(FHandle, Index, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    else
        rc = sqlite3_bind_null(FHandle, Index);
    if (rc != SQLITE_OK)
        Raise();
}

void TDbStatement::BindText(int Index, const QByteArray& Utf8)
{
    // UTF-8 bytes are bound as text directly, with no round trip through QString.
    if (sqlite3_bind_text(FHandle, Index, Utf8.constData(), int(Utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Raise();
}

void TDbStatement::BindBlob(int Index, const QByteArray& Bytes) { Bind(Index, TDbValue(Bytes)); }

bool TDbStatement::ReadOnly() const { return sqlite3_stmt_readonly(FHandle) != 0; }

int TDbStatement::ColumnCount() const { return sqlite3_column_count(FHandle); }

QString TDbStatement::ColumnName(int Index) const
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(FHandle, Index)));
}

int64_t TDbStatement::ColumnInteger(int Index) const { return sqlite3_column_int64(FHandle, Index); }

TDbValue TDbStatement::Column(int Index) const
{
    // The current row's storage class picks the variant alternative. NULL, and any other class,
    // becomes monostate.
    switch (sqlite3_column_type(FHandle, Index)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(FHandle, Index);
    case SQLITE_FLOAT:
        return sqlite3_column_double(FHandle, Index);
    case SQLITE_TEXT: {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(FHandle, Index));
        // text16 is called before bytes16 so that the byte count describes the converted UTF-16.
        // The byte count is halved to get code units: for example, 10 bytes gives 5 characters.
        return QString::fromUtf16(text, sqlite3_column_bytes16(FHandle, Index) / 2);
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(FHandle, Index));
        return QByteArray(bytes, sqlite3_column_bytes(FHandle, Index));
    }
    default:
        return std::monostate();
    }
}
