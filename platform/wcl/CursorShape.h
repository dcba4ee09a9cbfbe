#pragma once
// Layer-internal: the Qt cursor shape of a cursor number.

#include "platform/wcl/TCursor.h"

#include <Qt>

Qt::CursorShape CursorShapeOf(TCursor Cursor);
