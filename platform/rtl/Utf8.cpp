/*
 * Checks and decodes UTF-8 byte by byte: validSequence decides whether a whole, well-formed
 * sequence starts at a byte, and both Utf8SequenceLength and DecodeUtf8 go through it. AppendUtf8
 * runs the other way, writing one code point's bytes.
 */
#include "platform/rtl/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence starting at p (at most n bytes
// available), or 0 when the bytes there do not form one.
int validSequence(const unsigned char* p, qsizetype n, char32_t& cp)
{
    unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int len;
    char32_t min;
    // C0 and C1 are left out as leads: any two-byte sequence they start is overlong.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is not valid.
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 gives 0, under 0x800, and ED A0 80 gives 0xD800, a surrogate: both are rejected.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

int Utf8SequenceLength(QByteArrayView bytes)
{
    char32_t cp = 0;
    return bytes.isEmpty() ? 0 : validSequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), cp);
}

QString DecodeUtf8(QByteArrayView bytes, char16_t (*invalidByte)(unsigned char byte))
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    if (n == 0)
        return out;
    // No sequence gives more code units than it has bytes: the text is
    // written in place and cut to its length at the end.
    out.resize(n);
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            // Eight ASCII bytes at a time, as most text is.
            uint64_t word = 0;
            // The mask holds each byte's top bit; zero means all eight are ASCII.
            while (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0)) {
                for (int j = 0; j < 8; ++j)
                    units[k + j] = p[i + j];
                i += 8;
                k += 8;
            }
            // After a word holding a non-ASCII byte, one ASCII byte is copied and the loop looks
            // again.
            if (i < n && p[i] < 0x80)
                units[k++] = p[i++];
            continue;
        }
        char32_t cp = 0;
        const int len = validSequence(p + i, n - i, cp);
        if (len == 0) {
            // One unit per stray byte, then decoding resumes at the next byte, which may start a
            // valid sequence.
            units[k++] = invalidByte(p[i]);
            ++i;
        } else {
            // Only four-byte sequences reach 0x10000, and their two units still fit the four units
            // reserved.
            if (cp >= 0x10000) {
                units[k++] = QChar::highSurrogate(cp);
                units[k++] = QChar::lowSurrogate(cp);
            } else {
                units[k++] = char16_t(cp);
            }
            i += len;
        }
    }
    out.resize(k);
    return out;
}

void AppendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Example: 0x20AC gives E2, 82, AC.
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}
