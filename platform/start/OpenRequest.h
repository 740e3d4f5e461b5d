// The program's one way in from outside: "--open ADDRESS" on its command line (what a desktop
// entry's action writes) asks it to show ADDRESS, a web address of the deployment's own sites,
// in place of its own (a start) or in its running window (a later start hands it over); or a
// link of a scheme the deployment's site handles (mailto:, web+...:; LinkHandler), which opens
// the site's page for it. "--open-link [ADDRESS]" is the launcher's spelling of it ("%u", which
// a launcher started with no link leaves out): the same, and without an address a plain start.
// The option is taken out of the command line before anything else looks at it; every other
// argument goes on to the engine and the application object as before, and the program reads
// none of them itself. Only the form is judged here, before the deployment is known; whether
// the address is of the deployment's sites is judged where its settings are read
// (OutsideAddress), by the running program for a later start.
#pragma once

#include <QString>
#include <QUrl>
#include <vector>

struct OpenRequest {
    QUrl address;    // empty: none was given
    QString refusal; // why the command line's "--open" is refused (one line); empty: it is not
    // The command line without "--open ADDRESS", as the engine and the application take it.
    std::vector<char*> rest;

    // The longest address taken, in its encoded form (a launcher's line has room for it).
    static constexpr qsizetype Longest = 8192;

    static OpenRequest FromArguments(int argc, char** argv);
};
