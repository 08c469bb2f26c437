/*
 * Plays interface effects by type number and shows the battle-power change pop-up. A play request
 * looks up its row in a fixed table, loads the armature data for the row's kind if needed, works
 * out a position, and adds the armature to the given parent or to a pop-up container on the
 * TipManager host. The type travels as the armature's tag, by which the end handler decides what
 * to remove. The second class listens for two notifications while in the scene and compares the
 * stored power values.
 */
#include "Classes/main/manager/UIEffectsManager.h"

#include <algorithm>
#include <cstdio>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

using engine::CCNode;
using engine::CCPoint;
using engine::extension::CCArmature;
using engine::extension::CCArmatureDataManager;

namespace {

// Indexed by kind. Each name serves as folder, file and armature name, so an entry must match its
// export in all three.
const char* const kKindNames[UIEffectsManager::kKindCount] = {
    "eft_jiemian_huodekapai",        "eft_jiemian_jinhuachenggong", "eft_jiemian_jinjiechenggong",
    "eft_jiemian_jinjie",            "eft_jiemian_shendian",        "eft_jiemian_chouka",
    "eft_jiemian_shilianchou",       "eft_xitong_daojukguang",      "eft_jiemian_zhaohuachenggong",
    "eft_jiemian_ronghechenggong",   "eft_jiemian_zhuangbeiqianghua", "eft_jiemian_liangjingshegji",
    "eft_jiemian_shendianshengji",   "eft_jiemian_jiaoseshengji",   "eft_jiemian_zhanshi",
    "eft_jiemian_jiaosedi",          "eft_jiemian_zhuangbeidi",
};

// Where a type puts its armature.
enum class Place {
    Centre,           // the screen centre converted into the parent, plus `shift`
    CentreScreenY,    // x of the converted centre, y of the screen centre
    CentreShifted,    // the screen centre plus `shift`, then converted
    Fixed,            // `shift` converted
    ParentOnScreen,   // the parent's own position in screen coordinates
    Origin,           // (0, 0)
    ParentMiddle,     // the middle of the parent's content
    LowCentre,        // the converted centre, y - (vertical offset / 2 - 90)
};

// What one effect type plays and where; several types may share a kind.
struct TypeRow {
    int kind;  // -1: not valid
    Place place;
    CCPoint shift;
    int sound;  // -1: none
    // Factor on the animation speed: 0.8 plays at four fifths of the exported pace.
    float speed;
    // True puts the armature into a new TipLayer on the pop-up host instead of the caller's
    // parent.
    bool container;
};

// Indexed by type, so the order of rows matters and types 5 and 6 keep placeholder rows with kind
// -1. From there the numbers part: type 7 plays kind 5 and type 12 plays kind 10. Type 18 repeats
// type 0.
const TypeRow kTypes[UIEffectsManager::kLastType + 1] = {
    {0, Place::CentreScreenY, CCPoint(0, 0), 0, 1, false},
    {1, Place::Centre, CCPoint(0, 250), 9, 1, false},
    {2, Place::Centre, CCPoint(0, 430), 8, 1, false},
    {3, Place::CentreShifted, CCPoint(0, 130), -1, 1, false},
    {4, Place::Fixed, CCPoint(320, 576), -1, 1, false},
    {-1, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {-1, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {5, Place::ParentOnScreen, CCPoint(0, 0), -1, 1, true},
    {6, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {7, Place::Origin, CCPoint(0, 0), -1, 0.8f, false},
    {8, Place::LowCentre, CCPoint(0, 0), 11, 1, false},
    {9, Place::Centre, CCPoint(0, 0), 10, 1, false},
    {10, Place::Centre, CCPoint(0, 0), -1, 1, true},
    {11, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {12, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {13, Place::Centre, CCPoint(0, 0), -1, 1, false},
    {14, Place::ParentMiddle, CCPoint(0, 0), -1, 1, false},
    {15, Place::ParentMiddle, CCPoint(0, 0), -1, 1, false},
    {0, Place::CentreScreenY, CCPoint(0, 0), 0, 1, false},
    {16, Place::ParentMiddle, CCPoint(0, 0), -1, 1, false},
};

// A function-local static is built on first use, so it is ready however early it is set or read.
UIEffectsManager::PlayObserver& playObserver() {
    static UIEffectsManager::PlayObserver observer;
    return observer;
}

CCPoint effectPosition(const TypeRow& row, CCNode* parent) {
    const SmartRes* screen = SmartRes::getInstance();
    const CCPoint centre = screen->getCenter();
    switch (row.place) {
    case Place::Centre: {
        const CCPoint p = parent->convertToNodeSpace(centre);
        // The shift is added after conversion and so counts in the parent's units: under a parent
        // scaled by 2, a shift of 250 moves the effect 500 on screen.
        return CCPoint(p.x + row.shift.x, p.y + row.shift.y);
    }
    case Place::CentreScreenY:
        // Only x is converted; y is used as it is, so a parent moved up carries the effect up with
        // it.
        return CCPoint(parent->convertToNodeSpace(centre).x, centre.y);
    case Place::CentreShifted:
        // Shifting before conversion keeps the distance in screen units, whatever the parent's
        // scale.
        return parent->convertToNodeSpace(CCPoint(centre.x + row.shift.x, centre.y + row.shift.y));
    case Place::Fixed:
        return parent->convertToNodeSpace(row.shift);
    case Place::ParentOnScreen:
        // A node's position is in its own parent's space, so that parent does the conversion; a
        // node without one gives its position unchanged.
        return parent->getParent() != nullptr ? parent->getParent()->convertToWorldSpace(parent->getPosition())
                                              : parent->getPosition();
    case Place::Origin:
        return CCPoint(0, 0);
    case Place::ParentMiddle:
        return CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    case Place::LowCentre: {
        const CCPoint p = parent->convertToNodeSpace(centre);
        // With an offset of 0 the effect sits 90 above the centre, with 180 on it, with 300 it is
        // 60 below.
        return CCPoint(p.x, p.y - (screen->positionOffsetY() / 2 - 90));
    }
    }
    return CCPoint(0, 0);
}

}  // namespace

UIEffectsManager* UIEffectsManager::getInstance() {
    static UIEffectsManager* const instance = new UIEffectsManager();
    return instance;
}

UIEffectsManager::~UIEffectsManager() { unloadAllEffects(); }

// An empty function switches observing off, since playEffect tests it before the call.
void UIEffectsManager::setPlayObserver(PlayObserver observer) { playObserver() = std::move(observer); }

std::string UIEffectsManager::getEffectPath(const char* name) {
    char path[256];
    // "eft_jiemian_jinjie" gives "image/effects/eft_jiemian_jinjie/eft_jiemian_jinjie.ExportJson".
    // A result longer than 255 characters would be cut.
    std::snprintf(path, sizeof path, "image/effects/%s/%s.ExportJson", name, name);
    return path;
}

const char* UIEffectsManager::kindName(int kind) {
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "";
}

int UIEffectsManager::kindOfType(int type) {
    // kLastType is itself a valid index, so this bound is inclusive, unlike the kind count above.
    // Playing relies on the -1 to keep bad types away from the table.
    return type >= 0 && type <= kLastType ? kTypes[type].kind : -1;
}

bool UIEffectsManager::isKindLoaded(int kind) const {
    return std::find(m_loadedKinds.begin(), m_loadedKinds.end(), kind) != m_loadedKinds.end();
}

// Hands the export to the armature data manager and then asks for the armature by name, because
// that lookup is what shows whether the load worked.
bool UIEffectsManager::loadEffectKind(int kind) {
    if (isKindLoaded(kind)) return true;
    const char* name = kindName(kind);
    const std::string path = getEffectPath(name);
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo(path.c_str());
    if (manager->getArmatureData(name) == nullptr) {
        // Forgotten again, so that the file is read afresh once it is there.
        manager->removeArmatureFileInfo(path.c_str());
        // Only the log line is limited to once per kind; the load itself is tried again on each
        // request.
        if (std::find(m_missingLogged.begin(), m_missingLogged.end(), kind) == m_missingLogged.end()) {
            m_missingLogged.push_back(kind);
            CCLog("ui effects: no effect %s in %s", name, path.c_str());
        }
        return false;
    }
    // Recorded only after the armature was found, so unloading touches just the kinds loaded here.
    m_loadedKinds.push_back(kind);
    return true;
}

void UIEffectsManager::unloadAllEffects() {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    // The path is rebuilt exactly as it was for loading, since the manager files the data under
    // it. Clearing the list afterwards makes the next play load the kind again.
    for (int kind : m_loadedKinds) manager->removeArmatureFileInfo(getEffectPath(kindName(kind)).c_str());
    m_loadedKinds.clear();
}

void UIEffectsManager::playEffect(int type, CCNode* parent, bool loop) {
    playEffect(type, parent, nullptr, nullptr, loop);
}

void UIEffectsManager::playEffect(int type, CCNode* parent, engine::CCObject* target,
                                  engine::extension::SEL_MovementEventCallFunc selector, bool loop) {
    if (playObserver()) playObserver()(type, parent, loop);
    const int kind = kindOfType(type);
    if (kind < 0) {
        CCLog("ui effects: effect type %d is not valid", type);
        return;
    }
    if (parent == nullptr) {
        CCLog("ui effects: effect type %d without a parent", type);
        return;
    }
    // Within the table here: a type outside 0 to 19 got kind -1 and has already returned.
    const TypeRow& row = kTypes[type];
    // Loaded before the container is made: a missing effect leaves no pop-up swallowing touches.
    if (!loadEffectKind(kind)) return;
    CCArmature* armature = CCArmature::create(kindName(kind));
    if (armature == nullptr) return;
    // Worked out before the container can replace `parent`, because the table's places refer to
    // the caller's node.
    CCPoint position = effectPosition(row, parent);
    if (row.container) {
        TipLayer* container = TipLayer::create(0);
        TipManager::getInstance()->addTip(container);
        // addTip returns nothing, so a missing parent is the sign that the host refused the
        // container.
        if (container->getParent() == nullptr) return;  // no host: refused and logged there
        parent = container;
        // Type 12 is centred on the screen, so its position is taken again in the container's
        // space. Type 7 keeps the screen position of the caller's node.
        if (type == 12) position = container->convertToNodeSpace(SmartRes::getInstance()->getCenter());
    }
    // onEffectMovement reads this tag to tell container effects from plain ones.
    armature->setTag(type);
    armature->getAnimation()->setSpeedScale(row.speed);
    if (target != nullptr && selector != nullptr) {
        armature->getAnimation()->setMovementEventCallFunc(target, selector);
    } else {
        // The service is never destroyed, so it can stay the callback target for as long as the
        // armature lives.
        armature->getAnimation()->setMovementEventCallFunc(
            this, movementEvent_selector(UIEffectsManager::onEffectMovement));
    }
    // Plays the export's first movement with its own durations and easing. A loop value of -1
    // keeps the exported setting, so `loop` does not force a movement exported as once-through to
    // repeat; 0 plays it once.
    armature->getAnimation()->playWithIndex(0, -1, -1, loop ? -1 : 0, 10000);
    armature->setPosition(position);
    parent->addChild(armature, kEffectZOrder, type);
    // Comes last, so an effect that was refused or failed to load makes no sound. Sound 0 is a
    // real entry; only -1 means none.
    if (row.sound >= 0) toolkit::playSound(row.sound);
}

void UIEffectsManager::onEffectMovement(CCArmature* armature, engine::extension::MovementEventType type,
                                        const char*) {
    // A looping movement reports the end of each round as a different event, so it passes here
    // without being removed.
    if (type != engine::extension::MovementComplete || armature == nullptr) return;
    const int tag = armature->getTag();
    // These are the two types whose table rows ask for a container; removing the container takes
    // the armature with it. A further container type has to be added here too, or its empty pop-up
    // would stay on the host.
    if ((tag == 7 || tag == 12) && armature->getParent() != nullptr) {
        armature->getParent()->removeFromParentAndCleanup(true);
    } else {
        armature->removeFromParentAndCleanup(true);
    }
}

void UIEffectsManager::showBlockLayer() {
    TipLayer* block = TipLayer::create(kBlockOpacity);
    if (block == nullptr) return;
    // Each call adds another layer with the same tag, and removeBlockLayer takes away one per
    // call, so shows and removals must be paired.
    TipManager::getInstance()->addTip(block, kBlockLayerTag);
}

void UIEffectsManager::removeBlockLayer() {
    if (CCNode* block = TipManager::getInstance()->getTipByTag(kBlockLayerTag)) block->removeFromParentAndCleanup(true);
}

// ---- AllEffectLayer ----

AllEffectLayer* AllEffectLayer::create() {
    auto* layer = new AllEffectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller must add or retain the layer before the autorelease pool drains.
    layer->autorelease();
    return layer;
}

AllEffectLayer::~AllEffectLayer() { CCLog("AllEffectLayer进入析构函数"); }

bool AllEffectLayer::init() { return engine::CCLayer::init(); }

void AllEffectLayer::onEnter() {
    CommonLayer::onEnter();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(AllEffectLayer::onBattlePowerChange), "UIUpdateBattlePower", nullptr);
    centre->addObserver(this, callfuncO_selector(AllEffectLayer::onBattlePowerChange), "UIUpdateFightResult", nullptr);
}

void AllEffectLayer::onExit() {
    // Pairs with onEnter: the centre holds plain pointers to its targets, so none may remain once
    // the layer has left the scene.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CommonLayer::onExit();
}

void AllEffectLayer::onBattlePowerChange(engine::CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    // These returns leave the stored values alone, so a change made during a battle is still
    // pending and shows at the first notification that passes the checks.
    if (info->isInBattle() || info->isStorySkipped() || !info->isShowBattlePowerChange()) return;
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr) return;
    // Compared as numbers, so texts that differ only in leading zeros count as equal.
    if (engine::c_atoi(person->battlePowerBefore.c_str()) == engine::c_atoi(person->battlePowerAfter.c_str())) return;
    CCNode* shown = getChildByTag(kPopupTag);
    // The registry must recognise the node; carrying the tag is not enough to have it removed.
    if (ToolkitRegistry::isBattlePowerPopup(shown)) shown->removeFromParentAndCleanup(true);
    if (CCNode* popup = ToolkitRegistry::makeBattlePowerPopup()) {
        popup->setPosition(SmartRes::getInstance()->getCenter());
        addChild(popup, kPopupZOrder, kPopupTag);
    } else if (ToolkitRegistry::firstTime("battle-power pop-up")) {
        CCLog("AllEffectLayer: no battle-power pop-up registered");
    }
    // Done even when no pop-up could be made. After a change from 1200 to 1500 both values read
    // 1500, so a second notification for the same change stops at the comparison above.
    person->battlePowerBefore = person->battlePowerAfter;
}
