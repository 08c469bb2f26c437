#pragma once
// The screens' test harness in one include: the fixtures' world, the hub's readers and the
// touches, the recorders of commands and boxes, the scripted replies, the scoped frames and
// the binding contract.  ScreenFixture.h and ScreenGLFixture.h add the fixtures.
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/BindsContract.h"
#include "tests/support/screens/Recorders.h"
#include "tests/support/screens/ScopedFrames.h"
#include "tests/support/screens/ScreenHelpers.h"
#include "tools/screen-replies/ReplyScript.h"

namespace screenstest {

// Replies of the game server to the screen's commands, at the next frame (ReplyScript.h).
using screenreplies::ReplyScript;
using screenreplies::Replies;
using screenreplies::Reply;
using screenreplies::reply;
using screenreplies::replyBytes;

}  // namespace screenstest
