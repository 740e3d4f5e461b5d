#include "platform/browser/page/BrowserWindow.h"

#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/windows/AddressLine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {
// A window that asks for no size gets this much, within the work area.
const QSize DefaultSize(800, 600);
} // namespace

BrowserWindow::BrowserWindow(const PageView::Maker& make, const QIcon& programIcon)
    : QWidget(nullptr, Qt::Window), view_(make(this)), page_(view_->Page()),
      address_(new AddressLine(this)), programIcon_(programIcon) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(address_);
    layout->addWidget(view_);
    // Where the page is, always in view: the address line and the host in the caption.
    const auto where = [this] {
        address_->Show(page_->url());
        setWindowTitle(AddressLine::Caption(page_->title(), page_->url()));
    };
    connect(page_, &QWebEnginePage::titleChanged, this, where);
    connect(page_, &QWebEnginePage::urlChanged, this, where);
    connect(page_, &QWebEnginePage::iconChanged, this,
            [this](const QIcon& icon) { setWindowIcon(icon.isNull() ? programIcon_ : icon); });
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}

void BrowserWindow::Place(const QRect& requested, const QWidget* near) {
    const QScreen* screen =
        near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize size =
        requested.size().isValid() && !requested.size().isEmpty() ? requested.size() : DefaultSize;
    size = size.boundedTo(work.size()).expandedTo(QSize(100, 100));
    // The page's wish is for the page; the address line comes on top.
    resize(size + QSize(0, address_->sizeHint().height()));
    QPoint at;
    if (requested.isValid() && (requested.x() != 0 || requested.y() != 0))
        at = requested.topLeft();
    else
        at = work.center() - QPoint(size.width() / 2, size.height() / 2);
    // Within the work area, frame aside.
    at.setX(
        std::clamp(at.x(), work.left(), std::max(work.left(), work.right() + 1 - size.width())));
    at.setY(
        std::clamp(at.y(), work.top(), std::max(work.top(), work.bottom() + 1 - size.height())));
    move(at);
}
