#pragma once
// The one place that fills the root layer's screen slots and installs the hooks by which
// lower libraries reach higher ones.  Called once by the program entry before the
// application runs; later subsystems add their lines here.
#include <chrono>
#include <string>

void wireGameServices();

// What the client still waits for from its servers, "" when nothing: an HTTP request whose
// reply has not been handled, the game server's connect, the reply of a command the wait
// indicator is up for, a received message not yet dispatched.  Each is named, ";"-separated.
// Main thread, with a director.
std::string pendingServerReplies();

// Whether a server's answer may be on its way or still arriving: an HTTP request without its
// reply, a game command written after the last frame the game server sent, a frame received
// within the last few milliseconds (an answer of several frames), a received frame not yet
// dispatched.  A scripted --fixed-step run holds its frames (zero time) while this holds, for
// a short while, so that an answer lands on the frame after its command however fast the
// frames are drawn.  `now` is the wall clock's.  Main thread.
bool serverAnswerSettling(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
