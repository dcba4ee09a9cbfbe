/*
 * Decodes a text file's bytes after its byte-order mark and chooses cut points for decoding it in
 * parts. TextCut aligns a limit to a whole character, then pulls it back after a nearby line
 * break; both entry points read the mark from the start of bytes, which must be the file's start.
 */
#include "platform/rtl/TextDecoding.h"

#include "platform/rtl/Utf8.h"

#include <QChar>

#include <algorithm>

namespace {

// Windows-1252 at 0x80..0x9F; its five unassigned codes keep their C1 value.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t cp1252(unsigned char byte)
{
    // Bytes outside 0x80..0x9F keep their value as a code point: 0xE9 gives U+00E9.
    return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// The encoding a byte-order mark names, and the mark's length.
struct TEncoding {
    enum TKind { Utf8, Utf16LE, Utf16BE };
    TKind Kind;
    qsizetype Mark;
};

TEncoding encodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {TEncoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {TEncoding::Utf16BE, 2};
    return {TEncoding::Utf8, 0};
}

char16_t utf16Unit(const unsigned char* p, bool bigEndian)
{
    return bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString out;
    out.reserve(bytes.size() / 2 + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    // With 5 bytes, units come from bytes 0..1 and 2..3; byte 4 becomes the replacement character.
    for (; i + 1 < bytes.size(); i += 2)
        out.append(QChar(utf16Unit(p + i, bigEndian)));
    if (i < bytes.size())
        out.append(QChar(QChar::ReplacementCharacter));
    return out;
}

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// A cut at At would split the valid sequence of a lead byte before it. A
// lead byte never continues another sequence, so the decoder starts one
// there.
bool insideUtf8(QByteArrayView bytes, qsizetype at, qsizetype mark)
{
    // Looks back at most 3 bytes, never into the mark. Example: a, E2, 82, AC with at 2: the lead
    // at 1 is valid for 3 bytes, to 4, past 2.
    for (qsizetype lead = std::max(mark, at - 3); lead < at; ++lead)
        if (static_cast<unsigned char>(bytes[lead]) >= 0xC2 && lead + Utf8SequenceLength(bytes.sliced(lead)) > at)
            return true;
    return false;
}

qsizetype cutUtf8(QByteArrayView bytes, qsizetype limit, qsizetype near, qsizetype mark)
{
    qsizetype cut = limit;
    while (cut > mark && insideUtf8(bytes, cut, mark))
        --cut;
    // Line breaks are ASCII, which no sequence holds.
    const qsizetype from = std::max(mark, cut - near);
    const QByteArrayView tail = bytes.sliced(from, cut - from);
    // Example: cut 100, Near 20: the tail is bytes 80..99, and a LF at 95 gives 96; taking the
    // later break cuts after the LF of a CR LF.
    const qsizetype lineEnd = std::max(tail.lastIndexOf('\n'), tail.lastIndexOf('\r'));
    return lineEnd < 0 ? cut : from + lineEnd + 1;
}

qsizetype cutUtf16(QByteArrayView bytes, qsizetype limit, qsizetype near, qsizetype mark, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Keeps the cut a whole number of units past the mark: mark 2, limit 9 gives 8.
    qsizetype cut = mark + (limit - mark) / 2 * 2;
    // A cut between a high and a following low surrogate steps back one unit.
    if (cut > mark && cut + 1 < bytes.size() && QChar::isHighSurrogate(utf16Unit(p + cut - 2, bigEndian))
        && QChar::isLowSurrogate(utf16Unit(p + cut, bigEndian)))
        cut -= 2;
    for (qsizetype unit = cut - 2; unit >= std::max(mark, cut - near); unit -= 2)
        if (isLineBreak(utf16Unit(p + unit, bigEndian)))
            return unit + 2;
    return cut;
}

} // namespace

QString DecodeTextFile(QByteArrayView bytes)
{
    return DecodeTextFilePart(bytes, 0, bytes.size());
}

QString DecodeTextFilePart(QByteArrayView bytes, qsizetype From, qsizetype To)
{
    const TEncoding encoding = encodingOf(bytes);
    // The mark is never part of a part, even one asked from 0.
    const qsizetype from = std::max(From, encoding.Mark);
    if (To <= from)
        return QString();
    const QByteArrayView text = bytes.sliced(from, To - from);
    switch (encoding.Kind) {
    case TEncoding::Utf16LE:
        return decodeUtf16(text, false);
    case TEncoding::Utf16BE:
        return decodeUtf16(text, true);
    case TEncoding::Utf8:
        break;
    }
    return DecodeUtf8(text, cp1252);
}

qsizetype TextCut(QByteArrayView bytes, qsizetype Limit, qsizetype Near)
{
    if (bytes.size() <= Limit)
        return bytes.size();
    const TEncoding encoding = encodingOf(bytes);
    // A limit inside the mark leaves no text before the cut.
    if (Limit <= encoding.Mark)
        return 0;
    if (encoding.Kind == TEncoding::Utf8)
        return cutUtf8(bytes, Limit, Near, encoding.Mark);
    return cutUtf16(bytes, Limit, Near, encoding.Mark, encoding.Kind == TEncoding::Utf16BE);
}
