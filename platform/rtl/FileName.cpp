/*
 * Converts between file-name bytes and strings. DecodeUtf8 is given escapeByte, which maps a byte
 * b to U+DC00+b. FileNameToBytes turns U+DC80 to U+DCFF back into the bytes 0x80 to 0xFF and
 * refuses NUL and any other lone surrogate, setting errno.
 */
#include "platform/rtl/FileName.h"

#include "platform/rtl/Utf8.h"

#include <cerrno>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

char16_t escapeByte(unsigned char byte) { return char16_t(kEscapeBase + byte); }

} // namespace

QString FileNameFromBytes(QByteArrayView bytes) { return DecodeUtf8(bytes, escapeByte); }

bool FileNameToBytes(const QString& name, QByteArray& bytes)
{
    QByteArray out;
    // Three bytes per UTF-16 unit covers the worst case, since a surrogate pair yields four bytes
    // for two units.
    out.reserve(name.size() * 3);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        if (c == 0) {
            errno = EINVAL;
            return false;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, name.at(i + 1).unicode()));
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out.append(char(c - kEscapeBase));
        } else if (QChar::isSurrogate(c)) {
            errno = EILSEQ;
            return false;
        } else {
            AppendUtf8(out, c);
        }
    }
    bytes = std::move(out);
    return true;
}
