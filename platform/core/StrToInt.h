// Text to integer, as the window's size settings are converted.
#pragma once

#include <QString>
#include <optional>

// Accepts optional leading spaces (the space character only), one optional sign, then either
// decimal digits within the signed 32-bit range or a hexadecimal number introduced by "$",
// "x", "X", "0x" or "0X" (at most 32 bits, taken as a two's-complement value). Nothing may
// follow the number. Anything else gives no value.
std::optional<qint32> TryStrToInt(const QString& text);

// As TryStrToInt, but a failure raises EConvertError "''<text>'' is not a valid integer value".
qint32 StrToInt(const QString& text);
