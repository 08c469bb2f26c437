/*
 * Plays the temple's armature effects and turns their loop events into the end of a step.
 * playEffect loads the export through loadEffect, puts the armature under its role's tag and plays
 * the sound found in kEffects; in onArmatureOver that tag decides what a finished loop does. The
 * lists of loaded and missing names are static and shared by all layers. The finish action belongs
 * to one layer and has to be set before the gratitude effect's first loop ends, since it is read
 * at that moment.
 */
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"

#include <algorithm>
#include <cstdio>

#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

using engine::CCNode;
using engine::extension::CCArmature;
using engine::extension::CCArmatureDataManager;

namespace {

struct EffectSound {
    const char* name;
    int sound;  // index of the sound manager's effect table; -1 silent
};

// The temple's effects and the sound each plays with.
constexpr EffectSound kEffects[] = {
    {"eft_xitong_caifu", 14},     {"eft_xitong_eba", -1},      {"eft_xitong_emo", -1},
    {"eft_xitong_fengshou", 13},  {"eft_xitong_haizi", 17},    {"eft_xitong_hua", -1},
    {"eft_xitong_huadibu", -1},   {"eft_xitong_huagongji", 21}, {"eft_xitong_jiankang", 19},
    {"eft_xitong_jianshang", -1}, {"eft_xitong_linghun", -1},  {"eft_xitong_pingan", 15},
    {"eft_xitong_shengli", 18},   {"eft_xitong_tanguan", -1},  {"eft_xitong_xiayu", 12},
    {"eft_xitong_yao", -1},       {"eft_xitong_yingyuan", 16}, {"eft_xitong_ganen", 20},
    {"eft_xitong_shendian", -1},
};

// Not in kEffects, so effectSound answers -1 and the guide plays without a sound.
const char* const kGuideEffect = "eft_jiemian_xinshouyindao";

std::vector<std::string>& loadedList() {
    static std::vector<std::string> list;
    return list;
}

// Names already reported missing, so each is logged once.
std::vector<std::string>& missingLogged() {
    // unloadEffects leaves this list alone, so a name missing on several visits is still logged
    // once per run.
    static std::vector<std::string> list;
    return list;
}

bool runsWithoutHandler(int tag) {
    return tag == templetag::kEffectDecor || tag == templetag::kEffectGuide || tag == templetag::kEffectFire;
}

}  // namespace

// The layer comes back autoreleased: the caller has to add it to a parent or retain it, or it is
// gone once the pool drains.
TempleRun_action* TempleRun_action::create() {
    auto* layer = new TempleRun_action();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TempleRun_action::~TempleRun_action() {
    if (m_pFinishAction != nullptr) m_pFinishAction->release();
}

// The new action is retained before the old one is released, and setting the same action again
// changes nothing, so the reference count stays balanced.
void TempleRun_action::setFinishAction(engine::CCCallFunc* action) {
    if (action == m_pFinishAction) return;
    if (action != nullptr) action->retain();
    if (m_pFinishAction != nullptr) m_pFinishAction->release();
    m_pFinishAction = action;
}

bool TempleRun_action::init() { return TipLayer::init(0); }

// onExit chooses its base by the same flag, so the mode must not change while the layer is on the
// stage, or enter and exit would not match.
void TempleRun_action::onEnter() {
    if (m_bPopupMode) {
        TipLayer::onEnter();
    } else {
        engine::CCLayer::onEnter();
    }
    CCLog("神殿创建TempleRun_action");
    setTouchEnabled(true);
    // The guide effect is laid out in screen coordinates wherever the layer stands.
    if (CCNode* guide = getChildByTag(templetag::kEffectGuide)) guide->setPosition(convertToNodeSpace(engine::CCPointZero));
}

void TempleRun_action::onExit() {
    // Leaving the stage takes the touch registration away in both modes.
    if (m_bPopupMode) {
        TipLayer::onExit();
    } else {
        engine::CCLayer::onExit();
    }
}

std::string TempleRun_action::getEffectPath(const std::string& name) {
    // The name goes in twice, as folder and as file: "eft_xitong_yao" gives
    // "image/ui/shenmiao/eft/eft_xitong_yao/eft_xitong_yao.ExportJson". The fixed part takes 34
    // characters, so names of up to 238 fit the buffer; snprintf cuts off the rest.
    char path[512];
    std::snprintf(path, sizeof path, "image/ui/shenmiao/eft/%s/%s.ExportJson", name.c_str(), name.c_str());
    return path;
}

bool TempleRun_action::loadEffect(const std::string& name) {
    std::vector<std::string>& loaded = loadedList();
    if (std::find(loaded.begin(), loaded.end(), name) != loaded.end()) return true;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    const std::string path = getEffectPath(name);
    manager->addArmatureFileInfo(path.c_str());
    // Success is judged by the data, not by the add call: the export must hold an armature of the
    // same name as its file, because CCArmature::create looks it up by that name.
    if (manager->getArmatureData(name.c_str()) == nullptr) {
        // Forgotten again, so a later visit reads the file afresh.
        manager->removeArmatureFileInfo(path.c_str());
        std::vector<std::string>& missing = missingLogged();
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
            missing.push_back(name);
            CCLog("temple: no effect %s in %s", name.c_str(), path.c_str());
        }
        return false;
    }
    loaded.push_back(name);
    return true;
}

void TempleRun_action::unloadEffects() {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    // Each path is rebuilt exactly as loadEffect built it, so the removal matches what was added.
    // The list is cleared only after the loop that reads it.
    for (const std::string& name : loadedList()) manager->removeArmatureFileInfo(getEffectPath(name).c_str());
    loadedList().clear();
}

const std::vector<std::string>& TempleRun_action::loadedEffects() { return loadedList(); }

int TempleRun_action::effectSound(const std::string& name) {
    for (const EffectSound& effect : kEffects) {
        if (name == effect.name) return effect.sound;
    }
    return -1;
}

void TempleRun_action::playEffect(CCNode* parent, const std::string& name, int tag) {
    if (parent == nullptr) return;
    // The old effect goes first, so a parent holds one effect per tag. Effects that share a tag
    // can run side by side only under different parents.
    if (CCNode* previous = parent->getChildByTag(tag)) previous->removeFromParentAndCleanup(true);
    const bool handled = !runsWithoutHandler(tag);
    CCArmature* armature = nullptr;
    if (loadEffect(name)) armature = CCArmature::create(name.c_str());
    if (armature == nullptr) {
        // Nothing to see; a step it would have ended ends on the next frame instead.
        armature = CCArmature::create();
        if (armature == nullptr) return;
        if (handled) {
            // Even with no delay the callback comes from a later action update, not from inside
            // this call. By then the tag set below is in place for onArmatureOver, and the caller
            // has finished its own setup.
            armature->runAction(engine::CCSequence::create(
                engine::CCDelayTime::create(0.0f),
                engine::CCCallFuncN::create(this, callfuncN_selector(TempleRun_action::onMissingEffectOver)), nullptr));
        }
    } else {
        // The handler is attached before the movement starts. It is virtual, so in a mini-game the
        // derived class's onArmatureOver is the one that runs.
        if (handled) {
            armature->getAnimation()->setMovementEventCallFunc(
                this, movementEvent_selector(TempleRun_action::onArmatureOver));
        }
        armature->getAnimation()->playWithIndex(0);
    }
    armature->setTag(tag);
    parent->addChild(armature, 0, tag);
    const int sound = effectSound(name);
    if (sound >= 0) SoundManager::getInstance()->playEffect(sound);
}

// The node is the bare armature the sequence ran on, still carrying its role's tag, so the step
// ends along the same path as after a real loop, overrides included.
void TempleRun_action::onMissingEffectOver(CCNode* node) {
    onArmatureOver(static_cast<CCArmature*>(node), engine::extension::MovementLoopComplete, "");
}

void TempleRun_action::playStepEffect(CCNode* parent, int kind) {
    switch (kind) {
        case 1: playEffect(parent, "eft_xitong_yao", templetag::kEffectShakePrompt); break;
        case 2: playEffect(parent, "eft_xitong_hua", templetag::kEffectDecor); break;
        case 3: playEffect(parent, "eft_xitong_huadibu", templetag::kEffectDecor); break;
        case 4: playEffect(parent, "eft_xitong_huagongji", templetag::kEffectStepEnd); break;
        default: break;
    }
}

void TempleRun_action::playTempleFire(CCNode* parent) { playEffect(parent, "eft_xitong_shendian", templetag::kEffectFire); }

void TempleRun_action::playGratitude() { playEffect(this, "eft_xitong_ganen", templetag::kEffectGratitude); }

// onEnter places only a guide effect that is already a child at that moment; one played later
// stays at the layer's origin.
void TempleRun_action::playGuideEffect() {
    loadEffect(kGuideEffect);
    playEffect(this, kGuideEffect, templetag::kEffectGuide);
}

void TempleRun_action::completeNormalTask() {
    // Kept alive over the removal: the command is sent after the layer left its parent.
    retain();
    removeFromParentAndCleanup(true);
    screenkit::Command("CompleteNormalTempleTask").id(TempleManager::getInstance()->getCurrentTaskId()).send(false);
    release();
}

void TempleRun_action::onArmatureOver(CCArmature* armature, engine::extension::MovementEventType type, const char*) {
    if (type != engine::extension::MovementLoopComplete || armature == nullptr) return;
    const int tag = armature->getTag();
    if (tag == templetag::kEffectGratitude) {
        // The layer holds itself because the finish action or the removal below may drop its last
        // reference while this handler still runs.
        retain();
        armature->removeFromParentAndCleanup(true);
        if (m_pFinishAction != nullptr) {
            engine::CCCallFunc* finish = m_pFinishAction;
            // The local pointer has its own reference: the action may call setFinishAction, which
            // releases the member while the action is still executing.
            finish->retain();
            finish->execute();
            finish->release();
        }
        removeFromParentAndCleanup(true);
        release();
    } else if (tag == templetag::kEffectStepEnd) {
        retain();
        armature->removeFromParentAndCleanup(true);
        completeNormalTask();
        release();
    }
}
