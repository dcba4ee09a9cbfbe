/*
 * Runs the application's schema and bookmark statements through TDbQuery on a fresh encrypted
 * database. SetUp creates the database with logical pages of 9216 and two queries named AlterDB
 * and Query, whose names lead their error messages. RunSchema, AddBookmark, RemoveBookmark and
 * ListBookmarks follow a fixed call order on those two queries. The tests check SQL results and
 * the component's rules: lookup of parameters and fields without case, which call suits which
 * statement, closing when the text or database changes, and the whole-or-nothing effect of a
 * translation into several statements.
 */
#include "BookmarkStatements.h"
#include "DbTestSupport.h"
#include "platform/rtl/Exception.h"

using namespace BookmarkStatements;

namespace {

// One bookmarks row. view fills FOCUSEDVIEW and type fills TYPEBOOK, which together with BOOK and
// PATH are the parameters of the bookmark statements.
struct Bookmark {
    int32_t view;
    int32_t type;
    QString book;
    QString path;
};

} // namespace

class DbQueryTest : public DbTest {
protected:
    void SetUp() override
    {
        // Each test gets its own fixture and temporary folder, so every test starts from a new,
        // empty database file.
        FDb = CreateDatabase(Path(u"quillon.abs"_qs), 9216);
        FAlter = MakeQuery(*FDb);
        FAlter->SetName(u"AlterDB"_qs);
        FQuery = MakeQuery(*FDb);
        FQuery->SetName(u"Query"_qs);
    }

    // The schema steps, as the data module runs them.
    void RunSchema()
    {
        // CreateSftp carries IF NOT EXISTS, so a second run keeps the table. The select for host
        // -1 is opened only to read its field list, and Remark is added only when that list lacks
        // it.
        Exec(*FAlter, CreateSftp);
        FAlter->Close();
        SetSql(*FAlter, SelectSftp);
        FAlter->ParamByName(u"host"_qs)->SetAsWideString(u"-1"_qs);
        FAlter->Open();
        if (!FAlter->FindField(u"Remark"_qs))
            Exec(*FAlter, AddRemark);
        Exec(*FAlter, CreateBookmarks);
        FAlter->Close();
        Exec(*FAlter, CreateTLogins);
        FAlter->Close();
    }

    // ParamByName raises when a name is missing, so each statement given here must have all four
    // parameters.
    static void SetBookmarkParams(TDbQuery& q, const Bookmark& b)
    {
        q.ParamByName(u"FOCUSEDVIEW"_qs)->SetAsInteger(b.view);
        q.ParamByName(u"TYPEBOOK"_qs)->SetAsInteger(b.type);
        q.ParamByName(u"BOOK"_qs)->SetAsWideString(b.book);
        q.ParamByName(u"PATH"_qs)->SetAsWideString(b.path);
    }

    // Add: the delete statement, then the insert statement.
    void AddBookmark(const Bookmark& b)
    {
        // Both texts are loaded before either runs: the delete on FQuery, the insert on FAlter.
        // The delete matches every column exactly, so re-adding an identical bookmark replaces it
        // instead of colliding with the unique index.
        FQuery->Close();
        FQuery->SQL()->Clear();
        for (const QString& l : DeleteBookmark)
            FQuery->SQL()->Add(l);
        FAlter->Close();
        FAlter->SQL()->Clear();
        for (const QString& l : InsertBookmark)
            FAlter->SQL()->Add(l);
        FQuery->Close();
        // Changing a query's text closes it and forgets its parameter values, so the values are
        // set only after each text is in place.
        SetBookmarkParams(*FQuery, b);
        FQuery->ExecSQL();
        FAlter->Close();
        SetBookmarkParams(*FAlter, b);
        FAlter->ExecSQL();
    }

    void RemoveBookmark(const Bookmark& b)
    {
        SetSql(*FQuery, DeleteBookmark);
        SetBookmarkParams(*FQuery, b);
        FQuery->ExecSQL();
    }

    std::vector<Bookmark> ListBookmarks(int32_t view)
    {
        // The rows come back ordered by TYPEBOOK, then BOOK.
        SetSql(*FQuery, SelectBookmarks);
        FQuery->ParamByName(u"FOCUSEDVIEW"_qs)->SetAsInteger(view);
        FQuery->Open();
        std::vector<Bookmark> rows;
        while (!FQuery->Eof()) {
            rows.push_back({FQuery->FieldByName(u"FOCUSEDVIEW"_qs)->AsInteger(), FQuery->FieldByName(u"TYPEBOOK"_qs)->AsInteger(),
                            FQuery->FieldByName(u"BOOK"_qs)->AsWideString(), FQuery->FieldByName(u"PATH"_qs)->AsWideString()});
            FQuery->Next();
        }
        FQuery->Close();
        return rows;
    }

    QStringList Tables()
    {
        // Engine tables whose names start with sqlite are left out, so only the application's
        // tables are listed.
        return Column(*FQuery, {u"select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"_qs},
                      u"name"_qs);
    }

    std::unique_ptr<TDbDatabase> FDb;
    std::unique_ptr<TDbQuery> FAlter, FQuery;
};

TEST_F(DbQueryTest, SchemaStatementsRunAsWrittenAndASecondRunChangesNothing)
{
    RunSchema();
    EXPECT_EQ(Tables(), (QStringList{u"TLogins"_qs, u"bookmarks"_qs, u"sftp"_qs}));
    AddBookmark({1, 1, u"Docs"_qs, u"/home/u/"_qs});
    Exec(*FAlter, {u"insert into sftp (HOST, USERNAME) values ('h', 'u')"_qs});
    // The stored CREATE texts after the first run are compared with those after a second run, to
    // show that the second changes no table.
    const QStringList schema = Column(*FQuery, {u"select sql from sqlite_master order by name"_qs}, u"sql"_qs);

    RunSchema();
    EXPECT_EQ(Column(*FQuery, {u"select sql from sqlite_master order by name"_qs}, u"sql"_qs), schema);
    EXPECT_EQ(ListBookmarks(1).size(), 1u);
    // PORT took its default of 22, and the row survived the second run.
    EXPECT_EQ(Column(*FQuery, {u"select PORT from sftp"_qs}, u"PORT"_qs), QStringList{u"22"_qs});

    // TLogins numbers its rows itself.
    Exec(*FAlter, {u"insert into TLogins (TUNNELID, TUser) values (5, 'a')"_qs});
    Exec(*FAlter, {u"insert into TLogins (TUNNELID, TUser) values (5, 'b')"_qs});
    // IDs 1 and 2 come from the AUTOINCREMENT key, since the inserts give no ID.
    EXPECT_EQ(Column(*FQuery, {u"select ID from TLogins order by ID"_qs}, u"ID"_qs), (QStringList{u"1"_qs, u"2"_qs}));
}

TEST_F(DbQueryTest, MissingRemarkColumnIsAddedAndRowsStay)
{
    // An older sftp table without Remark, written in the dialect's PRIMARY KEY name (...) form.
    // Its row must survive the added column.
    Exec(*FAlter, {u"CREATE TABLE sftp (HOST CHAR(1024) NOT NULL, PORT INTEGER NOT NULL DEFAULT 22,"_qs,
                   u"USERNAME CHAR(254) NOT NULL, PASS CHAR(254), PRIMARY KEY INDHOST (HOST,PORT,USERNAME))"_qs});
    Exec(*FAlter, {u"insert into sftp (HOST, USERNAME, PASS) values ('-1', 'me', 'x')"_qs});
    SetSql(*FAlter, SelectSftp);
    FAlter->ParamByName(u"host"_qs)->SetAsWideString(u"-1"_qs);
    FAlter->Open();
    EXPECT_FALSE(FAlter->Eof());
    EXPECT_EQ(FAlter->FindField(u"Remark"_qs), nullptr);
    // Field names match without case.
    EXPECT_EQ(FAlter->FieldByName(u"username"_qs)->AsString(), u"me"_qs);

    RunSchema();
    SetSql(*FAlter, SelectSftp);
    FAlter->ParamByName(u"host"_qs)->SetAsWideString(u"-1"_qs);
    FAlter->Open();
    ASSERT_NE(FAlter->FindField(u"Remark"_qs), nullptr);
    // The added column reads as NULL for the existing row, and the other columns keep their
    // values.
    EXPECT_TRUE(FAlter->FieldByName(u"REMARK"_qs)->IsNull());
    EXPECT_EQ(FAlter->FieldByName(u"PASS"_qs)->AsString(), u"x"_qs);
    FAlter->Next();
    EXPECT_TRUE(FAlter->Eof());
}

TEST_F(DbQueryTest, BookmarksAreAddedOnceListedByViewAndRemoved)
{
    RunSchema();
    const Bookmark b{1, 0, u"b.txt"_qs, u"/home/u/"_qs};
    const Bookmark a{1, 0, u"a.txt"_qs, u"/home/u/"_qs};
    const Bookmark folder{1, 1, u"A"_qs, u"/home/u/"_qs};
    const Bookmark up{1, 2, u".."_qs, u"/home/u/"_qs};
    const Bookmark otherView{0, 0, u"c.txt"_qs, u"/tmp/"_qs};
    // b and a are added twice, but the delete before each insert keeps one row each, so view 1 has
    // four rows and view 0 has one.
    for (const Bookmark& x : {b, a, folder, up, otherView, b, a})
        AddBookmark(x);

    const std::vector<Bookmark> rows = ListBookmarks(1);
    ASSERT_EQ(rows.size(), 4u);
    // Ordered by TYPEBOOK, then BOOK: the two type 0 books give a.txt before b.txt, followed by
    // the type 1 and type 2 rows.
    const QStringList expectedBooks{u"a.txt"_qs, u"b.txt"_qs, u"A"_qs, u".."_qs};
    const int32_t expectedTypes[] = {0, 0, 1, 2};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].book, expectedBooks[int(i)]);
        EXPECT_EQ(rows[i].type, expectedTypes[i]);
        EXPECT_EQ(rows[i].view, 1);
        EXPECT_EQ(rows[i].path, u"/home/u/"_qs);
    }
    EXPECT_EQ(ListBookmarks(0).size(), 1u);

    RemoveBookmark(b);
    // Same book and path but TYPEBOOK 1. The delete matches on every column, so no row goes.
    RemoveBookmark({1, 1, u"b.txt"_qs, u"/home/u/"_qs}); // another kind: nothing to remove
    const std::vector<Bookmark> left = ListBookmarks(1);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].book, u"a.txt"_qs);
    EXPECT_EQ(ListBookmarks(0).size(), 1u);
}

TEST_F(DbQueryTest, UniqueIndexComparesThePathWithoutCaseAndRefusesTheDuplicate)
{
    RunSchema();
    AddBookmark({1, 0, u"a.txt"_qs, u"/home/A/"_qs});
    // The delete compares PATH exactly and misses /home/A/. The insert then collides with the
    // unique index, which compares the path without case. The message starts with the name of the
    // inserting query.
    const QString message = errorOf([&] { AddBookmark({1, 0, u"a.txt"_qs, u"/home/a/"_qs}); });
    EXPECT_EQ(message, u"AlterDB: The database refused the statement: UNIQUE constraint failed: bookmarks.TYPEBOOK,"
                       u" bookmarks.BOOK, bookmarks.PATH"_qs);
    const std::vector<Bookmark> rows = ListBookmarks(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, u"/home/A/"_qs);
    // Another name or kind in the same folder is a bookmark of its own.
    AddBookmark({1, 0, u"A.txt"_qs, u"/home/a/"_qs});
    AddBookmark({1, 1, u"a.txt"_qs, u"/home/a/"_qs});
    EXPECT_EQ(ListBookmarks(1).size(), 3u);
}

TEST_F(DbQueryTest, ParameterValuesAreStoredLiterally)
{
    RunSchema();
    QString withNul = u"nul"_qs;
    withNul += QChar(0);
    withNul += u"inside"_qs;
    // Values holding quotes, SQL fragments, parameter-like text, a line break, characters beyond
    // the basic plane, unpaired surrogates, an embedded NUL, a long text and an empty one. Each
    // must come back unchanged.
    const QString values[] = {
        u"O'Brien"_qs,
        u"'; DROP TABLE bookmarks; --"_qs,
        u"\" OR 1=1 --"_qs,
        u"x') , (1, 1, 'y', 'z"_qs,
        u":BOOK"_qs,
        u"line\nbreak"_qs,
        u"Ünïcödé ☃ \U0001F600"_qs,
        QString(QChar(0xDC80)) + u"lone surrogate"_qs + QChar(0xD800),
        withNul,
        QString(5000, u'w'),
        u""_qs,
    };
    // Each value gets its own TYPEBOOK, so the list returns in insertion order and no two rows
    // meet in the unique index.
    int type = 0;
    for (const QString& v : values)
        AddBookmark({1, type++, v, v + u"/"_qs});
    const std::vector<Bookmark> rows = ListBookmarks(1);
    ASSERT_EQ(rows.size(), std::size(values));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].type, int32_t(i));
        EXPECT_EQ(rows[i].book, values[i]) << i;
        EXPECT_EQ(rows[i].path, values[i] + u"/"_qs) << i;
    }
    // The table list is unchanged, so none of the values ran as SQL.
    EXPECT_EQ(Tables(), (QStringList{u"TLogins"_qs, u"bookmarks"_qs, u"sftp"_qs}));
}

TEST_F(DbQueryTest, FieldsAndParametersByName)
{
    RunSchema();
    AddBookmark({1, 1, u"n"_qs, u"/p/"_qs});
    SetSql(*FQuery, SelectBookmarks);
    // BOOK is not a parameter of the select. Opening before FOCUSEDVIEW has a value raises and
    // leaves the query closed.
    EXPECT_EQ(errorOf([&] { FQuery->ParamByName(u"BOOK"_qs); }), u"Query: Parameter 'BOOK' not found"_qs);
    EXPECT_EQ(errorOf([&] { FQuery->Open(); }), u"Query: No value for parameter 'FOCUSEDVIEW'"_qs);
    EXPECT_FALSE(FQuery->Active());
    // Parameter names match without case.
    FQuery->ParamByName(u"focusedview"_qs)->SetAsInteger(1);
    FQuery->Open();
    EXPECT_TRUE(FQuery->Active());
    EXPECT_EQ(FQuery->FindField(u"NOSUCH"_qs), nullptr);
    EXPECT_EQ(errorOf([&] { FQuery->FieldByName(u"NOSUCH"_qs); }), u"Query: Field 'NOSUCH' not found"_qs);
    // FindField and FieldByName return the same field object, and FieldName keeps the case of the
    // result column.
    EXPECT_EQ(FQuery->FindField(u"book"_qs), FQuery->FieldByName(u"BOOK"_qs));
    EXPECT_EQ(FQuery->FieldByName(u"Book"_qs)->FieldName(), u"BOOK"_qs);
    EXPECT_EQ(FQuery->FieldByName(u"ID"_qs)->AsInteger(), 1);
    EXPECT_EQ(FQuery->FieldByName(u"TYPEBOOK"_qs)->AsString(), u"1"_qs);
    // Reading a non-numeric text as an integer raises EConvertError, not EDatabaseError.
    EXPECT_EQ(errorOf<EConvertError>([&] { FQuery->FieldByName(u"BOOK"_qs)->AsInteger(); }),
              u"'n' is not a valid integer value"_qs);
    FQuery->Close();
    // After Close no fields are found, and Eof reads true.
    EXPECT_EQ(FQuery->FindField(u"BOOK"_qs), nullptr);
    EXPECT_TRUE(FQuery->Eof());

    // Changing the text closes the query and forgets the values.
    FQuery->Open();
    // Adding even an empty line counts as a change of text.
    FQuery->SQL()->Add(u""_qs);
    EXPECT_FALSE(FQuery->Active());
    EXPECT_EQ(errorOf([&] { FQuery->Open(); }), u"Query: No value for parameter 'FOCUSEDVIEW'"_qs);
    // A literal may run over several lines.
    SetSql(*FQuery, {u"select 'two"_qs, u"lines' as v, :P as p"_qs});
    FQuery->ParamByName(u"p"_qs)->SetAsString(u"x"_qs);
    FQuery->Open();
    EXPECT_EQ(FQuery->FieldByName(u"v"_qs)->AsString(), u"two\nlines"_qs);
    EXPECT_EQ(FQuery->FieldByName(u"p"_qs)->AsString(), u"x"_qs);
    EXPECT_EQ(FQuery->ParamByName(u"P"_qs)->AsString(), u"x"_qs);
}

TEST_F(DbQueryTest, ExecAndOpenRefuseTheWrongKindOfCall)
{
    RunSchema();
    AddBookmark({1, 1, u"n"_qs, u"/p/"_qs});
    SetSql(*FQuery, {u"delete from bookmarks"_qs});
    // Open refuses a statement that returns no rows without running it, so the bookmark stays.
    EXPECT_EQ(errorOf([&] { FQuery->Open(); }), u"Query: The statement returns no rows: run it with ExecSQL"_qs);
    EXPECT_EQ(ListBookmarks(1).size(), 1u);

    SetSql(*FQuery, {u"select * from bookmarks"_qs});
    FQuery->Open();
    // ExecSQL refuses an open query, and Next refuses a closed one.
    EXPECT_EQ(errorOf([&] { FQuery->ExecSQL(); }), u"Query: Cannot perform this operation on an open dataset"_qs);
    FQuery->Close();
    EXPECT_EQ(errorOf([&] { FQuery->Next(); }), u"Query: Cannot perform this operation on a closed dataset"_qs);

    struct Case { const char16_t* sql; const char16_t* message; };
    const Case refused[] = {
        {u"selec * from bookmarks", u"Query: The database refused the statement: near \"selec\": syntax error"},
        {u"select * from nosuch", u"Query: The database refused the statement: no such table: nosuch"},
        {u"insert into bookmarks (BOOK) values (NULL)",
         u"Query: The database refused the statement: NOT NULL constraint failed: bookmarks.BOOK"},
        {u"pragma key = 'x'", u"Query: The statement PRAGMA is not allowed in a query"},
    };
    for (const Case& c : refused) {
        SetSql(*FQuery, {QString::fromUtf16(c.sql)});
        EXPECT_EQ(errorOf([&] { FQuery->ExecSQL(); }), QString::fromUtf16(c.message));
    }
    EXPECT_EQ(ListBookmarks(1).size(), 1u);
}

TEST_F(DbQueryTest, ATranslationIntoSeveralStatementsTakesEffectWholeOrNotAtAll)
{
    Exec(*FAlter, {u"create table t (a INTEGER)"_qs});
    // The list becomes two ADD COLUMN statements. The second fails because a exists, and the first
    // is undone with it, so b is absent.
    EXPECT_THROW(Exec(*FAlter, {u"alter table t add (b WIDESTRING(5), a INTEGER)"_qs}), EDatabaseError);
    SetSql(*FQuery, {u"select * from t"_qs});
    FQuery->Open();
    EXPECT_EQ(FQuery->FindField(u"b"_qs), nullptr);
    FQuery->Close();
    // A valid list then adds both columns. FQuery is reopened after the change, so it sees the new
    // fields.
    Exec(*FAlter, {u"alter table t add (b WIDESTRING(5), c INTEGER)"_qs});
    FQuery->Open();
    EXPECT_NE(FQuery->FindField(u"b"_qs), nullptr);
    EXPECT_NE(FQuery->FindField(u"c"_qs), nullptr);
}

TEST_F(DbQueryTest, QueriesConnectTheirDatabaseAndCloseWithIt)
{
    // The database connects on a query's first Open and not before. Closing the database closes
    // its queries.
    EXPECT_FALSE(FDb->Connected());
    SetSql(*FQuery, {u"select 1 as one"_qs});
    FQuery->Open();
    EXPECT_TRUE(FDb->Connected());
    EXPECT_EQ(FQuery->FieldByName(u"one"_qs)->AsInteger(), 1);
    FDb->Close();
    EXPECT_FALSE(FQuery->Active());
    EXPECT_FALSE(FDb->Connected());

    // SetActive(true) opens like Open. Destroying the database closes the query, whose database
    // name then no longer resolves.
    FQuery->SetActive(true);
    EXPECT_TRUE(FQuery->Active());
    FDb.reset();
    EXPECT_FALSE(FQuery->Active());
    EXPECT_EQ(errorOf([&] { FQuery->Open(); }), QStringLiteral("Query: No database is named '%1'").arg(FQuery->DatabaseName()));
    // A query with no database name fails with a message that carries no query-name prefix.
    TDbQuery unnamed(nullptr);
    unnamed.SQL()->Add(u"select 1"_qs);
    EXPECT_EQ(errorOf([&] { unnamed.Open(); }), u"No database name is set"_qs);
}

TEST_F(DbQueryTest, AQueryOwnedByAComponentGoesWithIt)
{
    // Destroying the owner frees the open query it owns. The database still closes and reports
    // itself disconnected afterwards.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* q = new TDbQuery(owner.get());
    q->SetDatabaseName(FDb->DatabaseName());
    q->SQL()->Add(u"select 1"_qs);
    q->Open();
    owner.reset();
    FDb->Close();
    EXPECT_FALSE(FDb->Connected());
}
