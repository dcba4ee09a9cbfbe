#pragma once
// What the viewer shows of a file: the whole file up to kViewedBytes; of a
// larger one only the first part, cut between whole characters and at a
// line break near the end of the part, and a last line that says how much
// is left out, so that a file of any size opens at once in bounded memory.
// Bytes that are not text are shown as such: a control byte (but tab and
// line breaks) as its control picture (U+2400 to U+241F, U+2421 for 127),
// and in a binary file (a zero byte among the bytes read, no UTF-16
// byte-order mark) every byte outside ASCII as the replacement character. A
// line longer than kViewedLineLength characters goes on in the next line, so
// that no single line has to be laid out at once.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The part shown is read whole before the viewer paints, and decoded a
// piece at a time as the memo takes it.
constexpr int64_t kViewedBytes = int64_t(16) << 20;
constexpr qsizetype kViewedLineLength = 1024;

// The text shown of a file, made a piece at a time: the pieces joined are
// the text, whatever their sizes.
class TViewedText {
public:
    // Reads the part shown, Bound standing for kViewedBytes; raises the file
    // stream's error when the file cannot be opened or read.
    explicit TViewedText(const QString& FileName, int64_t Bound = kViewedBytes);

    // The text of about the next Characters characters of the file (never
    // fewer than a few), the note after the last of them; a null string
    // once all has been given.
    QString Next(qsizetype Characters);

private:
    QString Shown(const QString& Decoded);
    QString Note() const;

    QByteArray FBytes;
    // The bytes of the file after the part.
    int64_t FRest = 0;
    bool FBinary = false;
    bool FUtf16 = false;
    // How far the part has been given, and the length of the line it ends
    // in so far.
    qsizetype FAt = 0;
    qsizetype FColumn = 0;
    bool FEndsLine = true;
    bool FNoteGiven = false;
};

// The whole text shown of a file, as TViewedText gives it.
QString ViewedText(const QString& FileName, int64_t Bound = kViewedBytes);
