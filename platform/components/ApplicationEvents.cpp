/*
 * Passes the application's minimize notice on to the OnMinimize handler, registered under this
 * object's address for as long as it lives.
 */
#include "platform/components/ApplicationEvents.h"

#include "platform/forms/Application.h"

TApplicationEvents::TApplicationEvents(QObject* owner) : QObject(owner) {
    Application->AddMinimizeListener(this, [this] {
        if (onMinimize_)
            onMinimize_(this);
    });
}

TApplicationEvents::~TApplicationEvents() {
    // The application object may already be gone when the program ends.
    if (Application)
        Application->RemoveMinimizeListener(this);
}

void TApplicationEvents::SetEvent(const QString& event, const TEventHandler& handler) {
    if (event == u"OnMinimize")
        onMinimize_ = HandlerAs<TNotifyEvent>(handler);
    else
        TComponent::SetEvent(event, handler);
}
