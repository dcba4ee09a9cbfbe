#pragma once
// The query component: one statement, written line by line into SQL, run
// on the database whose DatabaseName it names (opened on demand). The
// statement's dialect is translated into SQLite's; ":name" parameters are
// always bound. An open query steps through its rows: Eof, Next and the
// current row's fields by name.

#include "platform/db/TDbField.h"
#include "platform/db/TDbParam.h"
#include "platform/db/DbSqlTokenizer.h"
#include "platform/rtl/TComponent.h"
#include "platform/rtl/TStringList.h"

#include <memory>
#include <vector>

class TDbDatabase;
class TDbStatement;

class TDbQuery : public TComponent {
public:
    explicit TDbQuery(TComponent* AOwner);
    ~TDbQuery() override;

    QString ClassName() const override { return QStringLiteral("TDbQuery"); }

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);
    // The statement's text, one line per entry. Changing it closes the
    // query and forgets the parameters' values.
    TStrings* SQL() { return &FSQL; }

    // Raises EDatabaseError "Parameter '<name>' not found" for a name the
    // statement does not use; names compare without regard to case.
    TDbParam* ParamByName(const QString& Value);

    // Runs a statement on a closed query; raises EDatabaseError with the
    // engine's text when the database refuses it.
    void ExecSQL();
    // Runs a statement that returns rows and stands on the first.
    void Open();
    void Close();
    bool Active() const { return FStatement != nullptr; }
    void SetActive(bool Value);
    void Next();
    // True past the last row, and while closed.
    bool Eof() const { return FEof; }

    // A column of the open result; nil / EDatabaseError "Field '<name>' not found".
    TDbField* FindField(const QString& FieldName) const;
    TDbField* FieldByName(const QString& FieldName) const;

private:
    void SqlChanged();
    void Parse();
    std::vector<QString> Translate();
    TDbParam* FindParam(const QString& Value) const;
    TDbDatabase* Database() const;
    void Run(TDbStatement& Statement);
    void BindParams(TDbStatement& Statement) const;
    void Fetch();
    void Exec();
    void OpenResult();
    [[noreturn]] void Raise(const QString& Message) const;
    template <typename F>
    decltype(auto) Guard(F&& f) const;

    QString FDatabaseName;
    TStringList FSQL;
    bool FParsed = false;
    TDbSqlTokens FTokens;
    std::vector<std::unique_ptr<TDbParam>> FParams;
    TDbDatabase* FDatabase = nullptr;
    std::unique_ptr<TDbStatement> FStatement;
    std::vector<std::unique_ptr<TDbField>> FFields;
    bool FEof = true;
};
