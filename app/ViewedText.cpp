#include "app/ViewedText.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/LargePages.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TextDecoding.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;
// A part too large to show whole ends at a line break this close to its end.
constexpr qsizetype kLineBreakNear = 64 << 10;
// A piece asks for at least this many bytes, so that it always holds a
// whole character.
constexpr qsizetype kLeastPiece = 4;

bool keptAsIs(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

// A control character's picture; any other character as it is.
char16_t shown(char16_t c)
{
    if (c < 0x20 && !keptAsIs(c))
        return char16_t(kControlPictures + c);
    return c == 0x7F ? kDeletePicture : c;
}

QString decodeBinary(QByteArrayView Bytes)
{
    QString text(Bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : Bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80 ? shown(b) : char16_t(QChar::ReplacementCharacter);
    }
    return text;
}

bool isUtf16(const QByteArray& Bytes) { return Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"); }

bool isBinary(const QByteArray& Bytes) { return !isUtf16(Bytes) && Bytes.contains('\0'); }

// Whether every character is shown as it is and no line grows too long from
// Column on, as in most text files: then the text is shown without a copy.
// Column becomes the length of the last line.
bool shownAsIs(const QString& Text, qsizetype& Column)
{
    qsizetype column = Column;
    const char16_t* const units = reinterpret_cast<const char16_t*>(Text.constData());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'\n' || c == u'\r')
            column = 0;
        else if (++column > kViewedLineLength || shown(c) != c)
            return false;
    }
    Column = column;
    return true;
}

// The characters shown, long lines broken (never inside a surrogate pair),
// the text going on a line Column long.
QString shownLines(const QString& Text, qsizetype& Column)
{
    if (shownAsIs(Text, Column))
        return Text;
    // Written in place: at most one break more per kViewedLineLength
    // characters.
    QString out(Text.size() + Text.size() / kViewedLineLength + 1, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char16_t* from = reinterpret_cast<const char16_t*>(Text.constData());
    const char16_t* const end = from + Text.size();
    qsizetype column = Column;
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
    Column = column;
    out.truncate(to - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

} // namespace

TViewedText::TViewedText(const QString& FileName, int64_t Bound)
{
    int64_t size = 0;
    {
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        size = stream.Size();
        FBytes.resize(qsizetype(std::clamp<int64_t>(size, 0, Bound + kTextCutLookAhead)));
        AdviseLargePages(FBytes.data(), FBytes.size());
        stream.ReadBuffer(FBytes.data(), int32_t(FBytes.size()));
    }
    FBytes.truncate(TextCut(FBytes, qsizetype(Bound), kLineBreakNear));
    FRest = size - FBytes.size();
    FBinary = isBinary(FBytes);
    FUtf16 = isUtf16(FBytes);
}

QString TViewedText::Next(qsizetype Characters)
{
    const qsizetype wanted = std::max(Characters, kLeastPiece);
    const qsizetype bytes = FUtf16 ? std::min(wanted, std::numeric_limits<qsizetype>::max() / 2) * 2 : wanted;
    while (FAt < FBytes.size()) {
        qsizetype end = FBytes.size() - FAt <= bytes ? FBytes.size() : FAt + bytes;
        QString decoded;
        if (FBinary) {
            decoded = decodeBinary(QByteArrayView(FBytes).sliced(FAt, end - FAt));
        } else {
            // Each piece ends between whole characters, after a line break
            // where it holds one: the cut moves back three bytes at most,
            // to the start of a character.
            if (end < FBytes.size())
                end = TextCut(FBytes, end, end - FAt - (kLeastPiece - 1));
            decoded = DecodeTextFilePart(FBytes, FAt, end);
        }
        FAt = end;
        if (FAt == FBytes.size()) {
            // The part is all given: its bytes are no longer needed.
            FBytes = QByteArray();
            FAt = 0;
        }
        // A piece that held only the byte-order mark shows nothing.
        if (QString text = Shown(decoded); !text.isEmpty())
            return text;
    }
    if (FNoteGiven || FRest <= 0)
        return QString();
    FNoteGiven = true;
    return Note();
}

QString TViewedText::Shown(const QString& Decoded)
{
    QString text = shownLines(Decoded, FColumn);
    if (!text.isEmpty())
        FEndsLine = text.endsWith(u'\n') || text.endsWith(u'\r');
    return text;
}

QString TViewedText::Note() const
{
    const QString note = Format(u"The rest of this file (%s bytes) is not shown."_qs,
                                {FormatFloat(QStringLiteral("##,###,###,###,##0"), FRest)});
    return FEndsLine ? note : u'\n' + note;
}

QString ViewedText(const QString& FileName, int64_t Bound)
{
    TViewedText viewed(FileName, Bound);
    QString text;
    for (QString piece; !(piece = viewed.Next(std::numeric_limits<qsizetype>::max() / 2)).isNull();)
        text += piece;
    return text;
}
