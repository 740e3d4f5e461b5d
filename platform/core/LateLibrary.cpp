/*
 * Loads the library on construction and keeps only the first problem, so a missing symbol never
 * hides a load error.
 */
#include "platform/core/LateLibrary.h"

LateLibrary::LateLibrary(const QString& name, int version) : library_(name, version) {
    library_.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library_.load())
        problem_ = library_.errorString();
}

void LateLibrary::Missing(const char* symbol) {
    if (problem_.isEmpty())
        problem_ = QStringLiteral("%1 has no %2").arg(library_.fileName(), QLatin1String(symbol));
}
