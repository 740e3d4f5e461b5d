// A page's zoom: each host's pages show at the zoom the user last chose for it (ZoomMemory),
// set as a page of another host begins to load, before it is drawn. The user's steps (Ctrl
// with +, - or 0, and with the wheel) are kept for the page's host.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWebEnginePage;
class ZoomMemory;

class PageZoom : public QObject {
    Q_OBJECT
  public:
    explicit PageZoom(QWebEnginePage* page);

    // Where each host's zoom is kept; without it the zoom holds for the page only. A page not
    // yet loaded takes the zoom of `first`'s host, the address it will load first (when not
    // known, the starting zoom).
    void SetMemory(ZoomMemory* memory, const QUrl& first = QUrl());
    // The page comes to `url`: its host's zoom, when that is another host than the last one.
    // `again`: also for the same host (a page the engine gives a renderer of its own begins at
    // 100 %).
    void ComeTo(const QUrl& url, bool again = false);
    // The user zooms to `factor`, kept for the page's host; or a step in or out; or back to the
    // starting zoom.
    void To(double factor);
    void Step(bool in);
    void Reset();

  private:
    QWebEnginePage* page_;
    ZoomMemory* memory_ = nullptr;
    QString host_;
};
