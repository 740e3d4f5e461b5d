// What the tests of a browser's everyday parts share: a run whose pages a PageReader reads,
// under test site names, in the user's language, and its page given the keyboard.
#pragma once

#include <QString>
#include <QStringList>

class BrowserSession;
class PageReader;

// The engine's switches that send every name under these patterns ("*.example.com") to the
// local server.
QStringList SitesOnThisMachine(const QStringList& patterns);

// A run in the user's `language` that `reader` reads and that reports what its find bar and
// page menu show.
void ReadInLanguage(BrowserSession& s, const QString& language, const PageReader& reader);

// Waits until the page is loaded and has drawn a frame (the engine drops input before its
// first), activates the window, clicks the page's empty bottom right until the page has had
// the click, and waits until the page has the keyboard.
bool FocusPage(BrowserSession& s, const PageReader& reader);
