// A page shown full screen (a video's full-screen button, requestFullscreen()): the page moves
// into a window of its own that covers the whole screen the page's window is on, and goes back
// into its own view when full screen ends (Esc, or the page leaves it). The window it came
// from is not touched, so its size, place and frame are exactly as they were afterwards.
#pragma once

#include <QPointer>
#include <QWidget>

class QWebEngineView;

class FullScreenWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FullScreenWindow(QWebEngineView* from);
    ~FullScreenWindow() override;

  private:
    QWebEngineView* view_;
    QPointer<QWebEngineView> from_;
};
