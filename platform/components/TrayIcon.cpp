#include "platform/components/TrayIcon.h"

#include "platform/forms/Application.h"
#include "platform/forms/ProgramIcon.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSystemTrayIcon>

TTrayIcon::TTrayIcon(QObject* owner)
    : QObject(owner), owner_(owner), icon_(new QSystemTrayIcon(this)),
      hint_(Application->Title.left(127)) {
    icon_->setToolTip(hint_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only where the icon's own window is not watched (a tray that is not an
                // embedding one). A double-click arrives as Trigger then DoubleClick: one click.
                WatchIconWindow();
                if (reason == QSystemTrayIcon::Trigger)
                    Click();
                else if (reason == QSystemTrayIcon::Context)
                    MenuRequest(QCursor::pos());
            });
    // The program is asked for its window from elsewhere: as if the icon were clicked.
    connect(Application, &TApplication::BringBackRequested, this, &TTrayIcon::Click);
}

TTrayIcon::~TTrayIcon() {
    icon_->hide();
}

bool TTrayIcon::Visible() const {
    return icon_->isVisible();
}

void TTrayIcon::SetVisible(bool visible) {
    if (visible && !QSystemTrayIcon::isSystemTrayAvailable())
        throw Exception(QStringLiteral("Cannot create shell notification icon"));
    // When the tray host restarts, the icon embeds itself again with the same tooltip.
    icon_->setVisible(visible);
    if (visible)
        WatchIconWindow();
}

// On an embedding (XEmbed) tray the icon is a small window of ours, and Qt reports a click as
// soon as a button goes down. Its mouse events are taken here instead: a click is a left
// press and release over the icon, a double-click counts once, and the menu opens when the
// right button is released.
void TTrayIcon::WatchIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QSystemTrayIconSys") || watched_.contains(widget))
            continue;
        widget->installEventFilter(this);
        watched_ << widget;
    }
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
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
        if (mouse->button() == Qt::LeftButton && leftDown_ && over)
            Click();
        else if (mouse->button() == Qt::RightButton)
            MenuRequest(mouse->globalPosition().toPoint());
        leftDown_ = false;
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TTrayIcon::Click() {
    if (onClick_)
        Application->Dispatch([this] { onClick_(this); });
}

void TTrayIcon::MenuRequest(const QPoint& at) {
    if (!popupMenu_)
        return;
    Application->ProcessMessages();
    if (popupMenu_)
        popupMenu_->Popup(at);
}

void TTrayIcon::Loaded() {
    if (popupMenuName_.isEmpty())
        return;
    for (auto* menu : owner_->findChildren<TPopupMenu*>())
        if (menu->Name == popupMenuName_)
            popupMenu_ = menu;
    if (!popupMenu_)
        throw Exception(QStringLiteral("Menu %1 not found").arg(popupMenuName_));
    // A StatusNotifierItem host draws the menu the item exports and chooses from it itself;
    // an embedding tray never sees this (the icon window's clicks are taken above).
    icon_->setContextMenu(popupMenu_);
}

void TTrayIcon::SetEvent(const QString& event, const TEventHandler& handler) {
    if (event == u"OnClick")
        onClick_ = HandlerAs<TNotifyEvent>(handler);
    else
        TComponent::SetEvent(event, handler);
}

void TTrayIcon::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Icon") {
        icon_->setIcon(ProgramIcon(AsString(value)));
    } else if (property == u"BalloonTitle") {
        BalloonTitle = AsString(value);
    } else if (property == u"PopupMenu") {
        popupMenuName_ = AsString(value);
    } else if (property == u"Visible") {
        SetVisible(AsBool(value));
    } else {
        TComponent::SetProperty(property, value);
    }
}
