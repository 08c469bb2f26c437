#pragma once
// The project's contract policy, the same in every build:
//  - CC_ASSERT: an assertion the engine itself specifies.  It stops the program: flushes
//    standard output, writes "Assert failed: <msg> (<cond>) at <file>:<line>" to standard
//    error and aborts.
//  - CC_REFUSE_IF / CC_REFUSE_IF_RET: misuse the engine leaves unchecked and that we mend.
//    The call returns (the documented failure value for the _RET form) and changes nothing.
//    Each call site logs "refused: <msg> (<cond>) at <file>:<line>" the first time it refuses
//    (per reset of the once-flags, see resetRefusalOnceFlags).
#include <atomic>

namespace engine {

[[noreturn]] void assertFailed(const char* cond, const char* msg, const char* file, int line);

// Logs the refusal line when this call site has not logged since the last reset.
void reportRefusal(std::atomic<unsigned>& siteGeneration, const char* cond, const char* msg,
                   const char* file, int line);

// Test hook: every call site logs its refusal line once more.
void resetRefusalOnceFlags();

}  // namespace engine

#define CC_ASSERT(cond, msg)                                                 \
    do {                                                                     \
        if (!(cond)) ::engine::assertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)

// The engine's own spelling of the same assertion.
#define CCAssert(cond, msg) CC_ASSERT(cond, msg)

#define CC_REFUSE_REPORT_(cond, msg)                                                    \
    do {                                                                                \
        static std::atomic<unsigned> ccRefuseSite_{0};                                  \
        ::engine::reportRefusal(ccRefuseSite_, #cond, (msg), __FILE__, __LINE__);       \
    } while (0)

#define CC_REFUSE_IF(cond, msg)          \
    do {                                 \
        if (cond) {                      \
            CC_REFUSE_REPORT_(cond, msg); \
            return;                      \
        }                                \
    } while (0)

#define CC_REFUSE_IF_RET(cond, msg, value) \
    do {                                   \
        if (cond) {                        \
            CC_REFUSE_REPORT_(cond, msg);  \
            return (value);                \
        }                                  \
    } while (0)
