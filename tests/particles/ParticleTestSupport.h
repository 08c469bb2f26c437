#pragma once
// Shared pieces of the particle tests: a seeded random source for the scope of a test, a
// fresh director per test, systems made from property-list texts, and a system that records
// the drawing positions its step hands to updateQuadWithParticle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/CCParticleSystem.h"
#include "engine/platform/CCPlist.h"
#include "engine/support/CCAssert.h"
#include "engine/support/Random.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/world/ParticleDemo.h"
#include "tools/world/ParticleWriters.h"

namespace particletest {

// Installs a generator seeded with `seed` while it lives; the default source comes back after.
class ScopedSeededRandom {
public:
    explicit ScopedSeededRandom(uint32_t seed) { engine::setRandomSource(worlddemo::seededRandomSource(seed)); }
    ~ScopedSeededRandom() { engine::setRandomSource({}); }
    ScopedSeededRandom(const ScopedSeededRandom&) = delete;
    ScopedSeededRandom& operator=(const ScopedSeededRandom&) = delete;
};

// A dictionary read from a property-list text (one reference, adopted).
inline engine::RefPtr<engine::CCDictionary> dictionaryOf(const std::string& text) {
    engine::CCObject* root = engine::plist::read(text.data(), text.size());
    auto* dictionary = dynamic_cast<engine::CCDictionary*>(root);
    EXPECT_NE(dictionary, nullptr) << text;
    if (dictionary == nullptr && root != nullptr) root->release();
    return engine::RefPtr<engine::CCDictionary>::adopt(dictionary);
}

// The drawing position of one updateQuadWithParticle call and the record's marker (its x
// position when it was handed over).
struct QuadCall {
    engine::CCPoint position;
    engine::CCParticleRecord record;
};

class RecordingSystem : public engine::CCParticleSystem {
public:
    static engine::RefPtr<RecordingSystem> make(unsigned int total) {
        auto system = engine::RefPtr<RecordingSystem>::adopt(new RecordingSystem());
        EXPECT_TRUE(system->initWithTotalParticles(total));
        return system;
    }
    ~RecordingSystem() override {
        if (destroyed != nullptr) *destroyed = true;
    }
    void updateQuadWithParticle(engine::CCParticleRecord* particle, const engine::CCPoint& position) override {
        calls.push_back(QuadCall{position, *particle});
    }
    void afterUpdate() override { ++afterUpdates; }
    void setActiveForTest(bool active) { m_bIsActive = active; }

    std::vector<QuadCall> calls;
    int afterUpdates = 0;
    bool* destroyed = nullptr;
};

// Every test: a fresh director (scheduler included), refusal once-flags reset, a seeded
// random source.
class ParticleTest : public scenetest::SceneTest {
protected:
    ScopedSeededRandom random_{1};
};

}  // namespace particletest
