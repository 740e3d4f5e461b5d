// What the program's pages show, read through the engine's debugging protocol on loopback:
// a program run given Environment() opens it, and Evaluate runs an expression in one of its
// pages and returns the value.
#pragma once

#include <QString>
#include <QVariant>

class PageReader {
  public:
    PageReader();

    // The variable that opens the protocol on this reader's port.
    std::pair<QString, QString> Environment() const;

    // The value of `expression` in the first page whose address contains `address`, as JSON
    // gives it; invalid when there is no such page or the page did not answer in time.
    QVariant Evaluate(const QString& expression, const QString& address, int ms = 10000) const;

  private:
    quint16 port_;
};
