#include "platform/db/DbSqlTranslator.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

[[noreturn]] void refuse(const QString& why) { throw EDatabaseError(why); }

TDbSqlToken word(const char* text, bool space = true) { return TDbSqlToken{stWord, QLatin1String(text), space}; }
// No blank goes before the comma; the part after it keeps its own SpaceBefore.
TDbSqlToken comma() { return TDbSqlToken{stSymbol, QStringLiteral(","), false}; }

void append(TDbSqlTokens& to, const TDbSqlTokens& from) { to.insert(to.end(), from.begin(), from.end()); }

TDbSqlTokens slice(const TDbSqlTokens& t, size_t from, size_t to) { return TDbSqlTokens(t.begin() + from, t.begin() + to); }

// Index of the ")" that closes the "(" at open.
size_t closingParen(const TDbSqlTokens& t, size_t open)
{
    // Counting starts at the "(" at open; in "( a ( b ) )" depth goes 1, 2, 1, 0 and the last
    // index is returned, and with no match the text is refused.
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].IsSymbol(u'('))
            ++depth;
        else if (t[i].IsSymbol(u')') && --depth == 0)
            return i;
    }
    refuse(QStringLiteral("Unbalanced parentheses in the SQL text"));
}

// Index of the first token at parenthesis depth 0 from start that matches.
template <typename Pred>
size_t findTopLevel(const TDbSqlTokens& t, size_t start, Pred pred)
{
    int depth = 0;
    for (size_t i = start; i < t.size(); ++i) {
        if (depth == 0 && pred(t[i]))
            return i;
        if (t[i].IsSymbol(u'('))
            ++depth;
        else if (t[i].IsSymbol(u')'))
            --depth;
    }
    return t.size();
}

std::vector<TDbSqlTokens> splitAtCommas(const TDbSqlTokens& t)
{
    // At least one part always comes back: an empty list gives one empty part, and "a,,b" gives
    // "a", an empty part and "b".
    std::vector<TDbSqlTokens> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = findTopLevel(t, start, [](const TDbSqlToken& x) { return x.IsSymbol(u','); });
        parts.push_back(slice(t, start, end));
        if (end == t.size())
            return parts;
        start = end + 1;
    }
}

TDbSqlTokens joinWithCommas(const std::vector<TDbSqlTokens>& parts)
{
    TDbSqlTokens out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back(comma());
        append(out, parts[i]);
    }
    return out;
}

// "col NOCASE DESC" -> "col COLLATE NOCASE DESC": the comparison comes before the order in SQLite.
TDbSqlTokens translateIndexColumns(const TDbSqlTokens& cols, QStringList& names)
{
    std::vector<TDbSqlTokens> items = splitAtCommas(cols);
    for (TDbSqlTokens& item : items) {
        if (item.empty() || !item[0].IsName())
            refuse(QStringLiteral("A column name is expected in a key or index"));
        names << item[0].Text;
        TDbSqlTokens collate, order;
        for (size_t i = 1; i < item.size(); ++i) {
            if (item[i].IsWord("NOCASE")) {
                // The NOCASE token gets a blank before it, since it may have followed a quoted
                // name with none, so COLLATE and NOCASE stay apart.
                collate = {word("COLLATE"), item[i]};
                collate[1].SpaceBefore = true;
            } else if (item[i].IsWord("COLLATE") && i + 1 < item.size()) {
                collate = {item[i], item[i + 1]};
                ++i;
            } else if (item[i].IsWord("ASC") || item[i].IsWord("DESC")) {
                order = {item[i]};
            } else {
                refuse(QStringLiteral("Unexpected \"%1\" in the columns of a key or index").arg(item[i].Text));
            }
        }
        // Rebuilt as name, collation, order whatever order they were written in, a later one of
        // each kind replacing an earlier one. Example: "b DESC NOCASE" becomes "b COLLATE NOCASE
        // DESC".
        TDbSqlTokens out{item[0]};
        append(out, collate);
        append(out, order);
        item = out;
    }
    return joinWithCommas(items);
}

// A table element: a column definition, a key or index, or anything else,
// which passes through.
struct Element {
    enum Kind { Column, PrimaryKey, Unique, Other } kind = Other;
    TDbSqlTokens tokens;   // Column and Other: the element; keys: what follows the column list
    // Taken from the element's first token, because Render rebuilds a key from fresh tokens.
    bool spaceBefore = false;
    // Set only for a column whose type was AUTOINCINTEGER; translateCreateTable allows one such
    // element.
    bool autoInc = false;
    TDbSqlTokens keyName;  // empty or the one name token
    TDbSqlToken open, close;
    TDbSqlTokens columns;  // translated column list of a key
    QStringList columnNames;

    TDbSqlTokens Render() const
    {
        if (kind == Column || kind == Other)
            return tokens;
        TDbSqlTokens out;
        if (!keyName.empty())
            out = {word("CONSTRAINT"), keyName[0]};
        if (kind == PrimaryKey)
            append(out, {word("PRIMARY"), word("KEY")});
        else
            out.push_back(word("UNIQUE"));
        out.push_back(open);
        append(out, columns);
        out.push_back(close);
        append(out, tokens);
        // The first token is a fresh word, so the element's original leading blank is put back
        // here.
        out[0].SpaceBefore = spaceBefore;
        return out;
    }
};

// The type of a column definition (its second token) in SQLite's terms.
// Returns whether it was AUTOINCINTEGER.
bool translateColumnType(TDbSqlTokens& def)
{
    if (def.empty() || !def[0].IsName())
        refuse(QStringLiteral("A column definition must start with the column's name"));
    if (def.size() < 2)
        return false;
    // Only the second token is looked at, so arguments stay: "Name WIDESTRING(40)" becomes "Name
    // NVARCHAR(40)".
    TDbSqlToken& type = def[1];
    if (type.IsWord("WIDESTRING")) {
        type.Text = QStringLiteral("NVARCHAR");
    } else if (type.IsWord("AUTOINCINTEGER")) {
        type.Text = QStringLiteral("INTEGER");
        return true;
    }
    return false;
}

Element parseElement(const TDbSqlTokens& t)
{
    Element e;
    e.spaceBefore = !t.empty() && t[0].SpaceBefore;
    size_t i = 0;
    // UNIQUE and UNIQUE INDEX both become Unique, and Render writes them back as plain UNIQUE.
    if (t.size() >= 2 && t[0].IsWord("PRIMARY") && t[1].IsWord("KEY")) {
        e.kind = Element::PrimaryKey;
        i = 2;
    } else if (!t.empty() && t[0].IsWord("UNIQUE")) {
        e.kind = Element::Unique;
        i = (t.size() >= 2 && t[1].IsWord("INDEX")) ? 2 : 1;
    } else if (!t.empty() && t[0].IsName() && !t[0].IsWord("CONSTRAINT") && !t[0].IsWord("CHECK")
               && !t[0].IsWord("FOREIGN")) {
        // A CONSTRAINT, CHECK or FOREIGN element passes through untouched, so a key written as
        // "CONSTRAINT x PRIMARY KEY (...)" is not parsed as a key.
        e.kind = Element::Column;
        e.tokens = t;
        e.autoInc = translateColumnType(e.tokens);
        return e;
    } else {
        e.tokens = t;
        return e;
    }
    // A name between the keyword and "(" is the key's name and is rendered as CONSTRAINT followed
    // by it.
    if (i < t.size() && t[i].IsName())
        e.keyName = {t[i++]};
    if (i >= t.size() || !t[i].IsSymbol(u'('))
        refuse(QStringLiteral("A column list in parentheses is expected after %1").arg(
            e.kind == Element::PrimaryKey ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE INDEX")));
    const size_t close = closingParen(t, i);
    e.open = t[i];
    e.close = t[close];
    e.columns = translateIndexColumns(slice(t, i + 1, close), e.columnNames);
    // What follows the column list, such as a conflict clause, is kept and rendered after the ")".
    e.tokens = slice(t, close + 1, t.size());
    return e;
}

bool hasPrimaryKey(const TDbSqlTokens& def, size_t& afterKey)
{
    for (size_t i = 0; i + 1 < def.size(); ++i)
        if (def[i].IsWord("PRIMARY") && def[i + 1].IsWord("KEY")) {
            // afterKey points past PRIMARY KEY and an optional ASC or DESC, where AUTOINCREMENT
            // must go: "Id INTEGER PRIMARY KEY DESC NOT NULL" gives 5.
            afterKey = i + 2;
            if (afterKey < def.size() && (def[afterKey].IsWord("ASC") || def[afterKey].IsWord("DESC")))
                ++afterKey;
            return true;
        }
    return false;
}

// SQLite numbers rows itself only through an INTEGER PRIMARY KEY
// AUTOINCREMENT column, so the AUTOINCINTEGER column becomes the table's key;
// a key over more columns than it stays as a unique constraint of that name.
void makeAutoIncrementKey(std::vector<Element>& elements, Element& column)
{
    size_t afterKey = 0;
    const bool columnKey = hasPrimaryKey(column.tokens, afterKey);
    bool merged = columnKey;
    for (auto it = elements.begin(); it != elements.end();) {
        if (it->kind != Element::PrimaryKey) {
            ++it;
            continue;
        }
        // A table PRIMARY KEY over just this column is folded into it, name and trailing clause
        // included, and dropped from the list; every other table key, or one met after the merge,
        // becomes UNIQUE.
        if (!merged && it->columnNames.size() == 1 && SameText(it->columnNames[0], column.tokens[0].Text)) {
            if (!it->keyName.empty())
                append(column.tokens, {word("CONSTRAINT"), it->keyName[0]});
            append(column.tokens, {word("PRIMARY"), word("KEY"), word("AUTOINCREMENT")});
            append(column.tokens, it->tokens);
            merged = true;
            it = elements.erase(it);
            continue;
        }
        it->kind = Element::Unique;
        ++it;
    }
    // A column that already declares PRIMARY KEY gets AUTOINCREMENT right after it; with no key
    // anywhere, "Id AUTOINCINTEGER" ends as "Id INTEGER PRIMARY KEY AUTOINCREMENT".
    if (columnKey)
        column.tokens.insert(column.tokens.begin() + afterKey, word("AUTOINCREMENT"));
    else if (!merged)
        append(column.tokens, {word("PRIMARY"), word("KEY"), word("AUTOINCREMENT")});
}

QString translateCreateTable(const TDbSqlTokens& t)
{
    const size_t open = findTopLevel(t, 0, [](const TDbSqlToken& x) { return x.IsSymbol(u'('); });
    // A CREATE TABLE with no "(", such as one built from a SELECT, comes back joined and
    // unchanged.
    if (open == t.size())
        return JoinSqlTokens(t);
    const size_t close = closingParen(t, open);
    std::vector<Element> elements;
    for (const TDbSqlTokens& part : splitAtCommas(slice(t, open + 1, close)))
        elements.push_back(parseElement(part));

    Element* autoInc = nullptr;
    for (Element& e : elements) {
        if (!e.autoInc)
            continue;
        if (autoInc)
            refuse(QStringLiteral("A table can have only one AUTOINCINTEGER column"));
        autoInc = &e;
    }
    if (autoInc) {
        // Worked on as a copy: merging a key shrinks the list around it.
        Element column = *autoInc;
        makeAutoIncrementKey(elements, column);
        // Exactly one element carries autoInc, checked above, so the copy is written back once.
        for (Element& e : elements)
            if (e.autoInc)
                e = column;
    }

    // The tokens outside the parentheses, the table's name and whatever follows ")", are copied as
    // written around the rendered elements.
    TDbSqlTokens out = slice(t, 0, open + 1);
    std::vector<TDbSqlTokens> rendered;
    for (const Element& e : elements)
        rendered.push_back(e.Render());
    append(out, joinWithCommas(rendered));
    append(out, slice(t, close, t.size()));
    return JoinSqlTokens(out);
}

std::vector<QString> translateAlterTable(const TDbSqlTokens& t)
{
    // The search starts at index 3, past ALTER TABLE and the table's name; without a top-level ADD
    // the statement passes joined.
    const size_t add = findTopLevel(t, 3, [](const TDbSqlToken& x) { return x.IsWord("ADD"); });
    if (add == t.size())
        return {JoinSqlTokens(t)};
    TDbSqlTokens head = slice(t, 0, add + 1);
    // COLUMN is always written once, and one already in the source is skipped so it is not
    // doubled.
    head.push_back(word("COLUMN"));
    size_t from = add + 1;
    if (from < t.size() && t[from].IsWord("COLUMN"))
        ++from;
    std::vector<TDbSqlTokens> defs;
    // "ADD (a INT, b TEXT)" gives "ALTER TABLE t ADD COLUMN a INT" and "ALTER TABLE t ADD COLUMN b
    // TEXT"; without parentheses the rest is one definition.
    if (from < t.size() && t[from].IsSymbol(u'(')) {
        const size_t close = closingParen(t, from);
        if (close + 1 != t.size())
            refuse(QStringLiteral("Unexpected \"%1\" after the column list").arg(t[close + 1].Text));
        defs = splitAtCommas(slice(t, from + 1, close));
    } else {
        defs = {slice(t, from, t.size())};
    }
    std::vector<QString> statements;
    for (TDbSqlTokens& def : defs) {
        // An empty definition, as from "ADD ()" or a trailing comma, is refused there as one
        // without a column name.
        if (translateColumnType(def))
            refuse(QStringLiteral("An AUTOINCINTEGER column cannot be added to an existing table"));
        TDbSqlTokens statement = head;
        // A definition after a comma may have no blank before it, so one is forced after COLUMN.
        def[0].SpaceBefore = true;
        append(statement, def);
        statements.push_back(JoinSqlTokens(statement));
    }
    return statements;
}

} // namespace

std::vector<QString> TranslateSql(const TDbSqlTokens& tokens)
{
    TDbSqlTokens t = tokens;
    // Trailing semicolons go first, so "SELECT 1;" counts as one statement and any semicolon left
    // separates two.
    while (!t.empty() && t.back().IsSymbol(u';'))
        t.pop_back();
    if (t.empty())
        refuse(QStringLiteral("The SQL text holds no statement"));
    for (const TDbSqlToken& x : t)
        if (x.IsSymbol(u';'))
            refuse(QStringLiteral("The SQL text holds more than one statement"));
    if (t[0].IsWord("PRAGMA") || t[0].IsWord("ATTACH") || t[0].IsWord("DETACH"))
        refuse(QStringLiteral("The statement %1 is not allowed in a query").arg(t[0].Text.toUpper()));
    if (t.size() > 1 && t[0].IsWord("CREATE") && t[1].IsWord("TABLE"))
        return {translateCreateTable(t)};
    if (t.size() > 2 && t[0].IsWord("ALTER") && t[1].IsWord("TABLE"))
        return translateAlterTable(t);
    return {JoinSqlTokens(t)};
}

std::vector<QString> TranslateSql(const QString& sql) { return TranslateSql(TokenizeSql(sql)); }
