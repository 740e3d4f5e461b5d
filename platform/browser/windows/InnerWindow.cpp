/*
 * Changes the window type of the Qt Quick windows inside a web view, once at the start and again
 * whenever a child of the view is polished.
 */
#include "platform/browser/windows/InnerWindow.h"

#include <QChildEvent>
#include <QObject>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineView>

namespace {

void Hide(QWebEngineView* view) {
    // Only the type bits are replaced, the other flags stay; a window already changed is skipped.
    for (QQuickWidget* quick : view->findChildren<QQuickWidget*>())
        if (QQuickWindow* inner = quick->quickWindow(); inner && inner->type() != Qt::Desktop)
            inner->setFlags((inner->flags() & ~Qt::WindowType_Mask) | Qt::Desktop);
}

// The engine's widget is a child of the view that comes and goes with the renderer.
class Watch : public QObject {
  public:
    // Owned by the view, so the plain pointer can't outlast it.
    explicit Watch(QWebEngineView* view) : QObject(view), view_(view) {
        view->installEventFilter(this);
        Hide(view);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A child is fully constructed by the time it is polished, which isn't so when it is
        // added.
        if (event->type() == QEvent::ChildPolished)
            Hide(view_);
        return false;
    }

  private:
    QWebEngineView* view_;
};

} // namespace

namespace InnerWindow {

void KeepFromScreenReaders(QWebEngineView* view) {
    new Watch(view);
}

} // namespace InnerWindow
