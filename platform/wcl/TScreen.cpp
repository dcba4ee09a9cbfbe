/*
 * Keeps one TScreen, created on first use through the global Screen. It reports the primary
 * screen's size and resolution and maps the application cursor onto Qt's override cursor stack.
 */
#include "platform/wcl/TScreen.h"

#include "platform/wcl/CursorShape.h"
#include "platform/wcl/TApplication.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

const TScreenAccess Screen;

namespace {
TScreen* gScreen = nullptr;
}

TScreen* TScreenAccess::Get()
{
    if (!gScreen) {
        // Makes sure the application exists before the screen does.
        TApplicationAccess::Get();
        gScreen = new TScreen(nullptr);
    }
    return gScreen;
}

void TScreenAccess::Destroy()
{
    delete gScreen;
    // Cleared so a later Get builds a new screen.
    gScreen = nullptr;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner)
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        FPixelsPerInch = int32_t(std::lround(s->logicalDotsPerInch()));
    if (FPixelsPerInch <= 0)
        FPixelsPerInch = 96;
}

TScreen::~TScreen()
{
    // Pops any override cursor still pushed.
    SetCursor(crDefault);
}

void TScreen::SetCursor(TCursor Value)
{
    if (FCursor == Value)
        return;
    // Exactly one override entry stays pushed while FCursor is not crDefault. The first such value
    // pushes it, later ones replace it, and crDefault pops it.
    bool wasOverriding = FCursor != crDefault;
    FCursor = Value;
    if (Value == crDefault) {
        if (wasOverriding)
            QApplication::restoreOverrideCursor();
    } else if (wasOverriding) {
        QApplication::changeOverrideCursor(QCursor(CursorShapeOf(Value)));
    } else {
        QApplication::setOverrideCursor(QCursor(CursorShapeOf(Value)));
    }
}

int32_t TScreen::Width() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int32_t TScreen::Height() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}
