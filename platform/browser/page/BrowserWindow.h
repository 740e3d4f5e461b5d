// A window that a page opened (window.open, a link with a new-window target): a plain
// top-level window with the window manager's frame, a read-only line with the page's address
// and whether it is secure (AddressLine), and the page. Its caption is the page's title and
// its host, its icon the page's icon (the program icon until the page has one).
// window.close() closes it; closing it deletes it.
#pragma once

#include "platform/browser/page/PageView.h"

#include <QIcon>
#include <QWidget>

class AddressLine;
class BrowserPage;

class BrowserWindow : public QWidget {
    Q_OBJECT
  public:
    // Its page view is made by `make` (the Browser's, as every page view is).
    BrowserWindow(const PageView::Maker& make, const QIcon& programIcon);

    BrowserPage* Page() const { return page_; }

    // Places the window: the page's wish (client area, in screen coordinates) within the work
    // area, or a default size centred on `near`'s screen when it has none.
    void Place(const QRect& requested, const QWidget* near);

  private:
    PageView* view_;
    BrowserPage* page_;
    AddressLine* address_;
    QIcon programIcon_;
};
