/*
 * Answers for one panel by asking the bar each time, so text and position are current without any
 * copy to update.
 */
#include "platform/components/StatusPanelAccessible.h"

#include "platform/components/StatusBar.h"

#include <QWidget>
#include <QWindow>

StatusPanelAccessible::StatusPanelAccessible(TStatusBar* bar, int index)
    : bar_(bar), index_(index) {}

bool StatusPanelAccessible::isValid() const {
    // Turns false when the bar is deleted or its panel list becomes too short; a longer list makes
    // it valid again.
    return bar_ && index_ < bar_->Panels.size();
}

QWindow* StatusPanelAccessible::window() const {
    return bar_ ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* StatusPanelAccessible::parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
}

QString StatusPanelAccessible::text(QAccessible::Text t) const {
    // Other kinds of text, such as a description, are empty.
    if (!isValid() || t != QAccessible::Name)
        return {};
    return bar_->PanelText(index_);
}

QRect StatusPanelAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect panel = bar_->PanelRect(index_);
    return QRect(bar_->mapToGlobal(panel.topLeft()), panel.size());
}

QAccessible::State StatusPanelAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    // Follows the bar alone, so a panel of zero width still counts as visible.
    state.invisible = !bar_ || !bar_->isVisible();
    return state;
}
