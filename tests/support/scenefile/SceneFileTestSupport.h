#pragma once
// Recorders for scene-file tests: a loader that records every property handed to its handlers,
// and an owner, assigner, resolver and listener that record what the reader binds.  Later
// suites (controls, game screens) reuse them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/layers/CCLayer.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/CCBReader/format/Document.h"
#include "tests/support/TestSupport.h"

namespace scenefiletest {

// Makes the autorelease pool and the singletons the reader creates on first use (director,
// texture, frame and animation caches), then drains the pool, so no read counts them as its own
// objects.  Inline, so code that does not call it needs no test-support library.
inline void prepareReaderSingletons() {
    enginetest::ensurePool();
    engine::CCDirector::sharedDirector();
    engine::CCTextureCache::sharedTextureCache();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCAnimationCache::sharedAnimationCache();
    enginetest::drainPool();
}

// One property as a handler received it: its type number, name and value as text.
struct PropertyRecord {
    uint32_t type = 0;
    std::string name;
    std::string value;
    bool operator==(const PropertyRecord& o) const { return type == o.type && name == o.name && value == o.value; }
};
std::string describe(const PropertyRecord& record);

// Text forms shared by the recorder and the expectations: floats "%.9g", pairs "a,b", bools
// "true"/"false", engine objects "object" or "null", texts as they are ("null" for none).
std::string floatText(float f);

// The record a handler receives for `property` of a file whose resources are all missing,
// whose units are all 0 and which binds no callback: what the recording loader must see.
PropertyRecord expectedRecord(const ccbi::Property& property);

// Overrides the 28 handlers: each records (type, name, value) and applies nothing.  The
// node it creates is a plain CCNode.
class RecordingLoader : public engine::CCNodeLoader {
public:
    static RecordingLoader* loader();
    std::vector<PropertyRecord> records;

protected:
    void record(uint32_t type, const char* name, const std::string& value);

    void onHandlePropTypePosition(engine::CCNode*, engine::CCNode*, const char* name, engine::CCPoint v,
                                  engine::CCBReader*) override;
    void onHandlePropTypePoint(engine::CCNode*, engine::CCNode*, const char* name, engine::CCPoint v,
                               engine::CCBReader*) override;
    void onHandlePropTypePointLock(engine::CCNode*, engine::CCNode*, const char* name, engine::CCPoint v,
                                   engine::CCBReader*) override;
    void onHandlePropTypeSize(engine::CCNode*, engine::CCNode*, const char* name, engine::CCSize v,
                              engine::CCBReader*) override;
    void onHandlePropTypeScaleLock(engine::CCNode*, engine::CCNode*, const char* name, float* v,
                                   engine::CCBReader*) override;
    void onHandlePropTypeFloat(engine::CCNode*, engine::CCNode*, const char* name, float v,
                               engine::CCBReader*) override;
    void onHandlePropTypeDegrees(engine::CCNode*, engine::CCNode*, const char* name, float v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeFloatScale(engine::CCNode*, engine::CCNode*, const char* name, float v,
                                    engine::CCBReader*) override;
    void onHandlePropTypeInteger(engine::CCNode*, engine::CCNode*, const char* name, int v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeIntegerLabeled(engine::CCNode*, engine::CCNode*, const char* name, int v,
                                        engine::CCBReader*) override;
    void onHandlePropTypeFloatVar(engine::CCNode*, engine::CCNode*, const char* name, float* v,
                                  engine::CCBReader*) override;
    void onHandlePropTypeFloatXY(engine::CCNode*, engine::CCNode*, const char* name, float* v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeCheck(engine::CCNode*, engine::CCNode*, const char* name, bool v,
                               engine::CCBReader*) override;
    void onHandlePropTypeSpriteFrame(engine::CCNode*, engine::CCNode*, const char* name, engine::CCSpriteFrame* v,
                                     engine::CCBReader*) override;
    void onHandlePropTypeAnimation(engine::CCNode*, engine::CCNode*, const char* name, engine::CCAnimation* v,
                                   engine::CCBReader*) override;
    void onHandlePropTypeTexture(engine::CCNode*, engine::CCNode*, const char* name, engine::CCTexture2D* v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeByte(engine::CCNode*, engine::CCNode*, const char* name, unsigned char v,
                              engine::CCBReader*) override;
    void onHandlePropTypeColor3(engine::CCNode*, engine::CCNode*, const char* name, engine::ccColor3B v,
                                engine::CCBReader*) override;
    void onHandlePropTypeColor4FVar(engine::CCNode*, engine::CCNode*, const char* name, engine::ccColor4F* v,
                                    engine::CCBReader*) override;
    void onHandlePropTypeFlip(engine::CCNode*, engine::CCNode*, const char* name, bool* v,
                              engine::CCBReader*) override;
    void onHandlePropTypeBlendFunc(engine::CCNode*, engine::CCNode*, const char* name, engine::ccBlendFunc v,
                                   engine::CCBReader*) override;
    void onHandlePropTypeFntFile(engine::CCNode*, engine::CCNode*, const char* name, const char* v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeString(engine::CCNode*, engine::CCNode*, const char* name, const char* v,
                                engine::CCBReader*) override;
    void onHandlePropTypeText(engine::CCNode*, engine::CCNode*, const char* name, const char* v,
                              engine::CCBReader*) override;
    void onHandlePropTypeFontTTF(engine::CCNode*, engine::CCNode*, const char* name, const char* v,
                                 engine::CCBReader*) override;
    void onHandlePropTypeBlock(engine::CCNode*, engine::CCNode*, const char* name, engine::BlockData* v,
                               engine::CCBReader*) override;
    void onHandlePropTypeBlockCCControl(engine::CCNode*, engine::CCNode*, const char* name,
                                        engine::BlockCCControlData* v, engine::CCBReader*) override;
    void onHandlePropTypeCCBFile(engine::CCNode*, engine::CCNode*, const char* name, engine::CCNode* v,
                                 engine::CCBReader*) override;
};

// One line per call the reader makes on a recorder, in order:
//   "member <who> <target> <name>"     (target "owner", "self" or "other")
//   "custom <who> <name> <value>"      (value as text, kind-prefixed: i:, f:, b:, s:)
//   "menu <who> <name>", "callfunc <who> <name>", "control <who> <name>"
//   "loaded <who> <tag>"
using EventLog = std::vector<std::string>;

// Records every call; answers as configured.  `who` names it in the log.
class Recorder : public engine::CCBMemberVariableAssigner,
                 public engine::CCBSelectorResolver,
                 public engine::CCNodeLoaderListener {
public:
    Recorder(const std::string& who, EventLog* log) : who_(who), log_(log) {}

    // Whether member and custom-property calls answer true.
    bool acceptMembers = true;
    bool acceptCustom = true;
    // Selector names that resolve (to the handlers below); any other name resolves to none.
    std::vector<std::string> menuSelectors, callFuncSelectors, controlSelectors;
    // The nodes handed as members, in order.
    std::vector<engine::CCNode*> members;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool onAssignCCBCustomProperty(engine::CCObject* target, const char* name, engine::CCBValue* value) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // What a listed selector name resolves to (members of the target's class).
    engine::SEL_MenuHandler menuHandler = nullptr;
    engine::SEL_CallFuncN callFuncHandler = nullptr;
    engine::extension::SEL_CCControlHandler controlHandler = nullptr;
    // The object the log calls "owner" (other targets are "self" when this recorder, else "other").
    engine::CCObject* ownerObject = nullptr;
    engine::CCObject* selfObject = nullptr;

private:
    std::string targetName(engine::CCObject* target) const;
    std::string who_;
    EventLog* log_;
};

// A screen object: the reader's owner, with its recorder and the handlers selectors resolve to.
class RecordingOwner : public engine::CCObject, public Recorder {
public:
    explicit RecordingOwner(EventLog* log);
    void onMenu(engine::CCObject* sender);
    void onCallFunc(engine::CCNode* node);
    void onControl(engine::CCObject* sender, int event);
    int menuCalls = 0;
    int callFuncCalls = 0;
    int controlCalls = 0;
    float lastCallTime = -1;
};

// A node class that is assigner, resolver and listener itself (a game class read from a file).
class RecordingNode : public engine::CCLayer, public Recorder {
public:
    RecordingNode();
    static RecordingNode* create();
    // Where every RecordingNode made from now on logs (null: nowhere).
    static EventLog* sharedLog;
    void onMenu(engine::CCObject* sender);
    void onCallFunc(engine::CCNode* node);
    int menuCalls = 0;
    int callFuncCalls = 0;
};

class RecordingNodeLoader : public engine::CCNodeLoaderFor<RecordingNodeLoader, RecordingNode> {};

// The reader's own fallback assigner, resolver and listener (not a CCObject).
class ReaderRecorder : public Recorder {
public:
    explicit ReaderRecorder(EventLog* log) : Recorder("reader", log) {}
};

}  // namespace scenefiletest
