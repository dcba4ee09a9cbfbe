/*
 * Plain value records for points, sizes and rectangles, compared member by member.
 */
#pragma once
// Geometry records of the run-time library. TRect's Right and Bottom are
// exclusive, as on the original platform.

#include <cstdint>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
    constexpr bool operator==(const TPoint&) const = default;
};

// No constructor is declared, so TSize{w, h} is aggregate initialisation.
struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    // Empty when either side has no extent: Rect(5, 0, 5, 10) is empty, width 0.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Right and bottom are outside: Rect(0, 0, 10, 5) holds Point(9, 4) but not Point(10, 4).
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect(l, t, r, b); }
constexpr TPoint Point(int32_t x, int32_t y) { return TPoint(x, y); }
