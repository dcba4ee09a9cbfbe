#pragma once
// The header buttons of both windows pop their menu up where the mouse is.

class TPopupMenu;

// Pops Menu up at the mouse cursor's position on the screen.
void PopupAtCursor(TPopupMenu* Menu);
