#pragma once
// What a Linux program of the engine does once its options are read: the surface and the
// view, the frame-count, screenshot and input-script hooks, the signals, the application's
// frame loop until the director ends (frame count reached, window closed, SIGINT or
// SIGTERM), then the screenshot.  Shared by the client and the developer demos.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "proj.linux/ClientOptions.h"

namespace engine {
class CCApplication;
}

// Runs `app` as `options` say.  `end` is how the run ends: it becomes the frame driver's
// end-request hook (SIGINT, SIGTERM, the window's close) and is called after frame N of
// --frames N.  Empty: the director's own end.  Messages on standard error start with "<program>: "; a
// window is titled `windowTitle`.  Answers the exit status: 0 after a clean end, 1 when the
// surface, the GL context or a screenshot fails, 2 for bad usage (a --resources that is not
// a folder, a --size beyond the context's largest render buffer, an --input-script that
// cannot be read or holds a bad line, checked before the surface is made).  `options.help`
// is the caller's business.  `inputsReadable`, when given, is asked after those checks and
// before the surface is made whether what the application will read can be read (it says why
// when not); false ends the run with status 1 without a surface, so a file that cannot be read
// costs no GL context.  Call on the main thread, after engine::markMainThread.
int runClientApplication(const ClientOptions& options, engine::CCApplication& app, const char* program,
                         const char* windowTitle, std::function<void()> end = nullptr,
                         std::function<bool()> inputsReadable = nullptr);

// What a program that talks to servers (the client) still waits for from them, "" when
// nothing: set before runClientApplication.  Under --fixed-step game time is a count of frames
// drawn as fast as the machine allows while the servers answer in wall time, so whether a
// reply lands before the frame an --input-script line acts on would follow the machine's load.
// Before each such frame the run asks `pending` and, while it names something, draws
// zero-time frames that the script's frame numbers (and --frames) do not count; after 20 s of
// the wall clock on one frame it logs what is still missing and goes on.  Empty: no waiting.
void setInputScriptWait(std::function<std::string()> pending);

class ScriptPlayer;

// Whether a run with `options` (and the script `player`, or none) reads the pixels of timed frame
// `frame`: a screenshot line's frame, frame N of --frames N with --screenshot, every frame for a
// --screenshot without --frames.  With --cull-unread the other frames are not rasterised.
bool frameIsRead(const ClientOptions& options, const ScriptPlayer* player, int64_t frame);

// Whether the servers' answers are still on their way (AppWiring's serverAnswerSettling), for
// a scripted --fixed-step run: before every frame, while `settling` holds, the run draws
// zero-time frames for at most a quarter of a second of the wall clock, then goes on until it
// stops holding.  Empty: no such hold.  Set before runClientApplication.
void setFrameSettle(std::function<bool()> settling);

// The frame being drawn as RGB rows, top first (a screenshot before its present).
bool readFrameRGB(int width, int height, std::vector<uint8_t>* rgb);
