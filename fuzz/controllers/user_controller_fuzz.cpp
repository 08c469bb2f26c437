// One of the nine server notices the user controller observes (picked by byte 0) with the
// rest of the input as its body, posted by the real dispatcher to the real controller over
// the stand-ins: no crash, and once the frame's pool is drained no object is left alive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Classes/Singleton.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/standins/uitoolkit/MessageBoxManager.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCObject.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"

namespace {

const char* const kNotices[] = {
    "generalError",   "AnotherOnline", "AccountFrozen", "LevelUpAward", "RetrieveLevelAward",
    "ExecutionError", "KickedOff",     "SystemMessage", "VersionTooLow",
};
constexpr size_t kNoticeCount = sizeof(kNotices) / sizeof(kNotices[0]);

void dispatchNotice(const char* name, const uint8_t* body, size_t size) {
    Msg* msg = new Msg();
    msg->name = name;
    msg->length = static_cast<int>(size);
    if (size > 0) {
        msg->data = new char[size];
        std::memcpy(msg->data, body, size);
    }
    MessageHandler::getInstance()->pushMsg(msg);
    msg->release();
    MessageHandler::getInstance()->update(1.0f / 30);
    Singleton<MessageBoxManager>::getInstance()->standinClear();
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::markMainThread();
    static engine::DiscardLogSink sink;
    engine::setLogSink(&sink);
    const char* argv0 = *argc > 0 ? (*argv)[0] : "";
    const std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "resources";
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory(beside / "config", ec)
                                           ? beside
                                           : std::filesystem::path(CONTROLLERS_FUZZ_RESOURCES);
    engine::CCFileUtilsLinux::setBundleRoot(std::filesystem::absolute(root).string());
    engine::CCFileUtils::purgeFileUtils();
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    GameManager::getInstance()->createControllers();
    // Every notice once, so what is made on first use exists before the counting starts.
    for (const char* name : kNotices) dispatchNotice(name, nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int64_t live = engine::CCObject::liveObjectCount();
    dispatchNotice(kNotices[data[0] % kNoticeCount], data + 1, size - 1);
    if (engine::CCObject::liveObjectCount() != live) abort();
    return 0;
}
