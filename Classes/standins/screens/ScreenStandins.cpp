/*
 * Supplies two placeholder screens and the ScreenSource records that describe them. Character
 * creation names a scene file and a loader, and during the load the resolver methods bind four
 * button names to handlers that only log. The opening story is built in code through a create
 * function, keeps the page number it was last told, and ends when standinFinish posts a
 * notification. Both log their appearance once per object.
 */
#include "Classes/standins/screens/ScreenStandins.h"

#include <cstring>

#include "Classes/SmartRes.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

// ---- HeroCreateStandin ----

HeroCreateStandin* HeroCreateStandin::create() {
    auto* layer = new HeroCreateStandin();
    // A failed layer is deleted directly, since it has not yet been handed to the autorelease
    // pool.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void HeroCreateStandin::onEnter() {
    // The base call precedes the early return so that a repeated entry still reaches the layer;
    // m_shown limits only the log line.
    CCLayer::onEnter();
    if (m_shown) return;
    m_shown = true;
    CCLog("hero creation stand-in shown");
}

// Matches the scene file's callback name exactly, case included; an unknown name yields null. The
// name must not be null, because strcmp reads it.
SEL_MenuHandler HeroCreateStandin::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (strcmp(name, "onSelectHero") == 0) return menu_selector(HeroCreateStandin::onSelectHero);
    if (strcmp(name, "callBackStart") == 0) return menu_selector(HeroCreateStandin::callBackStart);
    if (strcmp(name, "callBackRandomName") == 0) return menu_selector(HeroCreateStandin::callBackRandomName);
    if (strcmp(name, "callBackName") == 0) return menu_selector(HeroCreateStandin::callBackName);
    return nullptr;
}

extension::SEL_CCControlHandler HeroCreateStandin::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// Reports every outlet as assigned but stores none, so this class holds no pointers into the
// scene's nodes.
bool HeroCreateStandin::onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) {
    return true;
}

void HeroCreateStandin::onSelectHero(CCObject*) { CCLog("hero creation stand-in: onSelectHero"); }
void HeroCreateStandin::callBackStart(CCObject*) { CCLog("hero creation stand-in: callBackStart"); }
void HeroCreateStandin::callBackRandomName(CCObject*) { CCLog("hero creation stand-in: callBackRandomName"); }
void HeroCreateStandin::callBackName(CCObject*) { CCLog("hero creation stand-in: callBackName"); }

// A null node gives false, since dynamic_cast passes null through.
bool HeroCreateStandin::isHeroCreate(CCNode* node) {
    return dynamic_cast<HeroCreateStandin*>(node) != nullptr;
}

ScreenSource HeroCreateStandin::source() {
    ScreenSource s;
    s.sceneFile = "HeroCreatePanel";
    s.loader = []() -> CCNodeLoader* { return HeroCreateStandinLoader::loader(); };
    s.isA = &HeroCreateStandin::isHeroCreate;
    return s;
}

// ---- OpeningComicsStandin ----

CCNode* OpeningComicsStandin::create() {
    auto* layer = new OpeningComicsStandin();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool OpeningComicsStandin::init() {
    const CCSize& design = SmartRes::getInstance()->getScreenSize();
    // The layer covers the whole screen size, and the label is centred on it: 960 by 640 puts it
    // at (480, 320). A label that cannot be made does not fail init.
    if (!initWithColorWidthHeight(ccc4(40, 40, 60, 255), design.width, design.height)) return false;
    if (CCLabelTTF* label = CCLabelTTF::create("OPENING STORY STAND-IN", "", 32)) {
        label->setPosition(CCPoint(design.width / 2, design.height / 2));
        addChild(label);
    }
    return true;
}

void OpeningComicsStandin::onEnter() {
    CCLayerColor::onEnter();
    if (m_shown) return;
    m_shown = true;
    CCLog("opening story stand-in shown");
}

void OpeningComicsStandin::showStep(int step) {
    m_step = step;
    CCLog("opening story stand-in: page %d", step);
}

void OpeningComicsStandin::standinFinish(const char* v) {
    // The pool takes the reference from new; the extra retain keeps the text alive after the pool
    // drains, until the receiver's release.
    CCString* text = new CCString(v != nullptr ? v : "");
    text->autorelease();
    text->retain();  // the receiver releases it
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowGameFroPreGuide", text);
}

ScreenSource OpeningComicsStandin::source() {
    ScreenSource s;
    s.create = &OpeningComicsStandin::create;
    return s;
}
