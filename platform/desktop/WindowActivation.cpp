/*
 * Activates an exposed window at once; for one not yet exposed, a filter object waits for the
 * expose event and then takes the same path. That path tries the window system's own way first and
 * Qt's request second.
 */
#include "platform/desktop/WindowActivation.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

void ActivateNow(QWindow* window, const QByteArray& startupId) {
    if (!WindowActivation::ActivateOnWindowSystem(window, startupId))
        window->requestActivate();
}

// Waits for the window to be on screen once, then activates it.
class WhenExposed : public QObject {
  public:
    // The window is the parent, so the waiter goes with it and window_ does not outlive its
    // target.
    WhenExposed(QWindow* window, const QByteArray& startupId)
        : QObject(window), window_(window), startupId_(startupId) {
        window->installEventFilter(this);
        // A window that never comes is not waited for.
        QTimer::singleShot(5000, this, &QObject::deleteLater);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // Copies, because the waiter may be deleted before the timer fires. The zero delay
            // lets the window handle this expose event first.
            QPointer<QWindow> window = window_;
            const QByteArray id = startupId_;
            deleteLater();
            QTimer::singleShot(0, [window, id] {
                if (window)
                    ActivateNow(window, id);
            });
        }
        return false;
    }

  private:
    QWindow* window_;
    QByteArray startupId_;
};

} // namespace

unsigned long WindowActivation::StartupTime(const QByteArray& startupId) {
    // The last "_TIME" counts: "a_TIME1_TIME25" gives 25. Text after the digits fails the
    // conversion and gives 0.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const unsigned long time = startupId.mid(at + 5).toULong(&ok);
    return ok ? time : 0;
}

void WindowActivation::Activate(QWindow* window, const QByteArray& startupId) {
    if (!window)
        return;
    if (window->isExposed())
        ActivateNow(window, startupId);
    else
        new WhenExposed(window, startupId);
}
