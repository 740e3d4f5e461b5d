/*
 * Passes an Exception to the reporter unchanged, and wraps another std::exception's text in an
 * Exception first.
 */
#include "platform/forms/GuardedApplication.h"

#include "platform/core/Exceptions.h"

// QApplication keeps referring to argc and argv, so both must outlive this object.
GuardedApplication::GuardedApplication(int& argc, char** argv, Reporter reporter)
    : QApplication(argc, argv), reporter_(std::move(reporter)) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        reporter_(e);
    } catch (const std::exception& e) {
        reporter_(Exception(QString::fromUtf8(e.what())));
    }
    return false;
}
