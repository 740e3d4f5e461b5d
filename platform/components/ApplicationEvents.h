// Receives the application's events for the window that owns it.
#pragma once

#include "platform/forms/Component.h"

#include <QObject>

class TApplicationEvents : public QObject, public TComponent {
    Q_OBJECT
  public:
    explicit TApplicationEvents(QObject* owner);
    ~TApplicationEvents() override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;

  private:
    TNotifyEvent onMinimize_;
};
