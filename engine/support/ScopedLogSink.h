#pragma once
// A log sink installed for a scope.
#include "engine/support/CCLog.h"

namespace engine {

// Installs a sink for its lifetime and puts the previous one back when it ends, so a sink never
// outlives its owner's frame: log lines written later (a static object's destructor at exit)
// go to whatever was installed before.  The default constructor installs a discarding sink it
// owns; a function-local static one keeps a fuzz target or benchmark quiet for the whole run
// and is undone at exit before the statics made earlier are destroyed.
class ScopedLogSink {
public:
    ScopedLogSink() : ScopedLogSink(nullptr, true) {}
    // Null installs the default sink.
    explicit ScopedLogSink(LogSink* sink) : ScopedLogSink(sink, false) {}
    ~ScopedLogSink() { setLogSink(m_previous); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    ScopedLogSink(LogSink* sink, bool discard) : m_previous(setLogSink(discard ? &m_discard : sink)) {}

    DiscardLogSink m_discard;
    LogSink* m_previous;
};

}  // namespace engine
