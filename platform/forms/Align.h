// How a control sits in its window's client area, as its description's Align property says.
// The client area lays out the controls aligned to its bottom edge (alBottom): along it, full
// width, at their own height; the other alignments leave a control where its position and
// size put it.
#pragma once

class QWidget;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

namespace Align {
void Set(QWidget* control, TAlign align);
TAlign Of(const QWidget* control);
} // namespace Align
