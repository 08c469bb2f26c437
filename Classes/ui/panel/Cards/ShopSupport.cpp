/*
 * Small helpers shared by the shop, recruiting and bag screens. The sheet functions count holders
 * in one file-wide counter, so each holdSheet needs exactly one releaseSheet. The others keep no
 * state: they parse numbers, pass records through void* and dress sprites, and those that take a
 * node accept null and do nothing.
 */
#include "Classes/ui/panel/Cards/ShopSupport.h"

#include <climits>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace shopui {

namespace {

int g_sheetHolders = 0;

}  // namespace

void holdSheet() {
    if (g_sheetHolders++ == 0) engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kShopSheet);
}

void releaseSheet() {
    // Keeps the count from going below zero: at -1 the next holdSheet would not see 0 and would
    // skip loading the sheet.
    if (g_sheetHolders <= 0) {
        CCLog("shop sheet released more often than held");
        return;
    }
    // With two panels overlapping, the count goes 1, 2, 1, 0, and just the last step unloads.
    if (--g_sheetHolders > 0) return;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kShopSheet);
    // Removing the frames does not drop the texture from its own cache, so it is removed
    // separately.
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kShopTexture);
}

int sheetHolders() { return g_sheetHolders; }

int64_t number(const std::string& text) { return engine::c_atol(text.c_str()); }

int smallNumber(const std::string& text) { return engine::c_atoi(text.c_str()); }

Person* player() { return PersonManager::getInstance()->getPerson(); }

void* asCallbackArgument(engine::CCObject* record) { return static_cast<void*>(record); }

sClient::Item* itemOfArgument(void* argument, const char* who) {
    // The cast back from void* is unchecked and relies on asCallbackArgument having made the
    // pointer; dynamic_cast then rejects records of another class.
    auto* item = dynamic_cast<sClient::Item*>(static_cast<engine::CCObject*>(argument));
    if (item == nullptr) CCLog("%s: no item record handed over", who);
    return item;
}

void showItemIcon(engine::CCSprite* sprite, const std::string& code) {
    if (sprite == nullptr) return;
    screenkit::setFrameFirstOf(sprite, {GameHelper::getCharacterImage(1, code, kPictureFolder)});
}

void showQualityButton(engine::CCMenuItemImage* button, const std::string& quality) {
    if (button == nullptr) return;
    screenkit::setNormalFrameFirstOf(button, {GameHelper::getQualityBgFromString(quality)});
}

void showQualityFrame(engine::CCSprite* sprite, const std::string& quality) {
    if (sprite == nullptr) return;
    screenkit::setFrameFirstOf(sprite, {GameHelper::getQualityBgFromString(quality)});
}

void sizeBadge(engine::extension::CCScale9Sprite* badge, engine::CCLabelTTF* label) {
    if (badge == nullptr || label == nullptr) return;
    // Set the label's text first: a label 30 wide gives a badge of 43 x 21.
    badge->setPreferredSize(engine::CCSize(label->getContentSize().width + 13, 21));
}

void closeNode(engine::CCNode* node) {
    if (node == nullptr) return;
    // Taken before the removal, because the parent may own the last reference; autorelease
    // balances it later.
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}

}  // namespace shopui
