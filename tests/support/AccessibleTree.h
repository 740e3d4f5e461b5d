// What a screen reader reads of a program: its accessibility tree over AT-SPI, the
// accessibility bus that the session bus starts on demand (Debian's at-spi2-core).
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <functional>

class AccessibleTree {
  public:
    struct Node {
        int depth = 0;
        QString role; // AT-SPI's role name: "frame", "status bar", "heading"...
        QString name;
        double value = -1; // a progress bar's, else -1
        QString text;      // what a text field holds
    };

    // On the session bus at `address`.
    explicit AccessibleTree(const QString& address);
    ~AccessibleTree();

    // Says on the session bus that a screen reader runs, as one does when it starts; true
    // when the accessibility bus is there.
    bool Enable();
    // The tree of the application whose name contains `application`, depth first, at most
    // `limit` nodes; empty while there is no such application.
    QList<Node> Read(const QString& application, int limit = 3000);
    // Waits at most `ms` until a node of the program's tree is one `wanted` takes; true when
    // one came. `dump` is then the tree as last read, a node a line ("  role: name"), for a
    // failure's message or a further look.
    bool WaitFor(const std::function<bool(const Node&)>& wanted, QString* dump, int ms = 20000);

  private:
    QString address_;
    QString session_, accessibility_;
};
