// Tells when a page's first request has left for the network: the engine asks the page's
// request interceptor about it just before it goes. It then steps aside, so later requests
// pass no interceptor. A first load that ends without a request (a refused address) counts as
// well. Only an address of the network (http, https) makes a request to wait for.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QUrl;
class QWebEnginePage;

class FirstRequest : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    // Watches `page`, whose first address is `first`; nullptr when that is not one of the
    // network: no request leaves to wait for. Owned by the page until it is done.
    static FirstRequest* For(QWebEnginePage* page, const QUrl& first);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  signals:
    // Once.
    void Left();

  private:
    explicit FirstRequest(QWebEnginePage* page);
    void Done();

    QWebEnginePage* page_;
    bool asked_ = false;
    bool done_ = false;
};
