// A system library loaded at its first use rather than with the program, for libraries most
// runs never call and that take milliseconds to load: the functions wanted are taken from it
// one by one, each into a pointer of its declared type.
#pragma once

#include <QLibrary>
#include <QString>

template <typename Functions> struct LateLibraryLoad {
    Functions functions{};
    QString problem; // empty when the library and every function were found

    // The functions; nullptr when something is missing, with `why` set when asked.
    const Functions* Found(QString* why) const {
        if (problem.isEmpty())
            return &functions;
        if (why)
            *why = problem;
        return nullptr;
    }
};

class LateLibrary {
  public:
    // Loads lib`name`.so.`version`. It stays loaded when this object goes (QLibrary unloads
    // only when asked), and is never unloaded: a call may still run as the program ends.
    LateLibrary(const QString& name, int version);

    // Points `function` at the library's `symbol` (nullptr, and a problem, when it has none).
    template <typename Function> void Take(const char* symbol, Function& function) {
        function = reinterpret_cast<Function>(library_.resolve(symbol));
        if (!function)
            Missing(symbol);
    }

    // Why the library or a function is missing; empty when nothing is.
    const QString& Problem() const { return problem_; }

  private:
    void Missing(const char* symbol);

    QLibrary library_;
    QString problem_;
};
