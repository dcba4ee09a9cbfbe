/*
 * Scans SQL text once, left to right, into tokens. Scanner::Run skips white space and both comment
 * forms while noting that a gap was seen, and hands everything else to next, which picks the kind
 * from the first character and moves the index past the token. The SpaceBefore flag set there is
 * what JoinSqlTokens turns back into one blank, and SqlParameterNames reads the parameter tokens.
 * Unterminated quotes and block comments raise EDatabaseError; anything unrecognised becomes a
 * symbol of one or two characters.
 */
#include "platform/db/DbSqlTokenizer.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

#include <QStringList>

namespace {

// Any character at or above 0x80 starts a word, so non-ASCII names need no quotes; digits and '$'
// may follow but not start one.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == u'$'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

class Scanner {
public:
    explicit Scanner(const QString& sql) : s(sql) {}

    TDbSqlTokens Run()
    {
        TDbSqlTokens tokens;
        bool space = false;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                ++i;
                space = true;
            } else if (c == u'-' && peek(1) == u'-') {
                // The newline is left to be skipped as white space; at the end of the text the
                // comment simply stops.
                while (i < s.size() && s.at(i) != u'\n')
                    ++i;
                space = true;
            } else if (c == u'/' && peek(1) == u'*') {
                const qsizetype end = s.indexOf(u"*/", i + 2);
                if (end < 0)
                    throw EDatabaseError(QStringLiteral("Unterminated comment in the SQL text"));
                i = end + 2;
                space = true;
            } else {
                tokens.push_back(next(space));
                space = false;
            }
        }
        return tokens;
    }

private:
    // Past the end a null QChar comes back, which matches no test, so callers need no bounds
    // check.
    QChar peek(qsizetype ahead) const { return i + ahead < s.size() ? s.at(i + ahead) : QChar(); }

    TDbSqlToken next(bool space)
    {
        const qsizetype start = i;
        const QChar c = s.at(i);
        TDbSqlTokenKind kind = stSymbol;
        if (isWordStart(c)) {
            kind = stWord;
            skipWord();
        } else if (c == u'\'') {
            kind = stString;
            skipQuoted(u'\'', "string literal");
        } else if (c == u'"' || c == u'`') {
            kind = stQuotedIdentifier;
            skipQuoted(c.unicode(), "quoted identifier");
        } else if (c == u'[') {
            kind = stQuotedIdentifier;
            skipQuoted(u']', "quoted identifier");
        } else if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) {
            kind = stNumber;
            skipNumber();
        } else if (c == u':' && isWordPart(peek(1))) {
            kind = stParameter;
            ++i;
            skipWord();
        } else {
            // One character is taken first, then peek(0) looks at the next; a listed pair makes it
            // two. Example: "<=" is one symbol, "<-" two.
            static const char16_t* const pairs[] = {u"<=", u">=", u"<>", u"!=", u"==", u"||", u"<<", u">>"};
            i += 1;
            for (const char16_t* p : pairs)
                if (c == p[0] && peek(0) == p[1]) {
                    i += 1;
                    break;
                }
        }
        return TDbSqlToken{kind, s.mid(start, i - start), space};
    }

    void skipWord()
    {
        while (i < s.size() && isWordPart(s.at(i)))
            ++i;
    }

    // A doubled closing quote stands for itself inside the quotes.
    void skipQuoted(char16_t close, const char* what)
    {
        ++i;
        for (;;) {
            if (i >= s.size())
                throw EDatabaseError(QStringLiteral("Unterminated %1 in the SQL text").arg(QLatin1String(what)));
            if (s.at(i) == close) {
                // A closing ']' cannot be doubled; for quotes, '' inside '...' or "" inside "..."
                // is kept and scanning goes on, so 'it''s' is one string token.
                if (close != u']' && peek(1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    }

    void skipNumber()
    {
        // "0x" takes only hex digits after it; with none following, the token is just "0x".
        if (s.at(i) == u'0' && (peek(1) == u'x' || peek(1) == u'X')) {
            i += 2;
            while (i < s.size() && isHexDigit(s.at(i)))
                ++i;
            return;
        }
        while (i < s.size() && isDigit(s.at(i)))
            ++i;
        if (i < s.size() && s.at(i) == u'.') {
            ++i;
            while (i < s.size() && isDigit(s.at(i)))
                ++i;
        }
        if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
            // An exponent is taken only when digits follow, after an optional sign: in "1e+x" the
            // number is "1" and "e" starts a word.
            qsizetype j = i + 1;
            if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
                ++j;
            if (j < s.size() && isDigit(s.at(j))) {
                i = j;
                while (i < s.size() && isDigit(s.at(i)))
                    ++i;
            }
        }
    }

    // A reference to the caller's text: a Scanner must not outlive the string it scans.
    const QString& s;
    qsizetype i = 0;
};

} // namespace

bool TDbSqlToken::IsWord(const char* word) const
{
    return Kind == stWord && SameText(Text, QLatin1String(word));
}

TDbSqlTokens TokenizeSql(const QString& sql) { return Scanner(sql).Run(); }

QString JoinSqlTokens(const TDbSqlTokens& tokens)
{
    QString out;
    for (const TDbSqlToken& t : tokens) {
        // No blank goes before the first token, even when the source began with white space.
        if (t.SpaceBefore && !out.isEmpty())
            out += u' ';
        out += t.Text;
    }
    return out;
}

QStringList SqlParameterNames(const TDbSqlTokens& tokens)
{
    QStringList names;
    for (const TDbSqlToken& t : tokens) {
        if (t.Kind != stParameter)
            continue;
        const QString name = t.Text.mid(1);
        bool seen = false;
        // The first spelling of a name wins: ":Id" then ":ID" gives just "Id".
        for (const QString& n : names)
            seen = seen || SameText(n, name);
        if (!seen)
            names << name;
    }
    return names;
}
