/*
 * Accepts a record by its exact length, magic and version, then reads the extent; otherwise the
 * result is empty.
 */
#include "platform/components/BrowserControlState.h"

#include <QtEndian>

std::optional<BrowserControlState> BrowserControlState::Parse(const QByteArray& data) {
    // The length check makes the fixed offsets below valid.
    if (data.size() != Size || !data.startsWith("CVWB"))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    if (qFromLittleEndian<quint32>(p + 4) != 1)
        return std::nullopt;
    BrowserControlState state;
    state.extent = QSize(qFromLittleEndian<qint32>(p + 8), qFromLittleEndian<qint32>(p + 12));
    return state;
}
