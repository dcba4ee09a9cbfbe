/*
 * Parses the picture into digit counts, then gets the value's decimal digits already rounded to
 * the picture's decimals. From those digits it builds the integer part, the fraction and the sign.
 * NaN and infinities return fixed texts before the picture is read.
 */
#include "platform/rtl/FormatFloat.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Picture {
    int MinInt = 0;  // integer digits always shown
    int MinFrac = 0; // decimals always shown
    int MaxFrac = 0; // decimals shown at most
    bool Grouped = false;
};

Picture parse(const QString& format)
{
    Picture p;
    // Only the first "." is the separator; a second one fails the picture.
    const qsizetype point = format.indexOf(u'.');
    const qsizetype intEnd = point < 0 ? format.size() : point;
    bool zeroSeen = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const bool inFraction = i > intEnd;
        if (c == u'0' || c == u'#') {
            if (inFraction) {
                ++p.MaxFrac;
                // MinFrac becomes the position of the last "0": ".0##" gives MinFrac 1 and MaxFrac
                // 3.
                if (c == u'0')
                    p.MinFrac = p.MaxFrac;
            } else {
                // Integer digits count toward the minimum from the first "0" on: "#0#" gives
                // MinInt 2, "##0" gives 1.
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen)
                    ++p.MinInt;
            }
        } else if (c == u',') {
            p.Grouped = p.Grouped || !inFraction;
        } else if (c != u'.' || i != intEnd) {
            throw EConvertError(Format(u"Format picture \"%s\" is not supported"_qs, {format}));
        }
    }
    return p;
}

// The decimal digits of |value| and the number of them before the point,
// rounded half away from zero to maxFrac decimals.
void digitsOf(long double value, int maxFrac, QByteArray& digits, int& intCount)
{
    value = std::fabs(value);
    // Whole values are printed exactly from the integer, without the fifteen-digit limit.
    if (value == std::floor(value) && value < 18446744073709551616.0L) { // below 2^64
        digits = QByteArray::number(qulonglong(value));
        intCount = int(digits.size());
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", value); // d.dddddddddddddde[+-]x
    digits = QByteArray(buffer, 1) + QByteArray(buffer + 2, 14);
    // buffer+17 is the signed exponent after "e": 1234.5 prints "1.23450000000000e+03", giving
    // intCount 4, and 0.05 gives -1.
    intCount = std::atoi(buffer + 17) + 1;

    const int keep = intCount + maxFrac;
    // When the first digit lies beyond the last decimal shown, the value rounds to zero: 0.0004
    // with two decimals has keep -1.
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (keep >= digits.size())
        return;
    // The sign was dropped, so a 5 rounds the magnitude up: half away from zero.
    const bool roundUp = digits.at(keep) >= '5';
    digits.truncate(keep);
    if (!roundUp)
        return;
    int i = keep - 1;
    for (; i >= 0 && digits.at(i) == '9'; --i)
        digits[i] = '0';
    if (i >= 0) {
        digits[i] = char(digits.at(i) + 1);
    } else {
        // All nines carried over: 9.96 to one decimal becomes "100" with intCount 2, read as 10.0.
        digits.prepend('1');
        ++intCount;
    }
}

} // namespace

QString FormatFloat(const QString& Format, long double Value) { return FormatFloat(Format, Value, FormatSettings()); }

QString FormatFloat(const QString& Format, long double Value, const TFormatSettings& Settings)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Picture p = parse(Format);

    QByteArray digits;
    int intCount = 0;
    digitsOf(Value, p.MaxFrac, digits, intCount);

    // Integer digits: leading zeros dropped, then padded to the minimum.
    QByteArray intDigits;
    for (int i = 0; i < intCount; ++i)
        intDigits.append(i < digits.size() ? digits.at(i) : '0');
    while (!intDigits.isEmpty() && intDigits.at(0) == '0')
        intDigits.remove(0, 1);
    while (intDigits.size() < p.MinInt)
        intDigits.prepend('0');

    QByteArray fracDigits;
    for (int i = 0; i < p.MaxFrac; ++i) {
        const int at = intCount + i;
        // Negative positions are zeros before the first digit: 0.05 has intCount -1, so its
        // decimals read "0" and then "5".
        fracDigits.append(at >= 0 && at < digits.size() ? digits.at(at) : '0');
    }
    // Zeros beyond MinFrac are dropped: 1.50 with "0.##" shows "1.5".
    while (fracDigits.size() > p.MinFrac && fracDigits.endsWith('0'))
        fracDigits.chop(1);

    QString text;
    for (qsizetype i = 0; i < intDigits.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right.
        if (p.Grouped && i > 0 && (intDigits.size() - i) % 3 == 0)
            text += Settings.ThousandSeparator;
        text += QChar(intDigits.at(i));
    }
    if (!fracDigits.isEmpty())
        text += Settings.DecimalSeparator + QString::fromLatin1(fracDigits);

    // The sign appears only when a shown digit is non-zero, so -0.001 with "0.00" gives "0.00".
    const bool nonZero = intDigits.count('0') != intDigits.size() || fracDigits.count('0') != fracDigits.size();
    if (Value < 0 && nonZero)
        text.prepend(u'-');
    return text;
}
