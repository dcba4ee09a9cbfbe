#pragma once
// What the walks of Delete, Properties, Copy and Cut need of the file list's rows,
// copied before the walk starts: the walks let window messages be handled
// after each item, and a command run meanwhile may list another folder and
// free the rows, so they never read a row again once they have begun.

#include <QString>
#include <cstdint>
#include <vector>

class TTreeListView;

struct TFileListRow {
    QString Name;     // cell 0
    QString TypeText; // cell 1
    int32_t Kind;     // cell 10 as a number: 0 file, 1 folder, 2 the ".." row; -1 unreadable
    QString KindText; // cell 10 as it is
    bool Selected;
};

// A row's kind code read from its cell 10 text, Default when the text is no
// number; the usual one-digit text is read without the general parser, since
// a sort of a large folder asks for it a few hundred thousand times.
int32_t KindCodeOf(const QString& Cell, int32_t Default);
// The cell 10 text of Kind. The three codes the rows use share one text
// each: a list of a million rows then holds no copy of its own per row.
QString KindCodeText(int32_t Kind);

// Every top-level row of the list, in display order.
std::vector<TFileListRow> TakeFileListRows(TTreeListView* ListView);
