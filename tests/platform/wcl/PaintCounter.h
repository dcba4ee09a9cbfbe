/*
 * Filters the widget's events, adding one to Count per QEvent::Paint and returning false so each
 * event still reaches the widget.
 */
#pragma once
// Counts the paint events a widget gets.

#include <QEvent>
#include <QObject>
#include <QWidget>

class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        Count += Event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
