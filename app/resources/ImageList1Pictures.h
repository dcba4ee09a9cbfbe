#pragma once
// The pictures of the main window's shared image list, drawn by the program
// itself: 26 pictures of 16 by 16 pixels whose roles are fixed by index
// (0 file, 1 folder, 2 the ".." row, 3 drive, 4 Desktop, 5 Current Path,
// 6 Make Dir, 7 Rename, 8 Delete, 9 View file, 10 Search, 11 Properties,
// 12 Locate, 13 Open folder location, 14 Refresh, 15 Cut, 16 Copy,
// 17 Paste, 18 Show/Hide Log, 22 Add bookmark, 23 Bookmarks, 25 Open
// File/Folder; 19, 20, 21 and 24 are spare).

class TImageList;

constexpr int ImageList1PictureCount = 26;

// Appends the 26 pictures to List (16 by 16).
void LoadImageList1Pictures(TImageList* List);
