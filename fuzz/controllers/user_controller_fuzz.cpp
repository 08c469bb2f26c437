// One of the nine server notices the user controller observes (picked by byte 0) with the
// rest of the input as its body, posted by the real dispatcher to the real controller over
// the stand-ins: no crash, and once the frame's pool is drained no object is left alive.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Classes/Singleton.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/GameManager.h"
#include "engine/base/CCObject.h"
#include "engine/support/MainThread.h"
#include "fuzz/model/ModelFuzzSupport.h"
#include "tools/controller-replay/ProbeSupport.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace user_controller_fuzz {

namespace {

const char* const kNotices[] = {
    "generalError",   "AnotherOnline", "AccountFrozen", "LevelUpAward", "RetrieveLevelAward",
    "ExecutionError", "KickedOff",     "SystemMessage", "VersionTooLow",
};
constexpr size_t kNoticeCount = sizeof(kNotices) / sizeof(kNotices[0]);

void dispatchNotice(const char* name, const uint8_t* body, size_t size) {
    controllerprobe::dispatch(name, body, size);
    modelfuzz::drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(user_controller_fuzz)(int* argc, char*** argv) {
    engine::markMainThread();
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    GameManager::getInstance()->createControllers();
    // Every notice once, so what is made on first use exists before the counting starts.
    for (const char* name : kNotices) dispatchNotice(name, nullptr, 0);
    return 0;
}

ENGINE_FUZZ_TARGET(user_controller_fuzz)(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int64_t live = engine::CCObject::liveObjectCount();
    dispatchNotice(kNotices[data[0] % kNoticeCount], data + 1, size - 1);
    if (engine::CCObject::liveObjectCount() != live) abort();
    return 0;
}

}  // namespace user_controller_fuzz
