#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

// The control's saved state, 156 bytes, little-endian:
//   0  "CVWB"         magic
//   4  uint32 1       layout version
//   8  int32  cx      extent width, HIMETRIC
//   12 int32  cy      extent height, HIMETRIC
//   16 uint32 flags   bit 0: a start location follows
//   20 int32  left    start location, pixels (when flagged)
//   24 int32  top
//   28 128 bytes      reserved, zero
// Only the extent is read: the browser fills its component, which places it, so a start
// location would mean nothing (the stored state has none).
struct BrowserControlState {
    static constexpr int Size = 156;
    QSize extent;

    static std::optional<BrowserControlState> Parse(const QByteArray& data);
};
