// Addresses of schemes the program does not show (smb:, ssh:, an application's own), which a
// page's link or script asks for after the user's click or key (BrowserPage::OtherSchemeAsked).
// They go to the desktop's application for the scheme (QDesktopServices: xdg-open) only when the
// user's input was in the page's top document or in a frame of the deployment's own sites (the site
// of its address, or a host its "sites" setting names), by the document the frame holds and
// every frame around it (InputFrame), whatever its element's `src`: from a frame of any other
// site (an advertisement's), or one whose document cannot be told, nothing opens. Mail and
// telephone addresses and the schemes the deployment lists ("schemes", SchemeList::Parse) go
// without a question; any other asks first, in a box near the page's window that names the scheme,
// the host of the document that asks and the address (Cancel opens none).
#pragma once

#include "platform/browser/page/InputFrame.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

class BrowserPage;

class OtherSchemes : public QObject {
    Q_OBJECT
  public:
    // `address`: the deployment's address ("u"); `ownHosts`: the hosts it names ("sites");
    // `listed`: the schemes that go without a question ("schemes").
    OtherSchemes(const QUrl& address, const QStringList& ownHosts, const QStringList& listed,
                 QObject* parent);

    // Answers the requests of `page`.
    void Watch(BrowserPage* page);

  private:
    void Asked(BrowserPage* page, const QUrl& url, const InputFrame::Place& where);

    const QUrl address_;
    const QStringList ownHosts_;
    const QStringList listed_;
};
