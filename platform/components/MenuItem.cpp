/*
 * Turns a triggered action into a call of the OnClick handler, run through the application's
 * Dispatch.
 */
#include "platform/components/MenuItem.h"

#include "platform/forms/Application.h"

TMenuItem::TMenuItem(QObject* parent) : QAction(parent) {
    // The handler is looked up at each click, so it may be set or replaced after construction.
    connect(this, &QAction::triggered, this, [this] {
        if (onClick_)
            Application->Dispatch([this] { onClick_(this); });
    });
}

void TMenuItem::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Caption")
        setText(AsString(value));
    else
        TComponent::SetProperty(property, value);
}

void TMenuItem::SetEvent(const QString& event, const TEventHandler& handler) {
    if (event == u"OnClick")
        onClick_ = HandlerAs<TNotifyEvent>(handler);
    else
        TComponent::SetEvent(event, handler);
}
