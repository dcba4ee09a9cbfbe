#pragma once
// Splits a text into pieces and adds them to a string list. A piece ends at
// any character of Separators; characters of WhiteSpace at the start of a
// piece are skipped; empty pieces are dropped. A single or double quotation
// mark opens a quoted stretch, up to the same mark or the end of the text,
// in which separators do not split; the marks stay in the piece. Returns the
// number of pieces added.

#include <QString>
#include <cstdint>

class TStrings;

int32_t ExtractStrings(const QString& Separators, const QString& WhiteSpace, const QString& Content, TStrings* Strings);
