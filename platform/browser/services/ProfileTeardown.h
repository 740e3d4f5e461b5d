// The end of the engine's work on a profile. The engine writes the profile's cookies out as it
// takes the profile apart, in steps of which some run on this thread's event loop (for about
// 200 ms after the profile is deleted), and the program's loop has ended by then. An object of
// this class, destroyed after the profile, runs the loop until those steps are done: at least
// 300 ms, then until nothing has come for 100 ms, at most 3 s. (A fixed 300 ms left those steps
// no room on a busy machine: under the whole test suite a cookie set 200 ms before a session's
// end was lost once.)
#pragma once

class ProfileTeardown {
  public:
    ProfileTeardown() = default;
    ProfileTeardown(const ProfileTeardown&) = delete;
    ProfileTeardown& operator=(const ProfileTeardown&) = delete;
    ~ProfileTeardown();
};
