// Decoding of the Base64 text that settings values are stored as. Lenient by design: it
// never rejects its input, and malformed input simply yields different bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

struct Base64Length {
    uint32_t length;   // bytes the decoder produces
    uint32_t estimate; // (n div 2) + (n div 4), before the trailing "=" are taken off
};

// Every trailing "=" counts, not just two; the length never drops below zero.
Base64Length Base64DecodedLength(const uint8_t* bytes, uint32_t n);

// Writes at most Base64DecodedLength(bytes, n).length bytes into `out` and returns that
// length. Only whole groups of four characters are decoded; characters outside the alphabet
// (and "=") are worth 0. A byte of `out` that the groups do not supply is left as it was.
uint32_t Base64DecodeInto(const uint8_t* bytes, uint32_t n, uint8_t* out);

// Decodes 8-bit text into a zero-filled buffer of Base64DecodedLength bytes.
QByteArray Base64DecodeBytes(const QByteArray& text);

// Decodes 8-bit text and reads the bytes as text in the ANSI code page. The output buffer
// starts zero-filled, so the one byte that an input of 4q+2 or 4q+3 characters does not
// supply is a zero byte. Display text ends at its first NUL character, as every place that
// shows it (caption, status panel, address) reads it.
// `garbled`, when given, says whether any of the decoded bytes (past a NUL too) was not valid
// text in the code page.
QString Base64DecodeText(const QByteArray& text);
QString Base64DecodeText(const QByteArray& text, unsigned codePage, bool* garbled = nullptr);

// Whether `text` is Base64 as an encoder writes it: whole groups of four from the alphabet,
// the last of them ending in at most two "=". Anything else decodes to other bytes than its
// writer meant.
bool Base64WellFormed(QStringView text);
