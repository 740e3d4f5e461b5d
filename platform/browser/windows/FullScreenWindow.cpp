#include "platform/browser/windows/FullScreenWindow.h"

#include "platform/browser/windows/InnerWindow.h"

#include <QAction>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

FullScreenWindow::FullScreenWindow(QWebEngineView* from)
    : QWidget(nullptr, Qt::Window), view_(new QWebEngineView(this)), from_(from) {
    setWindowTitle(from->window()->windowTitle());
    setWindowIcon(from->window()->windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The engine leaves full screen on the page's word only; Esc is the user's.
    auto* leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    connect(leave, &QAction::triggered, this,
            [this] { view_->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    view_->setPage(from->page());
    InnerWindow::KeepFromScreenReaders(view_);
    if (QScreen* screen = from->screen())
        setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
    view_->setFocus();
}

FullScreenWindow::~FullScreenWindow() {
    QWebEnginePage* page = view_->page();
    if (from_)
        from_->setPage(page);
}
