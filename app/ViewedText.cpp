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
// A part too large to show whole ends at a line break this close to its end.
constexpr qsizetype kLineBreakNear = 64 << 10;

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

// Whether every character is shown as it is and no line is too long, as in
// most text files: then the text is shown without a copy.
bool shownAsIs(const QString& Text)
{
    qsizetype column = 0;
    const char16_t* const units = reinterpret_cast<const char16_t*>(Text.constData());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'\n' || c == u'\r')
            column = 0;
        else if (++column > kViewedLineLength || shown(c) != c)
            return false;
    }
    return true;
}

// The characters shown, long lines broken (never inside a surrogate pair).
QString shownLines(const QString& Text)
{
    if (shownAsIs(Text))
        return Text;
    // Written in place: at most one break more per kViewedLineLength
    // characters.
    QString out(Text.size() + Text.size() / kViewedLineLength + 1, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char16_t* from = reinterpret_cast<const char16_t*>(Text.constData());
    const char16_t* const end = from + Text.size();
    qsizetype column = 0;
    for (; from != end; ++from) {
        const char16_t c = *from;
        if (c == u'\n' || c == u'\r') {
            *to++ = c;
            column = 0;
            continue;
        }
        if (column >= kViewedLineLength && !QChar::isLowSurrogate(c)) {
            *to++ = u'\n';
            column = 0;
        }
        *to++ = shown(c);
        ++column;
    }
    out.truncate(to - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

} // namespace

QString ViewedText(const QString& FileName, int64_t Bound)
{
    QByteArray bytes;
    int64_t size = 0;
    {
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        size = stream.Size();
        bytes.resize(qsizetype(std::clamp<int64_t>(size, 0, Bound + kTextCutLookAhead)));
        stream.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    }
    bytes.truncate(TextCut(bytes, qsizetype(Bound), kLineBreakNear));
    QString text = shownLines(isBinary(bytes) ? decodeBinary(bytes) : DecodeTextFile(bytes));
    const int64_t rest = size - bytes.size();
    if (rest > 0) {
        if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
            text += u'\n';
        text += Format(u"The rest of this file (%s bytes) is not shown."_qs,
                       {FormatFloat(QStringLiteral("##,###,###,###,##0"), rest)});
    }
    return text;
}
