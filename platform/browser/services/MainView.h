// The program's main browser view, as the parts of the browser that work beside it see it:
// new windows and boxes go near its window, which lends them its icon, and a download whose
// page has gone is tried again from its page. Held once, by the Browser; set by the browser
// component that shows the configured page.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWebEngineView>

class QWebEnginePage;
class QWidget;

class MainView {
  public:
    void Set(QWebEngineView* view) { view_ = view; }

    // The view's top-level window; nullptr before there is a view.
    QWidget* Window() const;
    // The window while it is on screen (not in the tray), else nullptr.
    QWidget* WindowOnScreen() const;
    // The window's icon (the program icon), for the program's other windows; null before
    // there is a view.
    QIcon Icon() const;
    QWebEnginePage* Page() const;

  private:
    QPointer<QWebEngineView> view_;
};
