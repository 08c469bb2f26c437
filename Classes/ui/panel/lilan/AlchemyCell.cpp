/*
 * Fills one recipe row of the alchemy list and acts on its buttons. updateCell reads the recipe's
 * texts into three slots, two ingredients and then the product, and draws the lock, title and
 * items from the same data. The press handlers work from those slots, not from the labels, so
 * updateCell resets them before anything can fail. Building either sends the command or, when
 * ingredients are short, opens a message box; the cell then holds a reference to itself until the
 * box's OK handler has run.
 */
#include "Classes/ui/panel/lilan/AlchemyCell.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCNode;
using engine::CCObject;

// Expands to two arguments, the plain member name and the same name behind the class path. It
// joins string literals, so it cannot take a variable.
#define ALCHEMY_CELL_MEMBER(text) text, "Classes/ui/panel/lilan/AlchemyCell " text

namespace {

const char* const kIconFolder = "image/element/character/renwu/";
// The widest the count background grows, and what it adds to its label.
constexpr float kCountBackMax = 85;
constexpr float kCountBackPadding = 13;
constexpr float kCountBackHeight = 21;

int readInt(const std::string& text) { return engine::c_atoi(text.c_str()); }

// A short list and an entry of another class both give null, which updateCell treats as a missing
// slot.
AwardData* awardAt(engine::CCArray* list, unsigned int index) {
    if (list == nullptr || index >= list->count()) return nullptr;
    return dynamic_cast<AwardData*>(list->objectAtIndex(index));
}

// The button sits two levels down: the item node holds a menu under kItemMenuTag, and the button
// is that menu's child with tag 0.
engine::CCMenuItemSprite* pressable(CCNode* itemNode) {
    if (itemNode == nullptr) return nullptr;
    CCNode* menu = itemNode->getChildByTag(AlchemyCell::kItemMenuTag);
    return menu != nullptr ? dynamic_cast<engine::CCMenuItemSprite*>(menu->getChildByTag(0)) : nullptr;
}

}  // namespace

AlchemyCell* AlchemyCell::create() {
    return panelCreate<AlchemyCell>();
}

AlchemyCell::~AlchemyCell() {
    // Makes the message box forget this cell as its callback, so a later press there cannot call
    // into freed memory.
    MessageBox::forgetCallback(this);
    if (m_pRecipe != nullptr) m_pRecipe->release();
    toolkit::releaseMembers(
        {m_pTitleNode, m_pContentNode, m_pMenu, m_pItemNode0, m_pItemNode1, m_pItemNode2, btnNode});
}

bool AlchemyCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first name that matches. A new member needs its line here and its
    // place in the destructor's release list.
    return bindMember(name, ALCHEMY_CELL_MEMBER("m_pTitleNode"), node, m_pTitleNode) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("m_pContentNode"), node, m_pContentNode) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("m_pItemNode0"), node, m_pItemNode0) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("m_pItemNode1"), node, m_pItemNode1) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("m_pItemNode2"), node, m_pItemNode2) ||
           bindMember(name, ALCHEMY_CELL_MEMBER("btnNode"), node, btnNode);
}

engine::SEL_MenuHandler AlchemyCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBuild") == 0) return menu_selector(AlchemyCell::callBackBuild);
    if (std::strcmp(name, "callBackItemOne") == 0) return menu_selector(AlchemyCell::callBackItemOne);
    if (std::strcmp(name, "callBackItemTwo") == 0) return menu_selector(AlchemyCell::callBackItemTwo);
    if (std::strcmp(name, "callBackItemThree") == 0) return menu_selector(AlchemyCell::callBackItemThree);
    return nullptr;
}

// Indexes match m_slots: 0 and 1 are the ingredients, 2 the product. Other values give null, which
// showItem accepts.
CCNode* AlchemyCell::itemNode(int index) const {
    switch (index) {
        case 0:
            return m_pItemNode0;
        case 1:
            return m_pItemNode1;
        case 2:
            return m_pItemNode2;
        default:
            return nullptr;
    }
}

void AlchemyCell::updateCell(CCObject* record) {
    auto* recipe = dynamic_cast<AlchemyData*>(record);
    if (recipe != m_pRecipe) {
        // The new recipe is retained before the old one is released. For the same recipe the
        // references stay as they are, but everything below is still redrawn, since the player's
        // level and item counts may have changed.
        if (recipe != nullptr) recipe->retain();
        if (m_pRecipe != nullptr) m_pRecipe->release();
        m_pRecipe = recipe;
    }
    // Cleared before any early return, so a row without a recipe cannot answer presses with the
    // previous recipe's items.
    for (Slot& slot : m_slots) slot = Slot();
    m_bComplete = false;
    m_bOpen = false;
    if (recipe == nullptr) {
        CCLog("AlchemyCell: not a recipe row");
        // Null awards hide the three item nodes.
        for (int i = 0; i < 3; ++i) showItem(itemNode(i), nullptr, i < 2);
        return;
    }

    const int needed = readInt(recipe->needGoldMetallurgyLv);
    // Reaching the level exactly is enough: a recipe needing 5 is open at level 5, while at level
    // 4 the lock shows with the number 5.
    m_bOpen = needed <= Singleton<AlchemyManager>::getInstance()->getAlchemyLevel();
    CCNode* build = btnNode != nullptr ? btnNode->getChildByTag(kBuildTag) : nullptr;
    CCNode* lock = btnNode != nullptr ? btnNode->getChildByTag(kLockTag) : nullptr;
    if (build != nullptr) build->setVisible(m_bOpen);
    if (lock != nullptr) lock->setVisible(!m_bOpen);
    if (!m_bOpen) showLock(needed);

    showTitle(recipe->getEXP);

    engine::CCArray* needs = engine::CCArray::create();
    engine::CCArray* products = engine::CCArray::create();
    GameHelper::parseAwardList(needs, recipe->needStr);
    GameHelper::parseAward(products, recipe->awardStr);
    // Only the first two needs and the first product are used; further entries in the texts have
    // no slot.
    AwardData* awards[3] = {awardAt(needs, 0), awardAt(needs, 1), awardAt(products, 0)};
    for (int i = 0; i < 3; ++i) {
        if (awards[i] == nullptr) continue;
        m_slots[i].templateId = awards[i]->id;
        m_slots[i].type = awards[i]->type;
        m_slots[i].needed = readInt(awards[i]->count);
        m_slots[i].present = true;
    }
    // All three slots are required, so a recipe with a single ingredient stays unbuildable even
    // when the level is reached.
    m_bComplete = m_slots[0].present && m_slots[1].present && m_slots[2].present;
    if (!m_bComplete) {
        CCLog("AlchemyCell: recipe %s lacks an ingredient or its product; it cannot be built", recipe->id.c_str());
    }
    for (int i = 0; i < 3; ++i) showItem(itemNode(i), awards[i], i < 2);
    // An incomplete recipe cannot be pressed at all.
    if (build != nullptr) {
        if (auto* menu = dynamic_cast<engine::CCMenu*>(build)) menu->setEnabled(m_bComplete);
    }
    // Emptied only now because showItem still reads the award objects that these lists hold.
    needs->removeAllObjects();
    products->removeAllObjects();
}

// Centres a run of digits on x 0, each overlapping its neighbour by 6. Three digits 26 wide have a
// step of 20 and stand at -20, 0 and 20; two stand at -10 and 10. A single digit stays at 0.
float AlchemyCell::digitX(int index, int digits, float width) {
    if (digits <= 1) return 0;
    const float step = width - 6;
    return (static_cast<float>(index) - static_cast<float>(digits - 1) / 2) * step;
}

void AlchemyCell::showLock(int neededLevel) {
    CCNode* lock = btnNode != nullptr ? btnNode->getChildByTag(kLockTag) : nullptr;
    CCNode* holder = lock != nullptr ? lock->getChildByTag(kLockDigitsHolderTag) : nullptr;
    if (holder == nullptr) return;
    // The digit node carries the level as its tag, so a reused row that needs the same level keeps
    // its digits, and any other level clears the holder first.
    if (holder->getChildByTag(neededLevel) != nullptr) return;
    holder->removeAllChildrenWithCleanup(true);
    CCNode* digits = CCNode::create();
    holder->addChild(digits, 1, neededLevel);
    const std::string text = std::to_string(std::max(neededLevel, 0));
    const int count = static_cast<int>(text.size());
    for (int i = 0; i < count; ++i) {
        // The digit completes the frame name: level 12 uses ft_lianjin_101.png and then
        // ft_lianjin_102.png.
        const std::string frame = std::string("ft_lianjin_10") + text[static_cast<size_t>(i)] + ".png";
        engine::CCSpriteFrame* found = screenkit::firstFrameOf({frame});
        // A digit without an image leaves its place empty; the others do not move, because digitX
        // works from the index.
        if (found == nullptr) continue;
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrame(found);
        sprite->setPositionX(digitX(i, count, sprite->getContentSize().width));
        digits->addChild(sprite);
    }
}

void AlchemyCell::showTitle(const std::string& experience) {
    if (m_pTitleNode == nullptr) return;
    // Removed before the new number is made, so if none can be made the title shows no number
    // rather than the previous recipe's.
    m_pTitleNode->removeChildByTag(kTitleDigitsTag, true);
    CCNode* number = GameHelper::createNumberNode(experience, 1, 0, false, 0);
    if (number == nullptr) return;
    CCNode* lead = m_pTitleNode->getChildByTag(kTitleLeadTag);
    // Lays out lead, number and tail from left to right. With the lead at x 0 and a number 60
    // wide, the number goes to 10 and the tail to 10 + 60 + 10 = 80.
    number->setPosition(engine::CCPoint((lead != nullptr ? lead->getPositionX() : 0) + 10,
                                        -number->getContentSize().height / 2));
    m_pTitleNode->addChild(number, 1, kTitleDigitsTag);
    if (CCNode* tail = m_pTitleNode->getChildByTag(kTitleTailTag)) {
        tail->setPositionX(number->getPositionX() + number->getContentSize().width + 10);
    }
}

void AlchemyCell::showItem(CCNode* node, AwardData* award, bool ingredient) {
    if (node == nullptr) return;
    node->setVisible(award != nullptr);
    if (award == nullptr) return;
    if (engine::CCMenuItemSprite* item = pressable(node)) {
        if (engine::CCSpriteFrame* frame = screenkit::firstFrameOf({GameHelper::getQualityBgFromString(award->quality)})) {
            item->setNormalImage(engine::CCSprite::createWithSpriteFrame(frame));
        }
    }
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(node->getChildByTag(kItemIconTag)),
                               {GameHelper::getCharacterImage(1, award->code, kIconFolder)});
    auto* count = dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(kItemCountTag));
    if (auto* name = dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(kItemNameTag))) {
        name->setString(award->name.c_str());
    }
    if (count == nullptr) return;
    count->setString(award->count.c_str());
    // Back to white for each fill, as a reused row may still have the green of an earlier
    // ingredient. The product keeps this colour and its plain count.
    count->setColor(engine::ccc3(255, 255, 255));
    if (!ingredient) return;
    const int needed = readInt(award->count);
    // The held amount is capped at the need: holding 12 where 5 are needed shows 5/5 in green,
    // holding 3 shows 3/5 in white.
    const int shown = std::min(heldCount(award->id), needed);
    if (shown >= needed) count->setColor(engine::ccc3(kEnoughGreen[0], kEnoughGreen[1], kEnoughGreen[2]));
    count->setString((std::to_string(shown) + "/" + award->count).c_str());
    if (auto* back = dynamic_cast<engine::extension::CCScale9Sprite*>(node->getChildByTag(kItemCountBackTag))) {
        const float wide = count->getContentSize().width + kCountBackPadding;
        // Whole units up to the maximum: a label 50.6 wide gives 63.6, cut to 63, and from a label
        // width of 72 on the background stays at 85.
        const float width = wide >= kCountBackMax ? kCountBackMax : static_cast<float>(static_cast<int>(wide));
        back->setPreferredSize(engine::CCSize(width, kCountBackHeight));
    }
}

// No person, or no such item in the person's possession, counts as 0.
int AlchemyCell::heldCount(const std::string& templateId) {
    Person* person = PersonManager::getInstance()->getPerson();
    sClient::Item* item = person != nullptr ? person->findItemByTemplateId(templateId) : nullptr;
    return item != nullptr ? readInt(item->count) : 0;
}

// Reads the count at the moment of the press, so items gained or spent since the row was drawn are
// taken into account.
bool AlchemyCell::hasEnough(const std::string& templateId, int needed) {
    return heldCount(templateId) >= needed;
}

bool AlchemyCell::pressIgnored() {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return true;
    // The answer is used as it comes: true from isClickValid() means that the press is dropped.
    return isClickValid();
}

void AlchemyCell::callBackBuild(CCObject*) {
    if (pressIgnored()) return;
    // Repeats the completeness test that disables the menu, since the button may lack a menu to
    // disable, and also covers a row without a recipe.
    if (m_pRecipe == nullptr || !m_bComplete) {
        CCLog("AlchemyCell: nothing to build");
        return;
    }
    if (hasEnough(m_slots[0].templateId, m_slots[0].needed) && hasEnough(m_slots[1].templateId, m_slots[1].needed)) {
        // The recipe id comes from the table: only a decimal id goes out.
        screenkit::Command("MakeAlchemist").id(m_pRecipe->id).send();
        return;
    }
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    boxes->show(LangMgr::getInstance()->getText(kQuestionText).c_str(), 1, this, true, false);
    boxes->setMsgLabel("ft_xitong_201.png", "ft_normal_128.png", "ft_normal_127.png");
    // The box calls this cell back later, when the list may have let go of it; the extra reference
    // keeps it alive until then.
    holdForBox();
}

void AlchemyCell::callBackItemOne(CCObject*) { press(0); }
void AlchemyCell::callBackItemTwo(CCObject*) { press(1); }
void AlchemyCell::callBackItemThree(CCObject*) { press(2); }

// slotIndex must be 0 to 2, as the three handlers pass it. An empty slot does nothing; the level
// and the other slots do not matter here.
void AlchemyCell::press(int slotIndex) {
    if (pressIgnored()) return;
    if (!m_slots[slotIndex].present) return;
    showBaseInfo(m_slots[slotIndex].type, m_slots[slotIndex].templateId);
}

void AlchemyCell::showBaseInfo(int type, const std::string& templateId) {
    CCLog("AlchemyCell::showBaseInfo,type==%d,typeID==%s", type, templateId.c_str());
    GameHelper::showTemplateInfo(type, templateId, 2);
}

void AlchemyCell::msgBoxCallBackOK(CCObject*) {
    // The command goes out before the reference is given up, because nothing may touch the cell
    // after that.
    screenkit::Command("GetCurrentTempleTask").send();
    releaseForBox();
}

void AlchemyCell::holdForBox() {
    // The flag allows one reference at a time, so opening the box again before it is answered does
    // not add a second one that nobody would release.
    if (m_bHeldByBox) return;
    m_bHeldByBox = true;
    retain();
}

void AlchemyCell::releaseForBox() {
    if (!m_bHeldByBox) return;
    // Cleared before the release, since writing a member afterwards could touch a freed cell. A
    // call without a held reference changes nothing.
    m_bHeldByBox = false;
    release();  // may free the cell: the last thing done
}
