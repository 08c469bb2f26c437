#pragma once
// What the model fuzz targets share: a quiet log, an autorelease pool drained per input, and
// the project's sample data loaded once through the real loaders (the bundle beside the
// executable, or the source tree's resources/ when that is missing).
#include <filesystem>
#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"

namespace modelfuzz {

inline void quiet() {
    static engine::DiscardLogSink sink;
    engine::setLogSink(&sink);
}

inline void loadSampleData(const char* argv0) {
    quiet();
    const std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "resources";
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory(beside / "config", ec)
                                           ? beside
                                           : std::filesystem::path(MODEL_FUZZ_RESOURCES);
    engine::CCFileUtilsLinux::setBundleRoot(std::filesystem::absolute(root).string());
    engine::CCFileUtils::purgeFileUtils();
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
}

inline void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

}  // namespace modelfuzz
