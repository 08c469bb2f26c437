#pragma once
// For programs that show none of the engine's log lines (the account server, whose standard
// output is its own start and request lines): every engine line is dropped for the whole life
// of the process, from before the first static object of any library is built until after the
// last one is destroyed.  Include this header in the program's main source only.
#include "engine/support/CCLog.h"

namespace tools {
namespace {

struct QuietLogInstaller {
    QuietLogInstaller() {
        // Never destroyed: objects freed during exit still log through it.
        static engine::DiscardLogSink* const sink = new engine::DiscardLogSink();
        engine::setLogSink(sink);
    }
};

// Built before the default-priority static objects of every library.
__attribute__((init_priority(101))) const QuietLogInstaller g_quietLogInstaller;

}  // namespace
}  // namespace tools
