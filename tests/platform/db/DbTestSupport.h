#pragma once
// A temporary folder for database files, and short ways to make databases
// and run statements in tests.

#include "support/PrintQString.h"
#include "platform/db/TDbDatabase.h"
#include "platform/db/TDbQuery.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <memory>

// The message of the error f raises; a marker text when it raises none.
template <typename E = EDatabaseError, typename F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

class DbTest : public ::testing::Test {
protected:
    static constexpr const char16_t* Password = u"Secretum1234";

    QString Path(const QString& name) const { return FDir.filePath(name); }

    // A database component named uniquely for this test, on file.
    std::unique_ptr<TDbDatabase> MakeDatabase(const QString& file, const QString& password = QString::fromUtf16(Password))
    {
        auto db = std::make_unique<TDbDatabase>(nullptr);
        db->SetDatabaseName(QStringLiteral("db%1").arg(++FCount));
        db->SetDatabaseFileName(file);
        db->SetPassword(password);
        return db;
    }

    std::unique_ptr<TDbDatabase> CreateDatabase(const QString& file, int32_t pageSize)
    {
        auto db = MakeDatabase(file);
        db->SetPageSize(pageSize);
        db->CreateDatabase();
        return db;
    }

    std::unique_ptr<TDbQuery> MakeQuery(const TDbDatabase& db)
    {
        auto q = std::make_unique<TDbQuery>(nullptr);
        q->SetDatabaseName(db.DatabaseName());
        return q;
    }

    static void SetSql(TDbQuery& q, const QStringList& lines)
    {
        q.Close();
        q.SQL()->Clear();
        for (const QString& line : lines)
            q.SQL()->Add(line);
    }

    static void Exec(TDbQuery& q, const QStringList& lines)
    {
        SetSql(q, lines);
        q.ExecSQL();
    }

    // Every value of column in the rows of a select, in order.
    static QStringList Column(TDbQuery& q, const QStringList& select, const QString& column)
    {
        SetSql(q, select);
        q.Open();
        QStringList values;
        for (; !q.Eof(); q.Next())
            values << q.FieldByName(column)->AsString();
        q.Close();
        return values;
    }

    static QByteArray ReadFile(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    TTemporaryFolder FDir;
    int FCount = 0;
};
