// The keys and mouse buttons of a desktop browser, for a view's own window: F5 and Ctrl+R
// reload (with Shift or Ctrl+F5 past the cache), Alt+Left/Alt+Right and the mouse's back and
// forward buttons go through the history, Ctrl with +, - or 0 zooms (kept for the page's host
// by PageZoom, which also takes Ctrl and the wheel), Ctrl+P prints, Esc stops a load, Ctrl+F
// and F3 find in the page (FindBar), Esc closes the find bar. Keys
// reach this only when the page did not take them: the engine hands the keys a page leaves
// alone to the view's parent, where this object watches for them. While a page loads, Esc and
// the reload keys come here first.
#pragma once

#include <QObject>
#include <QPointer>

class FindBar;
class PageZoom;
class QKeyEvent;
class QWebEngineView;

class BrowserKeys : public QObject {
    Q_OBJECT
  public:
    // Watches the view's mouse buttons, and its parent for the keys and wheel turns the page
    // left alone; the zoom keys step `zoom`, the zoom of the view's page.
    BrowserKeys(QWebEngineView* view, PageZoom* zoom);

    bool Key(QKeyEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Watches `child` of the view when it is a widget, else the view's input widget.
    void WatchInput(QObject* child = nullptr);
    // Esc, F5 and Ctrl+R, with or without what makes a reload go past the cache.
    static bool LoadKey(const QKeyEvent* event);
    // The view's find bar, made when first asked for.
    FindBar* Find();
    QWebEngineView* view_;
    PageZoom* zoom_;
    QPointer<FindBar> find_;
};
