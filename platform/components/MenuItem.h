// One item of a pop-up menu.
#pragma once

#include "platform/forms/Component.h"

#include <QAction>

class TMenuItem : public QAction, public TComponent {
    Q_OBJECT
  public:
    explicit TMenuItem(QObject* parent);
    void SetProperty(const QString& property, const QJsonValue& value) override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;

  private:
    // Empty until SetEvent is given "OnClick"; while it is empty, a click on the item does
    // nothing.
    TNotifyEvent onClick_;
};
