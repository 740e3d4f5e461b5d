// Tells when a page's first request has left for the network: the engine asks the page's
// request interceptor about it just before it goes. It then steps aside, so later requests
// pass no interceptor. A first load that ends without a request (an address the network is
// not asked for, a refused one) counts as well.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

class FirstRequest : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    explicit FirstRequest(QWebEnginePage* page);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  signals:
    // Once.
    void Left();

  private:
    void Done();

    QWebEnginePage* page_;
    bool asked_ = false;
    bool done_ = false;
};
