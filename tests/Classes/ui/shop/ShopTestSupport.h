#pragma once
// What the shop, recruiting and bag suites share: the player's purses, records of a case's
// own, the screens opened through the hub and the menu items of a pop-up by tag.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"

namespace shoptest {

inline Person* player() {
    return PersonManager::getInstance()->getPerson();
}

inline void purse(const std::string& gold, const std::string& coins) {
    player()->dollar = gold;
    player()->coin = coins;
}

// A record of the case's own (autoreleased): a template-like item of that id and prices.
inline sClient::Item* record(const std::string& typeId, const std::string& name, const std::string& gold,
                             const std::string& coins) {
    auto* item = new sClient::Item();
    item->autorelease();
    item->typeID = typeId;
    item->name = name;
    item->code = "item" + typeId;
    item->dollar = gold;
    item->price = coins;
    item->quality = "1";
    return item;
}

// A held stack (the bag's record) handed to the player: instance `id` of template `typeId`.
inline sClient::Item* hold(const std::string& id, const std::string& typeId, const std::string& count) {
    sClient::Item* item = ItemManager::getInstance()->createItem(typeId);
    if (item == nullptr) return nullptr;
    item->id = id;
    item->count = count;
    player()->addItem(item);
    item->release();
    return player()->findItemById(id);
}

// The menu item of `tag` in `menu`, or null.
inline engine::CCMenuItem* itemByTag(engine::CCMenu* menu, int tag) {
    return menu != nullptr ? dynamic_cast<engine::CCMenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

// Every menu item under `root` (itself included), depth first in child order.
inline void collectMenuItems(engine::CCNode* root, std::vector<engine::CCMenuItem*>& items) {
    if (root == nullptr) return;
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(root)) items.push_back(item);
    engine::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        collectMenuItems(dynamic_cast<engine::CCNode*>(children->objectAtIndex(i)), items);
    }
}
inline engine::CCMenuItem* menuItemUnder(engine::CCNode* root, size_t index) {
    std::vector<engine::CCMenuItem*> items;
    collectMenuItems(root, items);
    return index < items.size() ? items[index] : nullptr;
}

// The box a node covers on the screen.
inline engine::CCRect screenBox(engine::CCNode* node) {
    const engine::CCSize size = node->getContentSize();
    const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// An icon's caption runs along its bottom: a held count (and its badge) lies on the icon's
// upper half, within its width.
inline void expectCountClearOfCaption(engine::CCNode* icon, engine::CCNode* count) {
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(count, nullptr);
    const engine::CCRect iconBox = screenBox(icon);
    const engine::CCRect countBox = screenBox(count);
    EXPECT_GE(countBox.getMinY(), (iconBox.getMinY() + iconBox.getMaxY()) / 2);
    EXPECT_LE(countBox.getMaxY(), iconBox.getMaxY() + 1);
    EXPECT_GE(countBox.getMinX(), iconBox.getMinX() - 1);
    EXPECT_LE(countBox.getMaxX(), iconBox.getMaxX() + 1);
}

}  // namespace shoptest
