/*
 * The query component. Its SQL text is tokenized lazily, and that step also creates one parameter
 * object per name found; any edit to the text closes the query and throws away tokens and
 * parameters. ExecSQL translates and runs statements that return no rows, wrapping a translation
 * into several statements in a savepoint. Open prepares a single row-returning statement, binds
 * parameters by name, creates one field per column, registers with the database and fetches the
 * first row; Next then fetches until Eof. The public entry points run through Guard, so their
 * errors carry the query's name.
 */
#include "platform/db/TDbQuery.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbSqlTranslator.h"
#include "platform/db/DbStatement.h"
#include "platform/db/TDbDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

TDbQuery::TDbQuery(TComponent* AOwner) : TComponent(AOwner)
{
    // Editing the SQL clears the parameters, so parameter values have to be set after the text.
    FSQL.OnChange = [this](TObject*) { SqlChanged(); };
}

TDbQuery::~TDbQuery() { Close(); }

void TDbQuery::Raise(const QString& Message) const { throw EDatabaseError(Message); }

// Errors name the query they come from, as "Query: <message>".
template <typename F>
decltype(auto) TDbQuery::Guard(F&& f) const
{
    try {
        // decltype(auto) keeps the lambda's return type: TDbParam* for ParamByName, void
        // elsewhere.
        return f();
    } catch (EDatabaseError& e) {
        // The caught exception is changed in place and rethrown with a bare throw, which keeps its
        // dynamic type.
        if (!Name().isEmpty())
            e.SetMessage(Name() + QStringLiteral(": ") + e.Message());
        throw;
    }
}

void TDbQuery::SetDatabaseName(const QString& Value)
{
    Guard([&] {
        if (Active())
            Raise(QStringLiteral("Cannot perform this operation on an open dataset"));
        FDatabaseName = Value;
    });
}

void TDbQuery::SqlChanged()
{
    Close();
    FParsed = false;
    FTokens.clear();
    FParams.clear();
}

// The text is read once it is complete: a literal may run over several lines.
void TDbQuery::Parse()
{
    if (FParsed)
        return;
    // FParsed makes this run once per text. Translate below still runs on every execution.
    FTokens = TokenizeSql(FSQL.Text());
    for (const QString& name : SqlParameterNames(FTokens))
        FParams.push_back(std::make_unique<TDbParam>(name));
    FParsed = true;
}

std::vector<QString> TDbQuery::Translate()
{
    Parse();
    return TranslateSql(FTokens);
}

TDbParam* TDbQuery::FindParam(const QString& Value) const
{
    for (const auto& p : FParams)
        if (SameText(p->Name(), Value))
            return p.get();
    return nullptr;
}

TDbParam* TDbQuery::ParamByName(const QString& Value)
{
    return Guard([&] {
        Parse();
        TDbParam* p = FindParam(Value);
        if (!p)
            Raise(QStringLiteral("Parameter '%1' not found").arg(Value));
        return p;
    });
}

TDbDatabase* TDbQuery::Database() const
{
    if (FDatabaseName.isEmpty())
        Raise(QStringLiteral("No database name is set"));
    // Database() opens a closed database, so running a query connects on its own.
    TDbDatabase* db = TDbDatabase::FindDatabase(FDatabaseName);
    if (!db)
        Raise(QStringLiteral("No database is named '%1'").arg(FDatabaseName));
    db->Open();
    return db;
}

void TDbQuery::BindParams(TDbStatement& Statement) const
{
    // SQLite parameter indexes start at 1.
    for (int i = 1; i <= Statement.ParameterCount(); ++i) {
        const QString name = Statement.ParameterName(i);
        // A "?" parameter has an empty name, and other prefixes lack ":", so both raise.
        if (!name.startsWith(u':'))
            Raise(QStringLiteral("Only named parameters (:name) are supported"));
        // mid(1) drops the colon: ":id" looks up the parameter "id".
        const TDbParam* param = FindParam(name.mid(1));
        if (!param)
            Raise(QStringLiteral("Parameter '%1' not found").arg(name.mid(1)));
        // A parameter holding NULL counts as unassigned, so NULL is never bound from a parameter.
        if (!param->Assigned())
            Raise(QStringLiteral("No value for parameter '%1'").arg(param->Name()));
        Statement.Bind(i, param->Value());
    }
}

void TDbQuery::Run(TDbStatement& Statement)
{
    BindParams(Statement);
    // Steps to completion and discards any rows.
    while (Statement.Step()) {
    }
}

void TDbQuery::ExecSQL() { Guard([this] { Exec(); }); }

void TDbQuery::Exec()
{
    if (Active())
        Raise(QStringLiteral("Cannot perform this operation on an open dataset"));
    const std::vector<QString> statements = Translate();
    TDbConnection& c = Database()->Connection();
    if (statements.size() == 1) {
        TDbStatement s(c, statements[0]);
        Run(s);
        return;
    }
    // A statement that became several takes effect whole or not at all.
    c.Exec(QStringLiteral("SAVEPOINT tessaral_exec"));
    try {
        for (const QString& sql : statements) {
            TDbStatement s(c, sql);
            Run(s);
        }
    } catch (...) {
        // Errors during rollback are swallowed, so the original exception is the one rethrown.
        try {
            c.Exec(QStringLiteral("ROLLBACK TO tessaral_exec"));
            c.Exec(QStringLiteral("RELEASE tessaral_exec"));
        } catch (const Exception&) {
        }
        throw;
    }
    c.Exec(QStringLiteral("RELEASE tessaral_exec"));
}

void TDbQuery::Open() { Guard([this] { OpenResult(); }); }

void TDbQuery::OpenResult()
{
    if (Active())
        return;
    const std::vector<QString> statements = Translate();
    const auto noRows = [this] { Raise(QStringLiteral("The statement returns no rows: run it with ExecSQL")); };
    // A translation into several statements, such as ALTER TABLE adding two columns, cannot be
    // opened.
    if (statements.size() != 1)
        noRows();
    TDbDatabase* db = Database();
    auto s = std::make_unique<TDbStatement>(db->Connection(), statements[0]);
    if (s->ColumnCount() == 0)
        noRows();
    // Binding happens before any field exists. If binding raises, the statement is freed and no
    // fields are left behind.
    BindParams(*s);
    for (int i = 0; i < s->ColumnCount(); ++i)
        FFields.push_back(std::make_unique<TDbField>(s->ColumnName(i)));
    // Statement, database and registration are all set before the first fetch, so Close can fully
    // undo them if the fetch fails.
    FStatement = std::move(s);
    FDatabase = db;
    db->AddQuery(this);
    try {
        Fetch();
    } catch (...) {
        Close();
        throw;
    }
}

void TDbQuery::Fetch()
{
    // Eof is set first, so it stays true when Step raises or finds no row. In that case the fields
    // keep the previous row's values.
    FEof = true;
    if (!FStatement->Step())
        return;
    for (size_t i = 0; i < FFields.size(); ++i)
        FFields[i]->FValue = FStatement->Column(int(i));
    FEof = false;
}

void TDbQuery::Next()
{
    Guard([this] {
        if (!Active())
            Raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
        // Once past the end, Next does nothing instead of stepping a finished statement again.
        if (!FEof)
            Fetch();
    });
}

void TDbQuery::Close()
{
    // Unregistering lets the database's Close loop move past this query.
    if (FDatabase)
        FDatabase->RemoveQuery(this);
    FDatabase = nullptr;
    FStatement.reset();
    FFields.clear();
    FEof = true;
}

void TDbQuery::SetActive(bool Value)
{
    if (Value)
        Open();
    else
        Close();
}

TDbField* TDbQuery::FindField(const QString& FieldName) const
{
    // The first field whose name matches by SameText wins.
    for (const auto& f : FFields)
        if (SameText(f->FieldName(), FieldName))
            return f.get();
    return nullptr;
}

TDbField* TDbQuery::FieldByName(const QString& FieldName) const
{
    return Guard([&] {
        TDbField* f = FindField(FieldName);
        if (!f)
            Raise(QStringLiteral("Field '%1' not found").arg(FieldName));
        return f;
    });
}
