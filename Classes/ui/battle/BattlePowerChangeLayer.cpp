#include "Classes/ui/battle/BattlePowerChangeLayer.h"

#include <climits>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/model/Person.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCPoint;

namespace {

// What a rise and a fall show and play.
struct Direction {
    const char* strip;  // an 11-glyph strip: the sign, then the digits 0-9 (glyph offset 1)
    const char* title;  // a frame of the pop-up's sheet
    int sound;          // an index of the sound manager's effect table
};
constexpr Direction kRise{"image/ui/common/disable/ui_shuxin_shuzishangsheng.png", "ui_shuxin_shenglishangshang.png",
                          6};
constexpr Direction kFall{"image/ui/common/disable/ui_shuxin_shuzixiajiang.png", "ui_shuxin_shenglixiajiang.png", 7};
constexpr int kGlyphOffset = 1;

int g_live = 0;

}  // namespace

BattlePowerChangeLayer* BattlePowerChangeLayer::create() {
    auto* layer = new BattlePowerChangeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BattlePowerChangeLayer::~BattlePowerChangeLayer() {
    // Two pop-ups can be alive at once (one replaced but not yet freed): the sheet goes with
    // the last, so the one still showing keeps it.
    if (--g_live == 0) {
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
        engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
    }
}

int BattlePowerChangeLayer::liveCount() { return g_live; }

int BattlePowerChangeLayer::changeOf(const char* before, const char* after, bool* up) {
    const int64_t previous = engine::c_atol(before);
    const int64_t current = engine::c_atol(after);
    // The size of the difference of any two 64-bit values fits 64 unsigned bits.
    const bool rose = current > previous;
    const uint64_t size = rose ? static_cast<uint64_t>(current) - static_cast<uint64_t>(previous)
                               : static_cast<uint64_t>(previous) - static_cast<uint64_t>(current);
    if (up != nullptr) *up = rose;
    return size > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

bool BattlePowerChangeLayer::init() {
    ++g_live;  // the destructor runs for a failed init too
    if (!engine::CCLayer::init()) return false;
    setTouchEnabled(false);
    m_change = 0;
    m_up = true;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    if (Person* person = PersonManager::getInstance()->getPerson()) {
        m_change = changeOf(person->battlePowerBefore.c_str(), person->battlePowerAfter.c_str(), &m_up);
    }
    return true;
}

void BattlePowerChangeLayer::onEnter() {
    engine::CCLayer::onEnter();
    showChange(m_change);
}

void BattlePowerChangeLayer::showChange(int amount) {
    if (m_change == 0) {
        removeFromParentAndCleanup(true);
        return;
    }
    const Direction& row = m_up ? kRise : kFall;
    engine::CCTexture2D* strip = engine::CCTextureCache::sharedTextureCache()->addImage(row.strip);
    engine::CCSprite* title = engine::CCSprite::createWithSpriteFrameName(row.title);
    if (title == nullptr) {
        CCLog("battle power pop-up: no frame %s", row.title);
        title = engine::CCSprite::createEmpty();
    }
    GameHelper::createDigitsFromTexture(title, strip, amount, kGlyphOffset);
    title->setPosition(CCPoint(0, 0));
    addChild(title);
    m_title = title;
    title->runAction(engine::CCSequence::create(
        engine::CCMoveTo::create(kDropSeconds, CCPoint(0, -15)), engine::CCMoveTo::create(kBounceSeconds, CCPoint(0, 0)),
        engine::CCDelayTime::create(kStaySeconds),
        engine::CCCallFunc::create(this, callfunc_selector(BattlePowerChangeLayer::removeSelf)), nullptr));
    SoundManager::getInstance()->playEffect(row.sound);
}

void BattlePowerChangeLayer::removeSelf() {
    // The call runs inside the title's action, which the removal's clean-up stops.
    engine::RefPtr<BattlePowerChangeLayer> hold(this);
    removeFromParentAndCleanup(true);
}
