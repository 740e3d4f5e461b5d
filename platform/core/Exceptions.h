// Errors are exceptions. Every one carries the class name and the message that the
// error boxes show, and the code address it was raised at.
#pragma once

#include <QString>
#include <exception>

class Exception : public std::exception {
  public:
    explicit Exception(QString message, const char* className = "Exception");

    const QString& Message() const { return message_; }
    const char* ClassName() const { return className_; }
    const void* Address() const { return address_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString message_;
    QByteArray utf8_;
    const char* className_;
    const void* address_;
};

#define CORVELLA_EXCEPTION(Name)                                                                   \
    class Name : public Exception {                                                                \
      public:                                                                                      \
        explicit Name(QString message) : Exception(std::move(message), #Name) {}                   \
    };

// A text that is not a number where one is needed.
CORVELLA_EXCEPTION(EConvertError)
// A property value outside the range a control accepts.
CORVELLA_EXCEPTION(ERangeError)
// A window description that cannot be applied.
CORVELLA_EXCEPTION(EReadError)
// A file that exists but cannot be opened.
CORVELLA_EXCEPTION(EFOpenError)
