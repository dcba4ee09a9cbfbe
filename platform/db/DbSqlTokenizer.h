#pragma once
// Splits SQL text into tokens: words, quoted identifiers, string literals,
// numbers, ":name" parameters and symbols. Comments and white space are
// dropped; each token remembers whether white space stood before it, so
// that the text can be put together again as it was written.

#include <QString>
#include <QStringList>
#include <vector>

enum TDbSqlTokenKind { stWord, stQuotedIdentifier, stString, stNumber, stParameter, stSymbol };

struct TDbSqlToken {
    TDbSqlTokenKind Kind = stSymbol;
    QString Text;            // as written, quotes and the parameter's colon included
    bool SpaceBefore = false;

    // A bare word equal to word, ignoring the case of ASCII letters.
    bool IsWord(const char* word) const;
    bool IsSymbol(char16_t c) const { return Kind == stSymbol && Text.size() == 1 && Text.at(0) == c; }
    // A column, table or index name: a bare word or a quoted identifier.
    bool IsName() const { return Kind == stWord || Kind == stQuotedIdentifier; }
};

using TDbSqlTokens = std::vector<TDbSqlToken>;

// Raises EDatabaseError for an unterminated literal, quoted identifier or comment.
TDbSqlTokens TokenizeSql(const QString& sql);

// The tokens joined again: one blank where the source had white space.
QString JoinSqlTokens(const TDbSqlTokens& tokens);

// The names of the ":name" parameters in order of first use, each once
// (compared without regard to the case of ASCII letters), without the colon.
QStringList SqlParameterNames(const TDbSqlTokens& tokens);
