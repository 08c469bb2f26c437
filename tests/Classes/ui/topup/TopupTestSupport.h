#pragma once
// What the top-up suites share: readers of a sprite's frame and a label's text, the pool's
// drain and the player's goods list.
#include <string>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"

namespace topuptest {

// Whether `node` is a sprite showing the cache's frame of that name (false when the cache has
// none).
inline bool shows(engine::CCNode* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* wanted = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    return sprite != nullptr && wanted != nullptr && sprite->isFrameDisplayed(wanted);
}

inline std::string labelText(engine::CCLabelTTF* label) {
    return label != nullptr ? label->getString() : "<none>";
}

// Frees what the autorelease pool holds, as the end of a frame does.
inline void drainPool() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// The player's goods list as a "DataTopUpGoodList" leaves it: `count` goods "goods1" ...,
// priced 6, 12, ... yuan for 60, 120, ... gold, the first `bonus` with the first-top-up bonus.
inline engine::CCArray* fillGoods(int count, int bonus = 0) {
    PersonManager* persons = PersonManager::getInstance();
    persons->truncateRechargeList(0);
    for (int i = 0; i < count; ++i) {
        RechargeData* row = persons->getRechargeData(i);
        row->id = "goods" + std::to_string(i + 1);
        row->price = 6 * (i + 1);
        row->dollar = 60 * (i + 1);
        row->firsttopup = i < bonus;
        row->index = i;
    }
    return persons->getRechargeList();
}

}  // namespace topuptest
