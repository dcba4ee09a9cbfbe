#pragma once
// Platform-internal: the drop-down part of a split button, a strip along
// the right edge of the button's widget with a line and a down arrow. A
// press on it calls OnPress instead of clicking the button.

#include <QWidget>

#include <functional>

class SplitButtonArrow : public QWidget {
public:
    // Width of the strip at 96 dots per inch.
    static constexpr int StripWidth = 16;

    explicit SplitButtonArrow(QWidget* Button);

    std::function<void()> OnPress;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void Place();
};
