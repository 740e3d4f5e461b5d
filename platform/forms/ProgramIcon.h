#pragma once

#include <QIcon>
#include <QString>

// The icon set stored under a resource folder as <folder>/<size>.png, one image per size.
// Raises when the folder holds none of them.
QIcon ProgramIcon(const QString& folder);
