// The keys and mouse buttons of a desktop browser, for a view's own window: F5 and Ctrl+R
// reload (with Shift or Ctrl+F5 past the cache), Alt+Left/Alt+Right and the mouse's back and
// forward buttons go through the history, Ctrl with +, -, 0 or the wheel zooms, Ctrl+P prints,
// Esc stops a load. Keys reach this only when the page did not take them: the engine hands the keys
// and wheel turns a page leaves alone to the view's parent, where this object watches for them.
#pragma once

#include <QObject>

class QKeyEvent;
class QWebEngineView;
class QWheelEvent;

class BrowserKeys : public QObject {
    Q_OBJECT
  public:
    // Watches the view's mouse buttons, and its parent for the keys and wheel turns the page
    // left alone.
    explicit BrowserKeys(QWebEngineView* view);

    bool Key(QKeyEvent* event);
    bool Wheel(QWheelEvent* event);

    // The zoom factor one step in from `factor`, or out.
    static qreal ZoomStep(qreal factor, bool in);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WatchInput();
    QWebEngineView* view_;
};
