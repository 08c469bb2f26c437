#pragma once
// The fixture of the armature data tests: a fresh file-utilities bundle in a temporary
// folder, a fresh data manager and reader list, fresh refusal once-flags, and a hook that
// records the sprite sheets the readers load instead of loading them.
#include <string>
#include <utility>
#include <vector>

#include "engine/support/CCAssert.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"
#include "tests/support/BundleFixture.h"

namespace armaturetest {

class ArmatureTestFixture : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        enginetest::ensurePool();
        engine::extension::resetArmatureDataForTesting();
        engine::resetRefusalOnceFlags();
        engine::extension::CCSpriteSheetLoader::setLoadHook(
            [this](const std::string& plist, const std::string& image) { sheets.emplace_back(plist, image); });
    }
    void TearDown() override {
        engine::extension::resetArmatureDataForTesting();
        enginetest::drainPool();
        BundleFixture::TearDown();
    }

    static engine::extension::CCArmatureDataManager* manager() {
        return engine::extension::CCArmatureDataManager::sharedArmatureDataManager();
    }

    // The sheets loaded so far: (plist, image).
    std::vector<std::pair<std::string, std::string>> sheets;
};

}  // namespace armaturetest
