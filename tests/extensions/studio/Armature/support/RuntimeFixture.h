#pragma once
// The runtime tests' fixture: the data fixture (fresh manager, recorded sheets, temporary
// bundle) plus writing an export of our writer into the bundle and loading it, and a recorder
// of movement and frame events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"
#include "tests/extensions/studio/Armature/support/RuntimeRig.h"

namespace armaturetest {

// Records events as text: "start swing", "complete swing", "loop loop", "frame hit 5".
class EventRecorder : public engine::CCObject {
public:
    void onMovement(engine::extension::CCArmature* armature, engine::extension::MovementEventType type, const char* id) {
        static const char* const kNames[] = {"start", "complete", "loop"};
        log.push_back(std::string(kNames[type]) + " " + id);
        armatures.push_back(armature);
        if (onMovementHook) onMovementHook(type, id);
    }
    void onFrame(engine::extension::CCBone* bone, const char* name, int origin, int current) {
        log.push_back(std::string("frame ") + name + " " + std::to_string(origin));
        bones.push_back(bone);
        currentFrames.push_back(current);
        if (onFrameHook) onFrameHook(name);
    }
    void attach(engine::extension::CCArmature* armature, bool frames = true) {
        armature->getAnimation()->setMovementEventCallFunc(this, movementEvent_selector(EventRecorder::onMovement));
        if (frames) armature->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(EventRecorder::onFrame));
    }

    std::vector<std::string> log;
    std::vector<engine::extension::CCArmature*> armatures;
    std::vector<engine::extension::CCBone*> bones;
    std::vector<int> currentFrames;
    std::function<void(engine::extension::MovementEventType, const char*)> onMovementHook;
    std::function<void(const char*)> onFrameHook;
};

class RuntimeFixture : public ArmatureTestFixture {
protected:
    // Writes the tree (JSON, or the binary form when `csb`) under `file` and loads it.
    void load(const V& tree, const std::string& file = "rig.ExportJson", bool csb = false) {
        const std::string bytes = csb ? armaturewriters::toCsb(tree, true) : armaturewriters::toExportJson(tree);
        ASSERT_FALSE(bytes.empty());
        put(file, bytes);
        manager()->addArmatureFileInfo(file.c_str());
    }
    void loadRig() { load(exportTree({rigSpec()})); }

    static engine::extension::CCArmature* make(const char* name = "rig") {
        return engine::extension::CCArmature::create(name);
    }
};

// Frames the clock accumulates over k updates of dt (float arithmetic, as the clock does).
inline float framesAfter(int k, float dt) {
    float f = 0;
    for (int i = 0; i < k; ++i) f += 1.0f * (dt / 0.016666668f);
    return f;
}

}  // namespace armaturetest
