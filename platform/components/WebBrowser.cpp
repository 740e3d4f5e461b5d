#include "platform/components/WebBrowser.h"

#include "platform/browser/Browser.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/PageView.h"
#include "platform/components/BrowserControlState.h"
#include "platform/forms/Application.h"
#include "platform/start/StartupTimeline.h"

#include <QScreen>
#include <QUrl>
#include <QWebEnginePage>
#include <cmath>

namespace {

double ScreenPixelsPerInch(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

TWebBrowser::TWebBrowser(QWidget* parent, Browser& browser)
    : QWidget(parent), view_(browser.MainPageView(this)), page_(view_->Page()) {
    // The control's keyboard focus is the page's: when its window is shown, brought back or
    // activated, Qt gives the focus back to the control, and the page's own focused element
    // (an autofocus sign-in field) takes the keys.
    setFocusProxy(view_);
    // A click on a site's notification brings the window back as a click on the tray icon
    // does.
    connect(&browser, &Browser::NotificationClicked, this, [] { Application->BringBack(); });
    // Queued, so that the handler, which handles pending events itself, never runs inside
    // the engine's own call stack.
    connect(
        page_, &QWebEnginePage::loadProgress, this,
        [this](int progress) { ProgressChange(progress, 100); }, Qt::QueuedConnection);
    connect(
        page_, &QWebEnginePage::loadFinished, this, [this](bool) { ProgressChange(-1, 100); },
        Qt::QueuedConnection);
    connect(
        page_, &QWebEnginePage::loadFinished, this, [] { StartupTimeline::Mark("page loaded"); },
        Qt::SingleShotConnection);
    connect(page_, &BrowserPage::StatusTextChanged, this, &TWebBrowser::StatusTextChange);
    StartupTimeline::Mark("browser made");
}

int TWebBrowser::PixelsToHiMetric(int pixels, double pixelsPerInch) {
    return static_cast<int>(std::lround(pixels * 2540.0 / pixelsPerInch));
}

bool TWebBrowser::SetControlExtent(const QSize& extent) {
    if (extent.width() < 0 || extent.height() < 0)
        return false;
    extent_ = extent;
    return true;
}

void TWebBrowser::SetSize(const QSize& size) {
    const double ppi = ScreenPixelsPerInch(this);
    const QSize extent(PixelsToHiMetric(size.width(), ppi), PixelsToHiMetric(size.height(), ppi));
    if (!SetControlExtent(extent))
        return;
    resize(size);
    // The view takes the size now, not when the window is first shown (a hidden widget gets
    // its resize event only then): a page that loads before (a start in the tray, or just a
    // fast page) lays itself out at its real size, not at a new widget's 100 x 30.
    view_->setGeometry(rect());
}

void TWebBrowser::SetWidth(int width) {
    SetSize(QSize(width, height()));
}

void TWebBrowser::SetHeight(int height) {
    SetSize(QSize(width(), height));
}

void TWebBrowser::EnsureStateLoaded() {
    if (stateLoaded_)
        return;
    stateLoaded_ = true;
    const auto state = BrowserControlState::Parse(controlData_);
    if (!state)
        return;
    // The saved extent applies only to a control that has none yet: a size the host set
    // before the state was loaded stays.
    if (extent_.isEmpty() && SetControlExtent(state->extent)) {
        const double ppi = ScreenPixelsPerInch(this);
        resize(static_cast<int>(std::lround(state->extent.width() * ppi / 2540.0)),
               static_cast<int>(std::lround(state->extent.height() * ppi / 2540.0)));
    }
}

void TWebBrowser::Navigate(const QString& address) {
    EnsureStateLoaded();
    view_->setUrl(QUrl(address));
}

void TWebBrowser::ProgressChange(int progress, int progressMax) {
    if (onProgressChange_)
        Application->Dispatch([&] { onProgressChange_(this, progress, progressMax); });
}

void TWebBrowser::showEvent(QShowEvent* event) {
    EnsureStateLoaded();
    QWidget::showEvent(event);
}

void TWebBrowser::resizeEvent(QResizeEvent*) {
    view_->setGeometry(rect());
}

void TWebBrowser::SetEvent(const QString& event, const TEventHandler& handler) {
    if (event == u"OnProgressChange")
        onProgressChange_ = HandlerAs<TProgressChangeEvent>(handler);
    else
        TComponent::SetEvent(event, handler);
}

void TWebBrowser::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Left") {
        SetLeft(AsInt(value));
    } else if (property == u"Top") {
        SetTop(AsInt(value));
    } else if (property == u"Width") {
        SetWidth(AsInt(value));
    } else if (property == u"Height") {
        SetHeight(AsInt(value));
    } else if (property == u"TabOrder") {
        AsInt(value);
        setFocusPolicy(Qt::StrongFocus);
    } else if (property == u"ControlData") {
        const auto data = QByteArray::fromBase64Encoding(AsString(value).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
        if (!data || !BrowserControlState::Parse(*data))
            throw Exception(QStringLiteral("Invalid property value"));
        controlData_ = *data;
    } else {
        TComponent::SetProperty(property, value);
    }
}
