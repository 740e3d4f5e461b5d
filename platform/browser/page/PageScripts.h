// The contract between the program and its own scripts in a page (scripts/*.js). Each script
// goes into pages wrapped in a function of its own that first declares, from this one place:
// - `names`: the names the scripts share with each other and with the program (the channel's
//   object, PageBridge::Object; the functions one script of the program's world leaves for another,
//   the events the page's world hands to the program's world), each marked with U+2063 (an
//   invisible separator) so that no page's own names meet them;
// - `methods`: the methods of the channel (PageBridge's invokable methods, read from its meta
//   object), so that a script can only name one the program has.
// The message format bridge.js writes for the engine's web channel (an "invoke a method"
// message by the method's name) is pinned against the engine's channel by a test.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QWebEngineProfile;

namespace PageScripts {

// bridge.js's function that sends a method call through the channel, for passwords.js.
inline constexpr QStringView Send = u"\u2063corvellaSend";
// bridge.js's function that takes a frame's turn of the wheel, for frames.js.
inline constexpr QStringView Turn = u"\u2063corvellaTurn";
// passwords.js's function that hands a kept sign-in to the page's documents, for the program
// (FillCall).
inline constexpr QStringView Fill = u"\u2063corvellaFill";
// where.js's function that finds where the user's input is, for the program (FindCall), and
// the keys of its questions to frames and of their answers.
inline constexpr QStringView Where = u"\u2063corvellaWhere";
inline constexpr QStringView Place = u"\u2063corvellaPlace";
// What passwords.js of the main frame shares with its copies in frames of the same origin.
inline constexpr QStringView Passwords = u"\u2063corvellaPasswords";
// What typing.js of the main frame gathers from its copies in frames of the same origin.
inline constexpr QStringView Typing = u"\u2063corvellaTyping";
// The events of the page's world for bridge.js: a window.open that keeps its opener, one that
// does not (opener.js), the page's badge (badge.js).
inline constexpr QStringView OpenerEvent = u"\u2063corvella-opener";
inline constexpr QStringView NoOpenerEvent = u"\u2063corvella-noopener";
inline constexpr QStringView BadgeEvent = u"\u2063corvella-badge";

// The channel's methods: PageBridge's invokable methods, in their order.
QStringList Methods();

// The source of the script `name` (one of scripts/) as it goes into pages: wrapped, with
// `names` and `methods` declared before it.
QString Source(const QString& name);

// Where in the program's scripts a console message of a page's came from: the script and the
// line in its file, for one of the program's scripts (`source` as the engine names it);
// nothing for any other script (the page's, a deployment's).
struct SourcePlace {
    QString name;
    int line = 0;
};
std::optional<SourcePlace> PlaceOf(const QString& source, int line);

// The program's scripts, added to every page of `profile`: the bridge, the zoom's turns and
// where the user's input is in the program's world; the opener's word in the page's world of
// every frame; with `badge`, the Badging API in the page's world of the main frame; with
// `passwords`, the sign-in forms' script in the program's world of every frame; the text the
// user typed and did not send (typing.js) in the program's world of every frame.
void Add(QWebEngineProfile* profile, bool badge, bool passwords);

// The call, in the program's world of a page, that hands the sign-in `user` and `password`
// kept for `origin` to the page's documents of that origin; `site` is the site the forms it
// fills may send to (the arguments as JSON, never as script text).
QString FillCall(const QString& origin, const QString& site, const QString& user,
                 const QString& password);

// The call, in the program's world of a page, that finds where the user's input is and tells
// the program as PageBridge::inputFound(`id`, ...).
QString FindCall(int id);

} // namespace PageScripts
