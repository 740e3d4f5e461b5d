// The view of one page of the program, the main window's or that of a window a page opened,
// with every part each page has: its page (BrowserPage, with the parts it owns: zoom, retries,
// certificate refusals, the channel of the program's scripts), the keys of a desktop browser
// (BrowserKeys), the menu of a right click (PageMenu), and what screen readers read of it (its
// name; the engine's inner windows kept from their list, InnerWindow). Made by the Browser
// alone, for every page alike, each with what the run hands every page (Needs); what pages
// share (permissions, the windows they open, sign-ins...) the Browser gives it as it is made.
#pragma once

#include "platform/browser/page/CertificateRefusal.h"

#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

class BrowserPage;
class QWebEngineProfile;
class ZoomMemory;

class PageView : public QWebEngineView {
    Q_OBJECT
  public:
    // What the run hands every page it makes.
    struct Needs {
        QWebEngineProfile* profile = nullptr;
        // The deployment's proxy, which failure pages name (PageRetries); empty for none.
        QString proxy;
        // Each host's zoom (PageZoom).
        ZoomMemory* zoom = nullptr;
        // What the certificates the deployment trusts say of a chain the engine doubts.
        CertificateRefusal::Check certificates;
        // The addresses the page may show in its window; none: every address.
        std::function<bool(const QUrl&)> addresses;
    };
    // Makes a page view for a window: `first` is the address the page loads first, whose
    // host's zoom it starts at (when not known, the starting zoom).
    using Maker = std::function<PageView*(QWidget* parent)>;

    PageView(const Needs& needs, const QUrl& first, QWidget* parent);

    BrowserPage* Page() const { return page_; }

  private:
    BrowserPage* page_;
};
