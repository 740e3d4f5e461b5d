// The zoom of each host's pages, as the user last chose it, kept across runs in a file of the
// deployment's browser storage. A host the user never zoomed shows at the deployment's
// starting zoom ("zoom" in dat.ini; 100 % without it).
#pragma once

#include <QHash>
#include <QString>

class QUrl;

class ZoomMemory {
  public:
    // `file`: where the choices are kept (read now, written at each change); empty: kept for
    // this run only.
    ZoomMemory(const QString& file, double start);

    // The zoom for the pages of `url`'s host.
    double For(const QUrl& url) const;
    // The user chose `factor` for `url`'s host.
    void Remember(const QUrl& url, double factor);
    // The user went back to the starting zoom for `url`'s host: the choice is dropped.
    void Forget(const QUrl& url);
    double Start() const { return start_; }

    // The zoom one step in from `factor`, or out, in a desktop browser's steps (25 % to 500 %).
    static double Step(double factor, bool in);

    // The key a host's zoom is kept under: the host in lower-case ASCII; empty for an address
    // without one (a file, a page of the program's), whose zoom is not kept.
    static QString HostOf(const QUrl& url);

  private:
    void Save() const;

    QString file_;
    double start_;
    QHash<QString, double> levels_;
};
