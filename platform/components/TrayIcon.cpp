#include "platform/components/TrayIcon.h"

#include "platform/desktop/StartupTimeline.h"
#include "platform/desktop/TrayIconClicks.h"
#include "platform/forms/Application.h"
#include "platform/forms/ProgramIcon.h"

#include <QCursor>
#include <QSystemTrayIcon>

TTrayIcon::TTrayIcon(QObject* owner)
    : QObject(owner), owner_(owner), icon_(new QSystemTrayIcon(this)),
      clicks_(new TrayIconClicks(this)), hint_(Application->Title.left(127)) {
    icon_->setToolTip(hint_);
    connect(clicks_, &TrayIconClicks::Clicked, this, &TTrayIcon::Click);
    connect(clicks_, &TrayIconClicks::MenuRequested, this, &TTrayIcon::MenuRequest);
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
    StartupTimeline::Mark("tray icon");
    if (visible)
        clicks_->Watch();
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
