#pragma once
// The one place that fills the root layer's screen slots and installs the hooks by which
// lower libraries reach higher ones.  Called once by the program entry before the
// application runs; later subsystems add their lines here.
#include <string>

void wireGameServices();

// What the client still waits for from its servers, "" when nothing: an HTTP request whose
// reply has not been handled, the game server's connect, the reply of a command the wait
// indicator is up for, a received message not yet dispatched.  Each is named, ";"-separated.
// Main thread, with a director.
std::string pendingServerReplies();
