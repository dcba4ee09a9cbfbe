#include "app/ViewedText.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TextDecoding.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

bool keptAsIs(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

// A control character's picture; any other character as it is.
char16_t shown(char16_t c)
{
    if (c < 0x20 && !keptAsIs(c))
        return char16_t(kControlPictures + c);
    return c == 0x7F ? kDeletePicture : c;
}

QString decodeBinary(const QByteArray& Bytes)
{
    QString text(Bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : Bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80 ? shown(b) : char16_t(QChar::ReplacementCharacter);
    }
    return text;
}

bool isBinary(const QByteArray& Bytes)
{
    return !Bytes.startsWith("\xFF\xFE") && !Bytes.startsWith("\xFE\xFF") && Bytes.contains('\0');
}

// The characters shown, long lines broken (never inside a surrogate pair).
QString shownLines(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + Text.size() / kViewedLineLength);
    qsizetype column = 0;
    for (const QChar ch : Text) {
        if (ch == u'\n' || ch == u'\r') {
            out += ch;
            column = 0;
            continue;
        }
        if (column >= kViewedLineLength && !ch.isLowSurrogate()) {
            out += u'\n';
            column = 0;
        }
        out += QChar(shown(ch.unicode()));
        ++column;
    }
    return out;
}

} // namespace

QString ViewedText(const QString& FileName)
{
    QByteArray bytes;
    int64_t size = 0;
    {
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        size = stream.Size();
        bytes.resize(qsizetype(std::clamp<int64_t>(size, 0, kViewedBytes)));
        stream.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    }
    // A part that stops inside a line ends at the last whole line, so no
    // character is cut in two.
    if (size > bytes.size()) {
        const qsizetype lineEnd = bytes.lastIndexOf('\n');
        if (lineEnd >= bytes.size() / 2)
            bytes.truncate(lineEnd + 1);
    }
    QString text = shownLines(isBinary(bytes) ? decodeBinary(bytes) : DecodeTextFile(bytes));
    const int64_t rest = size - bytes.size();
    if (rest > 0) {
        if (!text.endsWith(u'\n'))
            text += u'\n';
        text += Format(u"The rest of this file (%s bytes) is not shown."_qs,
                       {FormatFloat(QStringLiteral("##,###,###,###,##0"), rest)});
    }
    return text;
}
