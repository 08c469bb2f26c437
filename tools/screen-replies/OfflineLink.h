#pragma once
// The game connection of a demo that runs without a server, so that its screens' commands
// reach a ReplyScript as they would reach the server:
//
//   screenreplies::OfflineLink link;          // first, while the demo's scene runs
//   screenreplies::ReplyScript replies;       // then the script, which ends first
//   replies.on("TakeMonthCard", ...);
//
// The game manager hands a command to its send observer only while it has a connection, and
// drops sequenced commands until the login was sent.  While the link lives the manager has a
// connection whose threads never start (nothing is resolved, connected or sent; no byte leaves
// the process) and the login counts as sent.  The connect's wait indicator is taken down at
// once, as the login reply would take it down; a command's indicator goes when its reply is
// dispatched, by the dispatcher's own rule for awaited replies (an unawaited reply leaves it
// up, as the server's would), and with the link.
//
// When it ends it closes that connection and puts back the network configuration, the login
// mark and the indicator's time-out count it found.  The account and login token the manager
// saves at a connect are left empty: a link is for a process without a connection, and one
// made while a connection exists does nothing (one log line).
//
// Make it while a scene runs (the connect and every command put the indicator on the running
// scene) and end it before the director ends.  Main thread only.
#include "Classes/framework/net/NetConfig.h"

namespace screenreplies {

class OfflineLink {
public:
    OfflineLink();
    ~OfflineLink();
    OfflineLink(const OfflineLink&) = delete;
    OfflineLink& operator=(const OfflineLink&) = delete;

    // Whether the link made the manager's connection (false when one existed already).
    bool active() const { return active_; }

private:
    NetConfig previousConfig_;
    bool previousLoginSent_ = false;
    int previousTimeoutCount_ = 0;
    bool active_ = false;
};

}  // namespace screenreplies
