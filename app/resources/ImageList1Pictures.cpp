/*
 * Draws the main window's 26 list pictures in code. Each picture is a lambda that draws through a
 * Cell, which shifts every horizontal coordinate into its 16-pixel slot of one wide bitmap strip.
 * LoadImageList1Pictures fills the strip with the transparency key and runs the drawings in vector
 * order, so a drawing's position is its picture's index. It then adds the strip to the list masked
 * by that key. The strip's width comes from ImageList1PictureCount, so the vector must hold
 * exactly that many drawings.
 */
#include "app/resources/ImageList1Pictures.h"

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TImageList.h"

#include <functional>
#include <vector>

namespace {

// This colour is filled under every drawing and is masked out when the strip is added, so no
// drawing may use it for visible pixels.
constexpr TColor transparentKey = clFuchsia;
constexpr TColor outline = RGB(96, 96, 96);
constexpr TColor folderYellow = RGB(240, 200, 80);
constexpr TColor paper = clWhite;

// Draws on one 16 by 16 cell of the strip, in the cell's coordinates.
class Cell {
public:
    // X is the cell's left edge in the strip; for example, index 3 starts at x 48. Only horizontal
    // coordinates are shifted, because the strip is a single cell high.
    Cell(TCanvas* Canvas, int Index) : C(Canvas), X(Index * 16) {}

    // Draws a rectangle outlined in Pen and filled with Fill. The pen colour stays set for later
    // calls.
    void Box(int L, int T, int R, int B, TColor Fill, TColor Pen = outline)
    {
        C->Brush()->SetColor(Fill);
        C->Pen()->SetColor(Pen);
        C->Rectangle(X + L, T, X + R, B);
    }
    // Paints with the brush alone, without an outline, for bars, dots and diagonal steps.
    void Fill(int L, int T, int R, int B, TColor Colour)
    {
        C->Brush()->SetColor(Colour);
        C->FillRect(TRect(X + L, T, X + R, B));
    }
    // LineTo leaves the end point unplotted, so that pixel is set explicitly. As a result, a call
    // with equal ends plots exactly one pixel, which Ring and Ribbon use.
    void Line(int X1, int Y1, int X2, int Y2, TColor Colour)
    {
        C->Pen()->SetColor(Colour);
        C->MoveTo(X + X1, Y1);
        C->LineTo(X + X2, Y2);
        C->SetPixels(X + X2, Y2, Colour);
    }
    // Draws a 10 by 14 sheet with its top-left corner at (L, T). With Lines other than clNone, it
    // adds rule lines from L+2 to L+7 every second row from T+3 up to T+11. The defaults give five
    // lines, at y 4, 6, 8, 10 and 12.
    void Page(TColor Lines = clNone, int L = 3, int T = 1)
    {
        Box(L, T, L + 10, T + 14, paper);
        if (Lines != clNone)
            for (int y = T + 3; y < T + 12; y += 2)
                Line(L + 2, y, L + 7, y, Lines);
    }
    // The 6 by 3 tab is drawn first, so the body, drawn from y 4, covers the tab's lower edge.
    void Folder(TColor Body = folderYellow)
    {
        Box(1, 2, 7, 5, Body);
        Box(1, 4, 15, 14, Body);
    }
    // Draws two crossing 7 by 3 bars centred on (CX, CY): the horizontal one spans CX-3 to CX+4,
    // the vertical one CY-3 to CY+4.
    void Plus(int CX, int CY, TColor Colour)
    {
        Fill(CX - 3, CY - 1, CX + 4, CY + 2, Colour);
        Fill(CX - 1, CY - 3, CX + 2, CY + 4, Colour);
    }
    // Draws a 3-wide shaft from T+3 down to B. Row i of the head spans CX-i to CX+i, so the head
    // widens 1, 3, 5, 7 from its tip at T.
    void ArrowUp(int CX, int T, int B, TColor Colour)
    {
        Fill(CX - 1, T + 3, CX + 2, B, Colour);
        for (int i = 0; i < 4; ++i)
            Line(CX - i, T + i, CX + i, T + i, Colour);
    }
    // Draws a shaft from L to R-3. Column R-1-i of the head is 2i+1 pixels tall, so the tip is a
    // single pixel at R-1.
    void ArrowRight(int L, int R, int CY, TColor Colour)
    {
        Fill(L, CY - 1, R - 3, CY + 2, Colour);
        for (int i = 0; i < 4; ++i)
            Line(R - 1 - i, CY - i, R - 1 - i, CY + i, Colour);
    }
    // Draws a square outline of side Size with its corners cut. Each side stops two pixels short
    // of the corners, and single pixels one step in close the diagonals. For example, Size 12 at
    // (2, 2) spans 2 to 13.
    void Ring(int L, int T, int Size, TColor Colour)
    {
        Line(L + 2, T, L + Size - 3, T, Colour);
        Line(L + 2, T + Size - 1, L + Size - 3, T + Size - 1, Colour);
        Line(L, T + 2, L, T + Size - 3, Colour);
        Line(L + Size - 1, T + 2, L + Size - 1, T + Size - 3, Colour);
        Line(L + 1, T + 1, L + 1, T + 1, Colour);
        Line(L + Size - 2, T + 1, L + Size - 2, T + 1, Colour);
        Line(L + 1, T + Size - 2, L + 1, T + Size - 2, Colour);
        Line(L + Size - 2, T + Size - 2, L + Size - 2, T + Size - 2, Colour);
    }
    // Draws a block from x 4 to 12 and y 1 to 12. Two single-pixel diagonals run from its lower
    // corners and meet at x 7 and 8 on row 15.
    void Ribbon(TColor Colour)
    {
        Fill(4, 1, 12, 12, Colour);
        for (int i = 0; i < 4; ++i) {
            Line(4 + i, 12 + i, 4 + i, 12 + i, Colour);
            Line(11 - i, 12 + i, 11 - i, 12 + i, Colour);
        }
    }

private:
    TCanvas* C;
    int X;
};

using Drawing = std::function<void(Cell&)>;

// The vector is built once, on first use, as a function-local static. An entry's position is its
// picture's index, as the trailing comments name it. The spare grey squares keep 19 to 21 and 24
// occupied, because removing any entry would shift every later index.
const std::vector<Drawing>& Drawings()
{
    static const std::vector<Drawing> drawings = {
        [](Cell& c) { c.Page(); },                                               // 0 file
        [](Cell& c) { c.Folder(); },                                             // 1 folder
        [](Cell& c) { c.Folder(); c.ArrowUp(8, 5, 14, RGB(0, 128, 0)); },       // 2 ".."
        [](Cell& c) { c.Box(1, 5, 15, 12, RGB(200, 200, 200)); c.Fill(11, 8, 13, 10, clLime); }, // 3 drive
        [](Cell& c) { c.Box(1, 2, 15, 12, RGB(80, 140, 220)); c.Fill(6, 12, 10, 15, outline); }, // 4 Desktop
        [](Cell& c) { c.Folder(); c.Fill(6, 7, 10, 11, clRed); },                // 5 Current Path
        [](Cell& c) { c.Folder(); c.Plus(11, 10, RGB(0, 150, 0)); },             // 6 Make Dir
        [](Cell& c) { c.Page(); for (int i = 0; i < 8; ++i) c.Fill(4 + i, 12 - i, 6 + i, 14 - i, RGB(200, 120, 0)); }, // 7 Rename
        [](Cell& c) { for (int i = 0; i < 12; ++i) { c.Fill(2 + i, 2 + i, 4 + i, 4 + i, clRed); c.Fill(12 - i, 2 + i, 14 - i, 4 + i, clRed); } }, // 8 Delete
        [](Cell& c) { c.Page(RGB(0, 0, 160)); },                                 // 9 View file
        [](Cell& c) { c.Ring(1, 1, 10, clNavy); for (int i = 0; i < 5; ++i) c.Fill(9 + i, 9 + i, 12 + i, 12 + i, outline); }, // 10 Search
        [](Cell& c) { c.Page(); c.Fill(5, 4, 7, 6, clGreen); c.Fill(5, 8, 7, 10, clGreen); c.Line(8, 5, 11, 5, outline); c.Line(8, 9, 11, 9, outline); }, // 11 Properties
        [](Cell& c) { c.Ring(2, 2, 12, clRed); c.Line(8, 0, 8, 15, clRed); c.Line(0, 8, 15, 8, clRed); }, // 12 Locate
        [](Cell& c) { c.Folder(); c.ArrowRight(3, 14, 9, RGB(0, 0, 200)); },    // 13 Open folder location
        [](Cell& c) { c.Ring(2, 2, 12, RGB(0, 140, 0)); c.ArrowRight(8, 15, 3, RGB(0, 140, 0)); }, // 14 Refresh
        [](Cell& c) { c.Ring(1, 9, 6, outline); c.Ring(9, 9, 6, outline); for (int i = 0; i < 8; ++i) { c.Fill(4 + i, 9 - i, 5 + i, 10 - i, outline); c.Fill(11 - i, 9 - i, 12 - i, 10 - i, outline); } }, // 15 Cut
        [](Cell& c) { c.Page(clNone, 1, 0); c.Page(clNone, 5, 2); },             // 16 Copy
        [](Cell& c) { c.Box(2, 2, 14, 15, RGB(190, 140, 80)); c.Fill(5, 1, 11, 4, outline); c.Box(5, 6, 12, 14, paper); }, // 17 Paste
        [](Cell& c) { c.Box(1, 1, 15, 15, RGB(40, 40, 40)); c.Line(3, 4, 9, 4, clLime); c.Line(3, 7, 11, 7, clLime); c.Line(3, 10, 7, 10, clLime); }, // 18 Show/Hide Log
        [](Cell& c) { c.Box(3, 3, 13, 13, RGB(210, 210, 210)); },                // 19 spare
        [](Cell& c) { c.Box(3, 3, 13, 13, RGB(210, 210, 210)); },                // 20 spare
        [](Cell& c) { c.Box(3, 3, 13, 13, RGB(210, 210, 210)); },                // 21 spare
        [](Cell& c) { c.Ribbon(RGB(30, 90, 200)); c.Plus(11, 4, RGB(0, 150, 0)); }, // 22 Add bookmark
        [](Cell& c) { c.Ribbon(RGB(30, 90, 200)); },                             // 23 Bookmarks
        [](Cell& c) { c.Box(3, 3, 13, 13, RGB(210, 210, 210)); },                // 24 spare
        [](Cell& c) { c.Folder(RGB(250, 220, 120)); c.Box(3, 7, 15, 14, folderYellow); }, // 25 Open File/Folder
    };
    return drawings;
}

} // namespace

void LoadImageList1Pictures(TImageList* List)
{
    // The strip is 16 pixels wide per picture, 416 by 16 for 26. It is painted with the key first,
    // so pixels no drawing touches come out transparent.
    TBitmap strip;
    strip.SetSize(16 * ImageList1PictureCount, 16);
    TCanvas* canvas = strip.Canvas();
    canvas->Brush()->SetColor(transparentKey);
    canvas->FillRect(TRect(0, 0, strip.Width(), strip.Height()));
    int index = 0;
    // Cells are numbered by their position in the vector, so drawing i lands at x 16*i.
    for (const Drawing& draw : Drawings()) {
        Cell cell(canvas, index++);
        draw(cell);
    }
    // Every pixel still in the key colour becomes transparent in the list.
    List->AddMasked(&strip, transparentKey);
}
