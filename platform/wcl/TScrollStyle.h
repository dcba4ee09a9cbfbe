#pragma once
// Which scroll bars a control shows.

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
