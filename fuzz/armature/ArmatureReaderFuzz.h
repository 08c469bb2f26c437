#pragma once
// One input through one reader form: a fresh manager, a recording sheet hook, the reader, then
// the record dump of everything it stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"
#include "tools/armature-dump/RecordDump.h"

namespace armaturefuzz {

enum class Form { kJson, kXml, kBinary };

inline void readOne(Form form, const uint8_t* data, size_t size) {
    static engine::DiscardLogSink* const sink = new engine::DiscardLogSink();
    engine::setLogSink(sink);
    engine::extension::resetArmatureDataForTesting();
    engine::resetRefusalOnceFlags();
    size_t sheets = 0;
    engine::extension::CCSpriteSheetLoader::setLoadHook(
        [&sheets](const std::string&, const std::string&) { ++sheets; });
    // Sheets are loaded only once a file has been added through the manager.
    engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("fuzz/no-such-file");

    engine::extension::DataInfo info;
    info.filename = "fuzz/input";
    info.baseFilePath = "fuzz/";
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (form) {
    case Form::kJson: engine::extension::CCDataReaderHelper::addDataFromJson(text, &info); break;
    case Form::kXml: engine::extension::CCDataReaderHelper::addDataFromXml(text, &info); break;
    case Form::kBinary: engine::extension::CCDataReaderHelper::addDataFromBinary(text.data(), text.size(), &info); break;
    }
    const std::string dump = armaturedump::recordDump(true);
    if (dump.empty()) __builtin_trap();
    engine::extension::resetArmatureDataForTesting();
}

}  // namespace armaturefuzz
