/*
 * Scans the text once by index: it skips leading whitespace, reads up to a separator outside
 * quotes and adds each non-empty piece. A null list adds nothing and gives 0.
 */
#include "platform/rtl/ExtractStrings.h"

#include "platform/rtl/StringsUpdate.h"

int32_t ExtractStrings(const QString& Separators, const QString& WhiteSpace, const QString& Content, TStrings* Strings)
{
    if (!Strings)
        return 0;
    int32_t added = 0;
    const qsizetype n = Content.size();
    qsizetype i = 0;
    TStringsUpdate bracket(*Strings);
    while (i < n) {
        while (i < n && WhiteSpace.contains(Content.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < n && !Separators.contains(Content.at(i))) {
            const QChar c = Content.at(i++);
            if (c == u'\'' || c == u'"') {
                while (i < n && Content.at(i) != c)
                    ++i;
                if (i < n)
                    ++i; // the closing mark
            }
        }
        // With separators "," and whitespace " ", "a, 'b,c',,d" gives "a", "'b,c'" and "d": the
        // empty stretch between the two commas is dropped, and trailing whitespace stays in a
        // piece.
        if (i > start) {
            Strings->Add(Content.mid(start, i - start));
            ++added;
        }
        ++i; // the separator
    }
    return added;
}
