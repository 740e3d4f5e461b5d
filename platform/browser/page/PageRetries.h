// A page's load that fails because of the network (LoadRetry) shows a page of ours in place of
// the engine's, at the failed address (so no history entry of its own), and is tried again by
// itself: soon, then backing off, and at once when told that the network is back (TryNow). A
// success ends the tries; a load of the user's own cancels the one pending.
#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>

class QWebEnginePage;

class PageRetries : public QObject {
    Q_OBJECT
  public:
    explicit PageRetries(QWebEnginePage* page);

    // The proxy the deployment set for its pages ("scheme://host:port"), named when it fails;
    // empty: the desktop's.
    void SetProxy(const QString& proxy) { proxy_ = proxy; }
    // The page's load changed; a failure of the network is tried again.
    void Loading(const QWebEngineLoadingInfo& info);
    // The network is back: a load waiting to be tried again is tried now.
    void TryNow();

  signals:
    // A failed load is to be tried again by itself.
    void TryingAgain();

  private:
    void Retry();

    QWebEnginePage* page_;
    QString proxy_;
    // The address that failed and is to be tried again; the tries so far.
    QUrl failed_;
    int attempts_ = 0;
    bool retrying_ = false;
    QTimer timer_;
};
