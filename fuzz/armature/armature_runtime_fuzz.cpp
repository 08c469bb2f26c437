// The armature runtime on arbitrary exports: the first 32 bytes drive the operations, the rest
// is an export JSON read with a recording sheet hook.  Every armature of it is created and
// every movement played with fuzzed arguments (unknown names and indexes and integer extremes
// included), with seeks, speed changes, bone removal and re-parenting, up to 200 updates of
// -0.1 to 2 s, every tenth followed by a draw on a 64 x 64 offscreen surface (untextured skins
// use the shared white texture).  After everything is released the live object count is back where it started.
#include "fuzz/FuzzTarget.h"
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/GLSurface.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"
#include "extensions/studio/Armature/display/CCSkin.h"
#include "fuzz/FuzzGLSurface.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace armature_runtime_fuzz {

namespace {

using namespace engine::extension;

engine::DiscardLogSink g_discard;
// Kept for the whole process and never destroyed: the EGL layer's own statics may go first
// at exit.
engine::platform::GLSurface* g_surface = nullptr;

constexpr size_t kOps = 32;

class Ops {
public:
    explicit Ops(const uint8_t* bytes) : bytes_(bytes) {}
    uint8_t next() { return bytes_[index_++ % kOps]; }
    int range(int lo, int hi) { return lo + next() % (hi - lo + 1); }
    // An argument from the range, or now and then an integer extreme.
    int arg(int lo, int hi) {
        static const int kExtremes[] = {INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, -(1 << 24), 1 << 24};
        const uint8_t pick = next();
        if (pick < 224) return lo + pick % (hi - lo + 1);
        return kExtremes[pick % (sizeof kExtremes / sizeof kExtremes[0])];
    }

private:
    const uint8_t* bytes_;
    size_t index_ = 0;
};

// Receives the events; deliveries count, so the callbacks run.
class Sink : public engine::CCObject {
public:
    void onMovement(CCArmature*, MovementEventType, const char* id) { count += id != nullptr ? 1 : 0; }
    void onFrame(CCBone*, const char* name, int, int) { count += name != nullptr ? 1 : 0; }
    size_t count = 0;
};

std::vector<std::string> names(engine::CCDictionary* dict) {
    std::vector<std::string> out;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) out.emplace_back(element->getStrKey());
    return out;
}

CCBone* boneAt(CCArmature* armature, int index) {
    int i = 0;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(armature->getBoneDictionary(), element) {
        if (i++ == index) return static_cast<CCBone*>(element->getObject());
    }
    return nullptr;
}

void exercise(CCArmature* armature, Ops& ops, Sink& sink) {
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->setMovementEventCallFunc(&sink, movementEvent_selector(Sink::onMovement));
    animation->setFrameEventCallFunc(&sink, frameEvent_selector(Sink::onFrame));
    CCAnimationData* data = animation->getAnimationData();
    std::vector<std::string> movements = data != nullptr ? data->movementNames : std::vector<std::string>{};
    movements.push_back("no such movement");
    const int boneCount = static_cast<int>(armature->getBoneDictionary()->count());

    const int updates = ops.range(0, 200);
    size_t movement = 0;
    for (int i = 0; i < updates; ++i) {
        switch (ops.next() % 12) {
        case 0:
            animation->play(movements[movement++ % movements.size()].c_str(), ops.arg(-2, 12), ops.arg(-2, 40),
                            ops.arg(-1, 1), ops.next() % 2 == 0 ? 10000 : ops.arg(-1, 31));
            break;
        case 1:
            animation->playWithIndex(ops.arg(-2, static_cast<int>(movements.size())), ops.arg(-1, 5), ops.arg(-1, 5),
                                     ops.arg(-1, 1));
            break;
        case 2: animation->gotoAndPlay(ops.arg(-2, 60)); break;
        case 3: animation->gotoAndPause(ops.arg(-2, 60)); break;
        case 4: animation->setSpeedScale(static_cast<float>(ops.range(-20, 40)) / 10); break;
        case 5:
            if (boneCount > 0) {
                if (CCBone* bone = boneAt(armature, ops.range(0, boneCount - 1))) armature->removeBone(bone, ops.next() % 2);
            }
            break;
        case 6:
            if (boneCount > 0) {
                CCBone* bone = boneAt(armature, ops.range(0, boneCount - 1));
                CCBone* parent = boneAt(armature, ops.range(0, boneCount));
                if (bone != nullptr) armature->changeBoneParent(bone, parent != nullptr ? parent->getName().c_str() : nullptr);
            }
            break;
        case 7: animation->playWithNames({movements[0], movements.back(), movements[0]}, ops.arg(-1, 5), ops.next() % 2); break;
        case 8: animation->playWithIndexes({0, ops.arg(-1, 3)}, ops.arg(-1, 5), ops.next() % 2); break;
        case 9: {
            if (boneCount > 0) {
                if (CCBone* bone = boneAt(armature, ops.range(0, boneCount - 1))) bone->changeDisplayWithIndex(ops.arg(-2, 4), ops.next() % 2);
            }
            break;
        }
        default: break;
        }
        armature->update(-0.1f + static_cast<float>(ops.next()) / 255.0f * 2.1f);
        if (i % 10 == 9) armature->draw();
    }
    armature->drawColliderContours();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(armature_runtime_fuzz)(int*, char***) {
    g_surface = fuzzsupport::makeFuzzGLSurfaceOrExit("armature_runtime_fuzz");
    engine::setLogSink(&g_discard);
    engine::CCDirector::sharedDirector();
    // The shared white texture and the shader programs are made once, before any count.
    engine::CCPoolManager::sharedPoolManager()->push();
    if (CCSkin* skin = CCSkin::create()) skin->getTexture();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The file utilities and what a failed particle load leaves cached.
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("fuzz/no-such-file");
    engine::CCParticleSystemQuad::create("fuzz/no-such.plist");
    if (CCArmature* blank = CCArmature::create(nullptr)) blank->draw();
    engine::CCPoolManager::sharedPoolManager()->pop();
    resetArmatureDataForTesting();
    return 0;
}

ENGINE_FUZZ_TARGET(armature_runtime_fuzz)(const uint8_t* data, size_t size) {
    if (size < kOps) return 0;
    engine::resetRefusalOnceFlags();
    const int64_t before = engine::CCObject::liveObjectCount();
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        CCSpriteSheetLoader::setLoadHook([](const std::string&, const std::string&) {});
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("fuzz/no-such-file");
        DataInfo info;
        info.filename = "fuzz/input";
        info.baseFilePath = "fuzz/";
        CCDataReaderHelper::addDataFromJson(std::string(reinterpret_cast<const char*>(data) + kOps, size - kOps), &info);

        Ops ops(data);
        Sink sink;
        for (const std::string& name : names(CCArmatureDataManager::sharedArmatureDataManager()->getArmatureDatas())) {
            CCArmature* armature = CCArmature::create(name.c_str());
            if (armature != nullptr) exercise(armature, ops, sink);
        }
        // Unloading while armatures are alive must leave them sound.
        resetArmatureDataForTesting();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    CCSpriteSheetLoader::setLoadHook(nullptr);
    if (engine::CCObject::liveObjectCount() != before) {
        std::fprintf(stderr, "live objects %lld -> %lld\n", static_cast<long long>(before),
                     static_cast<long long>(engine::CCObject::liveObjectCount()));
        __builtin_trap();
    }
    return 0;
}

}  // namespace armature_runtime_fuzz
