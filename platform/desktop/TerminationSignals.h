// SIGTERM, SIGINT and SIGHUP (what a logout, a shutdown, Ctrl+C or a closed terminal send) as
// requests to end the program through its message loop, the way its own exit goes: the
// handler only writes the signal's number to a pipe; the loop reads it and calls back. Once
// the object goes (the program is ending) they are ignored, so that none ends the process
// while the browser engine writes out what the site stored.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(std::function<void()> requested);
    ~TerminationSignals() override;

  private:
    static void Handler(int signal);

    std::function<void()> requested_;
    QSocketNotifier* notifier_ = nullptr;
};
