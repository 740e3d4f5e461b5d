// The last guard of the event loop: no exception may unwind through Qt's own code. One that
// escapes an event's handling is handed to the reporter (the application object's error box)
// and the event counts as unhandled.
#pragma once

#include <QApplication>
#include <functional>

class Exception;

class GuardedApplication : public QApplication {
  public:
    using Reporter = std::function<void(const Exception&)>;

    GuardedApplication(int& argc, char** argv, Reporter reporter);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    Reporter reporter_;
};
