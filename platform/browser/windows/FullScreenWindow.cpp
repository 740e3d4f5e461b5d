/*
 * Borrows the page of an ordinary view for as long as this window lives. The constructor moves the
 * page into a view of its own and shows the window; the destructor hands the page back, so
 * destroying the window is what ends the loan. The notice floats above the view and is placed
 * again at every resize.
 */
#include "platform/browser/windows/FullScreenWindow.h"

#include "platform/browser/windows/InnerWindow.h"

#include <QAction>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// How long the notice stays on the page.
constexpr int NoticeMs = 4000;
} // namespace

FullScreenWindow::FullScreenWindow(QWebEngineView* from)
    : QWidget(nullptr, Qt::Window), view_(new QWebEngineView(this)),
      notice_(new QLabel(tr("Press Esc to leave full screen"), this)), from_(from) {
    setWindowTitle(from->window()->windowTitle());
    setWindowIcon(from->window()->windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The engine leaves full screen on the page's word only; Esc is the user's.
    auto* leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    // Esc asks the page to leave full screen and doesn't close this window itself.
    connect(leave, &QAction::triggered, this,
            [this] { view_->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    view_->setPage(from->page());
    InnerWindow::KeepFromScreenReaders(view_);
    // Over the page, not in the layout: the page keeps the whole screen.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setMargin(12);
    notice_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(32, 32, 32, 220); "
                       "border-radius: 6px; font-size: 16px; }"));
    // Clicks on the notice reach the page beneath it.
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QTimer::singleShot(NoticeMs, notice_, &QWidget::hide);
    // Set before showing, so that full screen starts on the screen of the original view.
    if (QScreen* screen = from->screen())
        setGeometry(screen->geometry());
    showFullScreen();
    PlaceNotice();
    activateWindow();
    view_->setFocus();
}

void FullScreenWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceNotice();
}

// No layout sizes the notice, so it takes its text's size here first; a notice 300 wide in a 1920
// window then starts at 810.
void FullScreenWindow::PlaceNotice() {
    notice_->adjustSize();
    notice_->move((width() - notice_->width()) / 2, 40);
    notice_->raise();
}

// The page goes back while view_ still exists, as child widgets are destroyed after this body. If
// the original view has gone meanwhile, nothing is handed back.
FullScreenWindow::~FullScreenWindow() {
    QWebEnginePage* page = view_->page();
    if (from_)
        from_->setPage(page);
}
