#include "platform/desktop/TrayIconClicks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
// The class of the window Qt makes for an icon on an embedding tray. It is private to Qt:
// checked against Qt 6.4 (Debian 12), the only version this is built with. Should a later Qt
// rename it, no icon window is found, and clicks come as Qt's own activation again: a click
// on the button's press, a second click for a double-click, the menu from Qt's context
// request; nothing else breaks.
constexpr char EmbeddedIconClass[] = "QSystemTrayIconSys";
} // namespace

TrayIconClicks::TrayIconClicks(QObject* parent) : QObject(parent) {}

void TrayIconClicks::Watch() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits(EmbeddedIconClass) || watched_.contains(widget))
            continue;
        widget->installEventFilter(this);
        watched_ << widget;
    }
}

bool TrayIconClicks::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        leftDown_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonDblClick:
        leftDown_ = false; // the second click of a double-click
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        const bool over = widget->rect().contains(mouse->position().toPoint());
        const bool click = mouse->button() == Qt::LeftButton && leftDown_ && over;
        leftDown_ = false;
        if (click)
            emit Clicked();
        else if (mouse->button() == Qt::RightButton)
            emit MenuRequested(mouse->globalPosition().toPoint());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
