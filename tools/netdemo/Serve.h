#pragma once
// A listening game server that only watches: it prints each client frame and answers
// nothing, so a real client can be pointed at it from the command line.
#include <atomic>
#include <cstdio>
#include <string>

namespace netloop {

// One line for a client frame's body.  A login reads "PlatformLogin <n> bytes reconnect=<0|1>":
// its body carries the password and is never printed.  Any other frame reads as its first
// two words (at most 40 bytes, bytes outside printable ASCII as '?') and "<n> bytes".
std::string describeClientFrame(const std::string& body);

// Serves 127.0.0.1:`port` (0: a free port) until `stop` is set or a signal interrupts a wait
// with `stop` set.  Prints "netdemo: serving on 127.0.0.1:<port>", then a line per accepted
// connection, per client frame (describeClientFrame) and per closed connection, flushing each.
// With `closeAfterLoginSeconds` >= 0 a connection is closed (FIN) that many seconds after its
// first login.  A frame with a bad marker or a body over 1 MiB closes its connection.  Returns
// 0, or 1 when the port cannot be bound.
int serve(int port, int closeAfterLoginSeconds, const std::atomic<bool>& stop, FILE* out);

}  // namespace netloop
