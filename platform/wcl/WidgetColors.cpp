/*
 * Sets a widget's Base and Text palette colours for the Active and Inactive groups, leaving the
 * Disabled group as it was.
 */
#include "platform/wcl/WidgetColors.h"

#include "platform/wcl/QtColor.h"

#include <QPalette>
#include <QWidget>

void SetWidgetColors(QWidget* Widget, TColor Background, TColor Text)
{
    QPalette palette = Widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, ToQColor(Background));
        palette.setColor(group, QPalette::Text, ToQColor(Text));
    }
    Widget->setPalette(palette);
}
