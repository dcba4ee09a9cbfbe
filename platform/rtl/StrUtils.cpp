/*
 * Implements string helpers that treat only ASCII specially: trimming of code units up to U+0020,
 * case mapping and case-insensitive comparison of ASCII letters, and integer parsing. StrToInt and
 * StrToIntDef both go through TryStrToInt; the first raises EConvertError on failure, the second
 * returns the fallback. SameText goes through CompareText. No state is shared between calls.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/Exception.h"

namespace {

// Every code unit at or below U+0020 counts as blank, so tabs, line breaks and NUL are trimmed
// too; non-ASCII spaces are not.
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// Only 'A'..'Z' and 'a'..'z' are shifted by 32; any other code unit, accented letters included,
// passes through unchanged.
char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

} // namespace

QString Trim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    // On an empty or all-blank string b meets e and the result is empty; the second loop stops at
    // b, so it never rescans the trimmed start.
    while (b < e && isBlankOrControl(s.at(b)))
        ++b;
    while (e > b && isBlankOrControl(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && isBlankOrControl(s.at(b)))
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && isBlankOrControl(s.at(e - 1)))
        --e;
    return s.left(e);
}

QString IntToStr(int64_t value) { return QString::number(value); }

bool TryStrToInt(const QString& s, int32_t& value)
{
    qsizetype i = 0;
    bool negative = false;
    // One leading sign is allowed before the radix prefix, so "-$10" and "+0x1f" both parse.
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // Rejects an empty string and a bare sign or prefix such as "$" or "0x".
    if (i >= s.size())
        return false;
    int64_t acc = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        acc = acc * base + digit;
        // Stops once the magnitude exceeds 2^32-1, so acc cannot overflow on long digit strings
        // and over-long hex is rejected rather than wrapped.
        if (acc > int64_t(0xFFFFFFFF))
            return false;
    }
    // Decimal is range-checked after the sign is applied: "-2147483648" gives acc 2147483648 and v
    // -2147483648, which is accepted; "2147483648" is rejected.
    if (base == 10) {
        int64_t v = negative ? -acc : acc;
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        value = int32_t(v);
    } else {
        // Hexadecimal literals wrap to 32 bits, as on the original platform.
        uint32_t u = uint32_t(acc);
        // Negation wraps modulo 2^32: "$FFFFFFFF" yields -1, and "-$1" gives 0u-1, also -1.
        value = negative ? int32_t(0u - u) : int32_t(u);
    }
    return true;
}

int32_t StrToInt(const QString& s)
{
    int32_t v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

int32_t StrToIntDef(const QString& s, int32_t fallback)
{
    int32_t v = 0;
    return TryStrToInt(s, v) ? v : fallback;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(asciiLower(c.unicode()));
    return r;
}

QString UpperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(asciiUpper(c.unicode()));
    return r;
}

int CompareText(const QString& a, const QString& b)
{
    qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Both sides are upper-cased, so '_' (0x5F) sorts after every letter; "abc" against "ABD"
        // returns 'C'-'D' = -1.
        int d = int(asciiUpper(a.at(i).unicode())) - int(asciiUpper(b.at(i).unicode()));
        if (d != 0)
            return d;
    }
    // With an equal common prefix the shorter string sorts first: "ab" against "abc" gives -1.
    return int(a.size() - b.size());
}

bool SameText(const QString& a, const QString& b) { return CompareText(a, b) == 0; }
