// The embedded browser component. It hosts a browser control (the engine's view) and talks to
// it the way a control host does: sizes go over as an extent in HIMETRIC units that the
// control may refuse, and the control's saved state is loaded the first time the control is
// used or shown. Like a desktop browser it opens the windows its pages ask for, saves
// downloads where the user says, prints (window.print(), Ctrl+P), asks the user for sign-ins
// and permissions, shows site notifications on the desktop, starts a crashed page again and
// takes a desktop browser's keys.
#pragma once

#include "platform/browser/page/PageView.h"
#include "platform/forms/Component.h"

#include <QByteArray>
#include <QSize>
#include <QWidget>

class Browser;
class BrowserPage;
class QWebEngineView;

class TWebBrowser : public QWidget, public TComponent {
    Q_OBJECT
  public:
    // Its view is the main page's view, which `browser` makes.
    TWebBrowser(QWidget* parent, Browser& browser);

    void SetProperty(const QString& property, const QJsonValue& value) override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;

    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    // Hands the size to the control as an extent; a refused extent leaves the size as it was.
    void SetWidth(int width);
    void SetHeight(int height);

    // Opens an address, handed to the control unchanged.
    void Navigate(const QString& address);

    // The control's extent in HIMETRIC, as it last accepted one.
    QSize Extent() const { return extent_; }
    QWebEngineView* View() const { return view_; }

    // Pixels to HIMETRIC (0.01 mm) at the screen's pixels per inch, rounded.
    static int PixelsToHiMetric(int pixels, double pixelsPerInch);

    // Feeds the progress handler as the control reports a load (-1 when it completes).
    void ProgressChange(int progress, int progressMax);

  signals:
    // The page's status text changed (an address not shown, or handed to the desktop's
    // browser), for the window's status bar.
    void StatusTextChange(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetSize(const QSize& size);
    // The control accepts any extent that is not negative.
    bool SetControlExtent(const QSize& extent);
    void EnsureStateLoaded();

    PageView* view_;
    BrowserPage* page_;
    QSize extent_;
    QByteArray controlData_;
    bool stateLoaded_ = false;
    TProgressChangeEvent onProgressChange_;
};
