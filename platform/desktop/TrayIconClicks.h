// Clicks on the notification-area icon where the tray embeds it as a small window of ours
// (XEmbed). There Qt reports a click as soon as a button goes down; the icon's windows are
// watched here instead, so that a click is a left press and release over the icon, a
// double-click counts once, and the menu opens when the right button is released. A tray that
// draws the icon itself (StatusNotifierItem) has no such window: nothing is watched there, and
// Qt's own activation is the click.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class TrayIconClicks : public QObject {
    Q_OBJECT
  public:
    explicit TrayIconClicks(QObject* parent);

    // Watches the icon windows that exist now (call again when the icon is shown anew: a tray
    // host that restarts embeds a new one).
    void Watch();

  signals:
    void Clicked();
    void MenuRequested(const QPoint& at);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool leftDown_ = false;
    QList<QPointer<QObject>> watched_;
};
