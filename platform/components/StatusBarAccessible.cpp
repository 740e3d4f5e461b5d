/*
 * Presents the bar's panels to assistive tools as child interfaces, made on demand and kept by id
 * in panels_. The position in panels_ is the panel's index, and child and indexOfChild rely on
 * that.
 */
#include "platform/components/StatusBarAccessible.h"

#include "platform/components/StatusBar.h"
#include "platform/components/StatusPanelAccessible.h"

StatusBarAccessible::StatusBarAccessible(TStatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

StatusBarAccessible::~StatusBarAccessible() {
    // QAccessible owns registered interfaces, so they are released by id.
    for (QAccessible::Id id : std::as_const(panels_))
        QAccessible::deleteAccessibleInterface(id);
}

TStatusBar* StatusBarAccessible::Bar() const {
    return static_cast<TStatusBar*>(widget());
}

int StatusBarAccessible::childCount() const {
    return static_cast<int>(Bar()->Panels.size());
}

QAccessibleInterface* StatusBarAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Fills the list in order: asking for child 2 first makes 0, 1 and 2. The list never shrinks;
    // the count check above hides entries beyond the current panels.
    while (panels_.size() <= index)
        panels_ << QAccessible::registerAccessibleInterface(
            new StatusPanelAccessible(Bar(), static_cast<int>(panels_.size())));
    return QAccessible::accessibleInterface(panels_[index]);
}

int StatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < panels_.size(); ++i)
        if (QAccessible::accessibleInterface(panels_[i]) == child)
            return i;
    return -1;
}

QAccessibleInterface* StatusBarAccessible::childAt(int x, int y) const {
    // Qt asks in screen coordinates, while PanelRect uses the bar's.
    const QPoint at = Bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
        if (Bar()->PanelRect(i).contains(at))
            return child(i);
    return nullptr;
}

QAccessibleInterface* StatusBarAccessible::Factory(const QString& className, QObject* object) {
    if (className == u"TStatusBar" && object && object->isWidgetType())
        return new StatusBarAccessible(static_cast<TStatusBar*>(object));
    // Null lets Qt try other factories.
    return nullptr;
}
