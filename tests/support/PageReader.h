// What the program's pages show, read through the engine's debugging protocol on loopback:
// a program run given Environment() opens it, and Evaluate runs an expression in one of its
// pages and returns the value. Each page is attached once and stays attached while the reader
// lives: a test that asks again and again (QTest::qWaitFor) does not attach and detach the
// debugger at every question, which would take the page's focus.
#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <memory>

class QWebSocket;

class PageReader {
  public:
    PageReader();
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // The variable that opens the protocol on this reader's port.
    std::pair<QString, QString> Environment() const;

    // The value of `expression` in the first page whose address contains `address`, as JSON
    // gives it; invalid when there is no such page or the page did not answer in time.
    QVariant Evaluate(const QString& expression, const QString& address, int ms = 10000) const;

  private:
    // The open session of the page whose debugger is at `socketUrl`, or nullptr.
    QWebSocket* Session(const QString& socketUrl, int ms) const;

    quint16 port_;
    mutable std::map<QString, std::unique_ptr<QWebSocket>> sessions_;
    mutable int lastId_ = 0;
};
