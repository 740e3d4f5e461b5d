// A page shown full screen (a video's full-screen button, requestFullscreen()): the page moves
// into a window of its own that covers the whole screen the page's window is on, and goes back
// into its own view when full screen ends (Esc, or the page leaves it). The window it came
// from is not touched, so its size, place and frame are exactly as they were afterwards.
// Entering it, a notice over the page's top says how to leave ("Press Esc to leave full
// screen", in the user's language) for a few seconds: a page that fills the screen could
// otherwise pass for the desktop itself.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QWebEngineView;

class FullScreenWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FullScreenWindow(QWebEngineView* from);
    ~FullScreenWindow() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceNotice();

    QWebEngineView* view_;
    QLabel* notice_;
    QPointer<QWebEngineView> from_;
};
