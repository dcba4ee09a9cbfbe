/*
 * Keeps a child strip flush with the right edge of its button at full height: an event filter on
 * the parent button calls Place on every resize, and a left press on the strip calls OnPress.
 */
#include "platform/wcl/SplitButtonArrow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

SplitButtonArrow::SplitButtonArrow(QWidget* Button) : QWidget(Button)
{
    Button->installEventFilter(this);
    Place();
    show();
}

bool SplitButtonArrow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == parent() && Event->type() == QEvent::Resize)
        Place();
    return false;
}

void SplitButtonArrow::Place()
{
    QWidget* button = parentWidget();
    setGeometry(button->width() - StripWidth, 0, StripWidth, button->height());
}

void SplitButtonArrow::mousePressEvent(QMouseEvent* Event)
{
    // The strip accepts every press, so the press does not reach the button beneath it and the
    // button is not clicked.
    Event->accept();
    if (Event->button() == Qt::LeftButton && OnPress)
        OnPress();
}

void SplitButtonArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 4, 0, height() - 5);
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(3, (height() - 8) / 2, width() - 6, 8);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}
