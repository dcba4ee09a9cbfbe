#pragma once
// A modal prompt for one line of text.

#include <QString>

// Shows a box titled Caption with the label Prompt above an edit that
// holds Value, all of it selected, and the buttons "OK" (Enter) and
// "Cancel" (Esc). OK stores the edit's text, as typed, into Value and
// returns true; Cancel or closing the box returns false and leaves Value.
bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value);
