// What a screen reader is told of one panel of a status bar: a piece of text, the panel's,
// where the panel is. The panels are drawn by the bar, so they have no widgets of their own.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class TStatusBar;

class StatusPanelAccessible : public QAccessibleInterface {
  public:
    StatusPanelAccessible(TStatusBar* bar, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

  private:
    QPointer<TStatusBar> bar_;
    int index_;
};
