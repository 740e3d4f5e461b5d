/*
 * Keeps a UTF-8 copy so what() can return a lasting pointer.
 */
#include "platform/core/Exceptions.h"

Exception::Exception(QString message, const char* className)
    : message_(std::move(message)), utf8_(message_.toUtf8()), className_(className),
      address_(__builtin_return_address(0)) {}
