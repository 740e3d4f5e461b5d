#include "platform/browser/page/PageView.h"

#include "platform/browser/page/BrowserKeys.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/PageMenu.h"
#include "platform/browser/windows/InnerWindow.h"

PageView::PageView(const Needs& needs, const QUrl& first, QWidget* parent)
    : QWebEngineView(parent), page_(new BrowserPage(needs.profile, this)) {
    page_->Retries().SetProxy(needs.proxy);
    // At the zoom of the host it shows first, before the page is in its view.
    page_->Zoom().SetMemory(needs.zoom, first);
    page_->Certificates().SetCheck(needs.certificates);
    // The organisation's list of addresses: any other goes to the desktop's browser.
    if (needs.addresses)
        page_->SetAddressRule(needs.addresses);
    setPage(page_);
    InnerWindow::KeepFromScreenReaders(this);
    setAccessibleName(tr("Page"));
    new BrowserKeys(this, &page_->Zoom());
    new PageMenu(this);
}
