// What a screen reader is told of a status bar: a status bar whose children are its panels,
// each with its text (StatusPanelAccessible).
#pragma once

#include <QAccessibleWidget>
#include <QList>

class TStatusBar;

class StatusBarAccessible : public QAccessibleWidget {
  public:
    explicit StatusBarAccessible(TStatusBar* bar);
    ~StatusBarAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // For QAccessible::installFactory: this interface for a TStatusBar.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

  private:
    TStatusBar* Bar() const;
    // Made when first asked for, one per panel, registered with QAccessible.
    mutable QList<QAccessible::Id> panels_;
};
