// Names that outside input proposes for files of the user's (a download's name, sent by a
// server) made into plain file names: one name, no folder, nothing hidden.
#pragma once

#include <QString>

// `proposed` as a name for a file inside a folder the user chose: control and
// direction-changing characters go, what leads the name up or out ("../", "/", the dot that
// hides a file) goes, the other path separators become "_", trailing dots and spaces go, and
// the name is cut to `maxBytes` in UTF-8 (255, what a Linux file system takes; less where a
// suffix is added while writing), keeping a short extension. When nothing usable is left,
// `fallback` made safe the same way, and then "download".
QString SafeFileName(const QString& proposed, const QString& fallback = QString(),
                     int maxBytes = 255);
