/*
 * Falls back to Qt's margins on a missing report, not on zeros.
 */
#include "platform/desktop/WindowFrame.h"

#include <QWindow>

QMarginsF WindowFrame::Extents(QWindow* window) {
    if (const auto reported = Reported(window))
        return *reported;
    return window->frameMargins().toMarginsF();
}
