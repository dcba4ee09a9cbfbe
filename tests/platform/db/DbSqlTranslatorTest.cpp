/*
 * Checks the SQL tokenizer and translator against fixed texts. TokenizeSql splits a statement into
 * typed tokens that keep their source text and a flag for preceding white space, SqlParameterNames
 * lists the distinct parameters, and TranslateSql turns one dialect statement into the list of
 * engine statements it needs. The application's bookmark statements go through the translator as
 * whole multi-line texts joined by lines. Refusals are checked by the exact message of the
 * EDatabaseError raised, so any change in wording breaks these tests.
 */
#include "BookmarkStatements.h"
#include "support/PrintQString.h"
#include "platform/db/DbSqlTokenizer.h"
#include "platform/db/DbSqlTranslator.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines of a statement with a newline, so a line comment ends at the line break and a
// literal may span lines, as in a query's SQL list.
QString lines(const QStringList& l) { return l.join(u'\n'); }

// Wraps one expected statement in the vector form TranslateSql returns. An ALTER TABLE ADD with a
// parenthesised list gives one statement per column instead.
std::vector<QString> one(const char16_t* s) { return {QString::fromUtf16(s)}; }

} // namespace

TEST(DbSqlTokenizer, SplitsIntoKindsAndKeepsLiteralsAsWritten)
{
    // One text holding each token kind: bracket, double-quote and backtick quoted names, a doubled
    // quote inside a literal, numbers with an exponent, a leading dot and a hex prefix, a named
    // parameter, multi-character operators, a line comment, a block comment spanning lines, and a
    // non-ASCII word.
    const TDbSqlTokens t = TokenizeSql(QStringLiteral(
        "SELECT x_1,[a b], \"q\"\"x\" , `b`'it''s' 12.5e3 .5 0x1F :p_1<=<>||!= -- rest of line\n"
        "/* block\n comment */ Ä;"));
    // space tells whether white space or a comment came before the token. Ä follows the block
    // comment and has true, while 'it''s' sits directly after `b` and has false, so adjacent
    // tokens are split by kind alone.
    struct Expected { TDbSqlTokenKind kind; QString text; bool space; };
    // Both comments yield no tokens, which leaves 19 entries. Doubled quotes stay in the token
    // text and are not unescaped.
    const Expected expected[] = {
        {stWord, u"SELECT"_qs, false},         {stWord, u"x_1"_qs, true},
        {stSymbol, u","_qs, false},            {stQuotedIdentifier, u"[a b]"_qs, false},
        {stSymbol, u","_qs, false},            {stQuotedIdentifier, u"\"q\"\"x\""_qs, true},
        {stSymbol, u","_qs, true},             {stQuotedIdentifier, u"`b`"_qs, true},
        {stString, u"'it''s'"_qs, false},      {stNumber, u"12.5e3"_qs, true},
        {stNumber, u".5"_qs, true},            {stNumber, u"0x1F"_qs, true},
        {stParameter, u":p_1"_qs, true},       {stSymbol, u"<="_qs, false},
        {stSymbol, u"<>"_qs, false},           {stSymbol, u"||"_qs, false},
        {stSymbol, u"!="_qs, false},           {stWord, u"Ä"_qs, true},
        {stSymbol, u";"_qs, false},
    };
    // ASSERT stops the test on a size mismatch, so the loop never indexes past either array.
    ASSERT_EQ(t.size(), std::size(expected));
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(t[i].Text, expected[i].text) << i;
        EXPECT_EQ(t[i].SpaceBefore, expected[i].space) << i;
    }
}

TEST(DbSqlTokenizer, RefusesUnterminatedLiteralsAndComments)
{
    // Each text ends inside an open literal, quoted name or block comment. In 'a'' the final pair
    // is an escaped quote, so the literal is still open.
    for (const char16_t* bad : {u"select 'abc", u"select \"abc", u"select [abc", u"select 1 /* x", u"select 'a''"}) {
        EXPECT_THROW(TokenizeSql(QString::fromUtf16(bad)), EDatabaseError) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(DbSqlTokenizer, ParameterNamesOnceEachInOrderOfFirstUse)
{
    // Names compare without case, so :A and :b repeat :a and :B and are dropped, and the first
    // spelling is kept. ':c' lies inside a literal and is not a parameter.
    const TDbSqlTokens t = TokenizeSql(QStringLiteral("x = :a and y = :B or z = :A and w = ':c' and v = :b"));
    EXPECT_EQ(SqlParameterNames(t), (QStringList{u"a"_qs, u"B"_qs}));
    // The insert's four parameters come out in the order they first appear in its Values list.
    EXPECT_EQ(SqlParameterNames(TokenizeSql(lines(BookmarkStatements::InsertBookmark))),
              (QStringList{u"FOCUSEDVIEW"_qs, u"TYPEBOOK"_qs, u"BOOK"_qs, u"PATH"_qs}));
}

TEST(DbSqlTranslator, TranslatesTheApplicationsStatements)
{
    using namespace BookmarkStatements;
    struct Case { QStringList in; std::vector<QString> out; };
    // Every expected text is a single line, so line breaks in the joined input fold to single
    // spaces. AUTOINCINTEGER, WIDESTRING and named PRIMARY KEY forms come out in engine syntax,
    // while the remaining words keep their case.
    const Case cases[] = {
        {CreateSftp, one(u"CREATE TABLE IF NOT EXISTS sftp ( HOST CHAR(1024) NOT NULL, PORT INTEGER NOT NULL DEFAULT 22,"
                         u" USERNAME CHAR(254) NOT NULL, PASS CHAR(254), Remark NVARCHAR(1024),"
                         u" CONSTRAINT INDHOST PRIMARY KEY (HOST,PORT,USERNAME))")},
        {SelectSftp, one(u"select * from sftp where host = :host")},
        {AddRemark, one(u"alter table sftp add COLUMN Remark NVARCHAR(1024)")},
        {CreateBookmarks, one(u"CREATE TABLE IF NOT EXISTS bookmarks ( ID INTEGER NOT NULL CONSTRAINT Ind_IDID PRIMARY KEY"
                              u" AUTOINCREMENT, FOCUSEDVIEW SMALLINT NOT NULL DEFAULT 1, TYPEBOOK SMALLINT NOT NULL DEFAULT 1,"
                              u" BOOK NVARCHAR(255) NOT NULL, PATH NVARCHAR(4096) NOT NULL,"
                              u" CONSTRAINT Ind_BOOKMARKS UNIQUE (TYPEBOOK,BOOK,PATH COLLATE NOCASE))")},
        {CreateTLogins, one(u"CREATE TABLE IF NOT EXISTS TLogins ( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
                            u" TUNNELID INTEGER NOT NULL, TUser NVARCHAR(254), TPassword NVARCHAR(254),"
                            u" Remark NVARCHAR(1024), CONSTRAINT IND_TLOGIN UNIQUE (ID,TUNNELID))")},
        {DeleteBookmark, one(u"delete from bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW and TYPEBOOK = :TYPEBOOK"
                             u" and BOOK = :BOOK and PATH = :PATH")},
        {InsertBookmark, one(u"insert into bookmarks ( FOCUSEDVIEW, TYPEBOOK, BOOK, PATH ) Values ("
                             u" :FOCUSEDVIEW, :TYPEBOOK, :BOOK, :PATH )")},
        {SelectBookmarks, one(u"Select * from bookmarks where FOCUSEDVIEW = :FOCUSEDVIEW order by TYPEBOOK,BOOK")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateSql(lines(c.in)), c.out) << lines(c.in).toStdString();
}

TEST(DbSqlTranslator, TableOfDialectCases)
{
    struct Case { const char16_t* in; std::vector<QString> out; };
    // Named keys follow the rules below. PRIMARY KEY k (a) becomes CONSTRAINT k UNIQUE (a) when an
    // AUTOINCINTEGER column already holds the primary key. UNIQUE INDEX u (a DESC NOCASE) becomes
    // CONSTRAINT u UNIQUE with COLLATE NOCASE moved before DESC. AUTOINCREMENT goes after an
    // explicit PRIMARY KEY DESC.
    const Case cases[] = {
        // literals, quoted names and parameters are never touched
        {u"select 'WIDESTRING(5)', \"AUTOINCINTEGER\" from t where a = 'x; -- y' and b=:NOCASE",
         one(u"select 'WIDESTRING(5)', \"AUTOINCINTEGER\" from t where a = 'x; -- y' and b=:NOCASE")},
        {u"insert into t values (:a||'O''Brien')", one(u"insert into t values (:a||'O''Brien')")},
        // comments go, white space folds, trailing semicolons go
        {u"select 1 -- note\n  from /* c */ t;;", one(u"select 1 from t")},
        // a column named like a type keeps its name
        {u"create table t (WIDESTRING WIDESTRING(3), AUTOINCINTEGER INTEGER)",
         one(u"create table t (WIDESTRING NVARCHAR(3), AUTOINCINTEGER INTEGER)")},
        {u"CREATE TABLE t (a WIDESTRING, b AUTOINCINTEGER)",
         one(u"CREATE TABLE t (a NVARCHAR, b INTEGER PRIMARY KEY AUTOINCREMENT)")},
        {u"CREATE TABLE t (b AUTOINCINTEGER PRIMARY KEY DESC, c INT)",
         one(u"CREATE TABLE t (b INTEGER PRIMARY KEY DESC AUTOINCREMENT, c INT)")},
        {u"CREATE TABLE t (a INT, b INT, PRIMARY KEY (a,b))", one(u"CREATE TABLE t (a INT, b INT, PRIMARY KEY (a,b))")},
        {u"CREATE TABLE t (a INT, id AUTOINCINTEGER, PRIMARY KEY k (a))",
         one(u"CREATE TABLE t (a INT, id INTEGER PRIMARY KEY AUTOINCREMENT, CONSTRAINT k UNIQUE (a))")},
        {u"CREATE TABLE t (a TEXT, UNIQUE INDEX u (a DESC NOCASE), UNIQUE (a))",
         one(u"CREATE TABLE t (a TEXT, CONSTRAINT u UNIQUE (a COLLATE NOCASE DESC), UNIQUE (a))")},
        {u"CREATE TABLE t (a TEXT, CONSTRAINT c CHECK (a <> ''))", one(u"CREATE TABLE t (a TEXT, CONSTRAINT c CHECK (a <> ''))")},
        {u"ALTER TABLE t ADD (a WIDESTRING(4), b INTEGER DEFAULT 0)",
         {u"ALTER TABLE t ADD COLUMN a NVARCHAR(4)"_qs, u"ALTER TABLE t ADD COLUMN b INTEGER DEFAULT 0"_qs}},
        {u"ALTER TABLE t ADD c WIDESTRING(4)", one(u"ALTER TABLE t ADD COLUMN c NVARCHAR(4)")},
        {u"ALTER TABLE t ADD COLUMN c INT", one(u"ALTER TABLE t ADD COLUMN c INT")},
        {u"ALTER TABLE t RENAME TO u", one(u"ALTER TABLE t RENAME TO u")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateSql(QString::fromUtf16(c.in)), c.out) << QString::fromUtf16(c.in).toStdString();
}

TEST(DbSqlTranslator, RefusesWhatItCannotTranslateSafely)
{
    struct Case { const char16_t* in; const char16_t* message; };
    const Case cases[] = {
        {u"", u"The SQL text holds no statement"},
        {u" ; ", u"The SQL text holds no statement"},
        {u"select 1; drop table t", u"The SQL text holds more than one statement"},
        {u"pragma cipher_page_size = 9216", u"The statement PRAGMA is not allowed in a query"},
        {u"ATTACH 'x' AS y", u"The statement ATTACH is not allowed in a query"},
        {u"detach y", u"The statement DETACH is not allowed in a query"},
        {u"CREATE TABLE t (a AUTOINCINTEGER, b AUTOINCINTEGER)", u"A table can have only one AUTOINCINTEGER column"},
        {u"ALTER TABLE t ADD (a AUTOINCINTEGER)", u"An AUTOINCINTEGER column cannot be added to an existing table"},
        {u"ALTER TABLE t ADD (a INT) b", u"Unexpected \"b\" after the column list"},
        {u"CREATE TABLE t (a INT, PRIMARY KEY k a)", u"A column list in parentheses is expected after PRIMARY KEY"},
        {u"CREATE TABLE t (a INT, UNIQUE INDEX u (a FOO))", u"Unexpected \"FOO\" in the columns of a key or index"},
        {u"CREATE TABLE t (a INT", u"Unbalanced parentheses in the SQL text"},
    };
    for (const Case& c : cases) {
        // A translation that succeeds is reported through ADD_FAILURE. An exception of another
        // type escapes the try and fails the test on its own.
        try {
            TranslateSql(QString::fromUtf16(c.in));
            ADD_FAILURE() << "accepted: " << QString::fromUtf16(c.in).toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.message)) << QString::fromUtf16(c.in).toStdString();
        }
    }
}
