// When a site hidden in the tray sleeps, wakes and gives its renderer back: the decisions of
// the page's sleep, on times in milliseconds, for the part that carries them out to apply.
// - Hidden `sleep` minutes (the key; 0 never), a page the engine finds idle (no audio, no
//   capture, no full screen, its load done), silent for SoundHold, with nothing of the
//   program's open on it (a download running, a box) is frozen: its timers and its
//   connections stop.
// - A page that must keep counting its unread messages or notifying is woken for a moment
//   (wakeFor, a sixth of the period) once a period (wakePeriod: a minute, or the sleep time
//   when that is shorter): frozen for the rest of each period.
// - A frozen page is discarded, its renderer and memory given back, when the machine has run
//   short of memory long enough (PressureGrace: the longer a page has slept, the sooner; so
//   the deployments that slept longest go first without asking one another), whatever it
//   holds.
// - Without pressure, a page that neither wakes nor holds what a new load would lose is
//   discarded once it has slept `release` minutes (the key; 0 never): text the user typed and
//   did not send into a field the engine does not put back, sound it played since it was
//   hidden (a player, a call the user listens to from the tray, whose place lives in its
//   scripts). Capture and full screen keep it awake (the engine's word), a download or box of
//   the program's too.
#pragma once

#include <QtGlobal>

namespace SleepRules {

enum class State { Active, Frozen, Discarded };
enum class Step { None, Freeze, Wake, Discard };

struct Timing {
    qint64 sleepAfter = 0; // 0: never
    qint64 wakePeriod = 0;
    qint64 wakeFor = 0;
    qint64 releaseAfter = 0; // asleep that long, the renderer goes; 0: never
};
// The timing of a `sleep` of that many minutes and a `release` of so many more (0: never).
Timing For(double minutes, double releaseMinutes = 0);

// A page that played sound stays awake this long after it: a gap between two tracks or two
// sounds of a chat is no time to sleep.
inline constexpr qint64 SoundHold = 30 * 1000;
// Under pressure, the page that has slept just `sleepAfter` waits this long; one that has
// slept twice as long half of it.
inline constexpr qint64 PressureWait = 10 * 1000;

struct Page {
    State state = State::Active;
    qint64 hiddenFor = -1;     // how long the page has been hidden; -1 while it is shown
    qint64 sinceChange = 0;    // since it was last frozen or woken
    qint64 asleepFor = -1;     // since it fell asleep and stayed so; -1 while it is not
    bool woken = false;        // active because it was woken for a moment
    bool engineAllows = false; // the engine recommends freezing it (or more)
    bool held = false;         // something of the program's needs it awake (a download, a box)
    bool wakes = false;        // it counts unread messages or may notify
    bool typed = false;        // it holds text the user typed and did not send, that a load loses
    qint64 sinceSound = -1;    // since its last sound ended (0 while it plays); -1 for none
    qint64 pressureFor = -1;   // how long memory has been short without a break; -1 when not
};

// How long memory must have been short before a page hidden `hiddenFor` is discarded.
qint64 PressureGrace(const Timing& timing, qint64 hiddenFor);
// What to do with the page now.
Step Decide(const Timing& timing, const Page& page);
// How long until Decide may answer otherwise with nothing else changing (no pressure, the
// engine's word the same): when to look again; at most Poll, -1 for never.
inline constexpr qint64 Poll = 5000;
qint64 NextLook(const Timing& timing, const Page& page);

} // namespace SleepRules
