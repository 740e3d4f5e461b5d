/*
 * Creates items with the menu as parent, since addAction takes no ownership, and opens without
 * waiting for a choice.
 */
#include "platform/components/PopupMenu.h"

#include "platform/components/MenuItem.h"

TPopupMenu::TPopupMenu(QWidget* owner) : QMenu(owner) {}

TComponent* TPopupMenu::AddItem() {
    auto* item = new TMenuItem(this);
    addAction(item);
    return item;
}

void TPopupMenu::Popup(const QPoint& at) {
    popup(at);
}
