#pragma once
// Looking at pictures in tests: where pixels of interest lie, how many.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <climits>

inline QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of the pixels that pass a test, and their number.
struct PixelBox {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    int Count = 0;
    bool Empty() const { return Count == 0; }
    // Left, top, right and bottom pixel (inclusive), as a rectangle.
    QRect Pixels() const { return QRect(QPoint(Left, Top), QPoint(Right, Bottom)); }
};

template <typename Test>
PixelBox BoxWhere(const QImage& image, Test test)
{
    PixelBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x);
                box.Bottom = std::max(box.Bottom, y);
                ++box.Count;
            }
    return box;
}

// Every pixel that is not the background.
inline PixelBox InkOf(const QImage& image, QRgb background = qRgb(255, 255, 255))
{
    return BoxWhere(image, [background](QRgb p) { return p != background; });
}

inline PixelBox BoxOf(const QImage& image, QRgb colour)
{
    return BoxWhere(image, [colour](QRgb p) { return p == colour; });
}

inline int CountColour(const QImage& image, QRgb colour)
{
    return BoxOf(image, colour).Count;
}
