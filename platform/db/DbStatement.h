#pragma once
// One prepared statement on a connection; finalized when it goes away.
// Engine errors raise EDatabaseError: the context given, then the engine's text.

#include "platform/db/DbValue.h"

#include <QString>
#include <cstdint>

struct sqlite3_stmt;
class TDbConnection;

class TDbStatement {
public:
    TDbStatement(TDbConnection& Connection, const QString& Sql,
                 const QString& Context = QStringLiteral("The database refused the statement"));
    ~TDbStatement();
    TDbStatement(const TDbStatement&) = delete;
    TDbStatement& operator=(const TDbStatement&) = delete;

    // True while a row is there; false once the statement is done.
    bool Step();

    int ParameterCount() const;
    // The name as written, with its ":" (empty for a "?" parameter).
    QString ParameterName(int Index) const;
    void Bind(int Index, const TDbValue& Value);
    void BindText(int Index, const QByteArray& Utf8);
    void BindBlob(int Index, const QByteArray& Bytes);

    // Whether the statement leaves the database as it is.
    bool ReadOnly() const;
    int ColumnCount() const;
    QString ColumnName(int Index) const;
    int64_t ColumnInteger(int Index) const;
    TDbValue Column(int Index) const;

private:
    [[noreturn]] void Raise() const;

    TDbConnection& FConnection;
    QString FContext;
    sqlite3_stmt* FHandle = nullptr;
};
