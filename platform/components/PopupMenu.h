// A pop-up menu; its items are components of the window, listed in its "Items" property.
#pragma once

#include "platform/forms/Component.h"

#include <QMenu>

class TPopupMenu : public QMenu, public TComponent {
    Q_OBJECT
  public:
    explicit TPopupMenu(QWidget* owner);

    QString ItemsProperty() const override { return QStringLiteral("Items"); }
    // Appends a new item.
    TComponent* AddItem() override;

    // Opens the menu at a screen position.
    void Popup(const QPoint& at);
};
