#include "platform/components/TrayIcon.h"

#include "platform/browser/Browser.h"
#include "platform/components/CountBadge.h"
#include "platform/desktop/LauncherEntry.h"
#include "platform/desktop/TrayAvailability.h"
#include "platform/desktop/TrayIconClicks.h"
#include "platform/forms/Application.h"
#include "platform/forms/FirstShowHold.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/start/StartupTimeline.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>

TTrayIcon::TTrayIcon(QObject* owner, Browser* browser)
    : QObject(owner), owner_(owner), clicks_(new TrayIconClicks(this)),
      hint_(Application->Title.left(127)) {
    connect(clicks_, &TrayIconClicks::Clicked, this, &TTrayIcon::Click);
    connect(clicks_, &TrayIconClicks::MenuRequested, this, &TTrayIcon::MenuRequest);
    // The program is asked for its window from elsewhere: as if the icon were clicked.
    connect(Application, &TApplication::BringBackRequested, this, &TTrayIcon::Click);
    if (browser) {
        connect(browser, &Browser::UnreadCountChanged, this, &TTrayIcon::ShowCount);
        connect(browser, &Browser::PermissionsWaiting, this, &TTrayIcon::ShowWaiting);
    }
}

void TTrayIcon::ShowWaiting(const QStringList& questions) {
    if (questions == waiting_)
        return;
    waiting_ = questions;
    if (icon_)
        icon_->setToolTip(ToolTip());
}

QString TTrayIcon::ToolTip() const {
    QStringList lines{hint_};
    lines << waiting_;
    return lines.join(u'\n');
}

void TTrayIcon::ShowCount(int count) {
    if (count == count_)
        return;
    count_ = count;
    // The deployment's own desktop entry shows it on the dock.
    LauncherEntry::SetCount(QGuiApplication::desktopFileName(), count_);
    if (icon_)
        icon_->setIcon(CountBadge::Over(image_, count_));
}

TTrayIcon::~TTrayIcon() {
    if (icon_)
        icon_->hide();
}

bool TTrayIcon::Visible() const {
    return icon_ ? icon_->isVisible() : visible_;
}

void TTrayIcon::SetVisible(bool visible) {
    if (visible && !TrayAvailability::Available())
        throw Exception(QStringLiteral("Cannot create shell notification icon"));
    visible_ = visible;
    if (icon_) {
        Apply();
    } else if (visible) {
        // Made once the page's first request has left, as the program's run begins: just
        // before the owner is first shown (the icon still comes first), or when the owner is
        // shown before that.
        owner_->installEventFilter(this);
        FirstShowHold::WhenPassed(this, [this] { Realize(); });
    }
}

void TTrayIcon::Realize() {
    if (icon_)
        return;
    owner_->removeEventFilter(this);
    icon_ = new QSystemTrayIcon(this);
    icon_->setToolTip(ToolTip());
    icon_->setIcon(CountBadge::Over(image_, count_));
    if (popupMenu_)
        // A StatusNotifierItem host draws the menu the item exports and chooses from it
        // itself; an embedding tray never sees this (the icon window's clicks are taken by
        // TrayIconClicks).
        icon_->setContextMenu(popupMenu_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only where the icon's own window is not watched (a tray that is not an
                // embedding one). A double-click arrives as Trigger then DoubleClick: one click.
                clicks_->Watch();
                if (reason == QSystemTrayIcon::Trigger)
                    Click();
                else if (reason == QSystemTrayIcon::Context)
                    MenuRequest(QCursor::pos());
            });
    Apply();
    StartupTimeline::Mark("tray icon");
}

void TTrayIcon::Apply() {
    // When the tray host restarts, the icon embeds itself again with the same tooltip.
    icon_->setVisible(visible_);
    if (visible_)
        clicks_->Watch();
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Show)
        Realize();
    return QObject::eventFilter(watched, event);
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
        ReadError(QStringLiteral("Menu %1 not found").arg(popupMenuName_));
    if (icon_)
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
        image_ = ProgramIcon(AsString(value));
        if (icon_)
            icon_->setIcon(CountBadge::Over(image_, count_));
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
