/*
 * Shows a held item that can be opened, the awards it may give and the cost of opening one or a
 * batch. setItem() keeps only the stack's id and fills the header, the award slots and the
 * buttons; every later step looks the stack up again by that id. An open button first passes
 * optError(), which checks the player, the stack, the level and the key cost, and then sends a
 * command. The stack changes only in the model: the bag update notification refills the pop-up, or
 * closes it once the stack is gone.
 */
#include "Classes/ui/panel/bag/BagOpen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"

using namespace engine;

namespace {

const char* const kOpenBagUpdate = "uiUpdataBag";
// High enough to draw the count digits over the frame and its buttons.
constexpr int kOpenDigitZ = 999;
// The cost rows under btnNode, and their parts.
constexpr int kOpenSingleRow = 0;
constexpr int kOpenBatchRow = 1;
// Tags repeat at each depth: under btnNode come rows 0 and 1, in each row the container 0, and in
// that the icon 0 and the text 1. A part can therefore be reached only level by level.
constexpr int kOpenRowContainer = 0;
constexpr int kOpenRowIcon = 0;
constexpr int kOpenRowText = 1;

#define OPEN_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/bag/BagOpen " expected, node, member)

// An empty consumeItemId and "0" both mean that opening needs no key.
bool needsKey(const sClient::Item* item) { return !item->consumeItemId.empty() && item->consumeItemId != "0"; }

// The x of `button` in the coordinates of `node`'s parent.
float xOfButtonFor(CCNode* button, CCNode* node) {
    // The button and the row have different parents, so the position goes through world
    // coordinates. If anything is missing the result is 0.
    if (button == nullptr || node == nullptr || node->getParent() == nullptr || button->getParent() == nullptr) return 0;
    const CCPoint world = button->getParent()->convertToWorldSpace(button->getPosition());
    return node->getParent()->convertToNodeSpace(world).x;
}

}  // namespace

BagOpen* BagOpen::create() {
    auto* popup = new BagOpen();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BagOpen::BagOpen() {
    CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(BagOpen::onBagUpdate),
                                                                  kOpenBagUpdate, nullptr);
}

BagOpen::~BagOpen() {
    // The constructor registered this object, so it is removed even when init() failed and
    // create() deletes the pop-up.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    toolkit::releaseMembers({m_iconNode, m_awardNode, m_btnNode, m_pInfo, m_sIconBG, m_pMenu, name, m_pAwards});
}

bool BagOpen::init() {
    // No dim of its own: the frame dims the screen.
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    m_pLeftDigit = CCSprite::createEmpty();
    m_pBatchDigit = CCSprite::createEmpty();
    m_pTensDigit = CCSprite::createEmpty();
    m_pSingleDigit = CCSprite::createEmpty();
    // The pop-up's child list keeps the four digits alive, so the members are plain pointers and
    // are not released in the destructor. They stay hidden until refreshButtons() picks the ones
    // it needs.
    for (CCSprite* digitSprite : {m_pLeftDigit, m_pBatchDigit, m_pTensDigit, m_pSingleDigit}) {
        digitSprite->setVisible(false);
        addChild(digitSprite, kOpenDigitZ);
    }
    m_pAwards = CCArray::create();
    m_pAwards->retain();
    // The addresses of the members are registered and not their values, since both are still null
    // here and are bound only while the layout is read.
    m_chain.add(&m_pInfo, 0);
    m_chain.add(&m_pMenu, -1);
    // The top-up question's OK: the top-up pop-up, and this one closes.
    m_questions.on(0, [this] {
        // Reached through msgBoxCallBackOK() for question 0, the one optError() asks when the
        // player cannot pay for the keys.
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowRechargeInActivity");
        shopui::closeNode(this);
    });
    return true;
}

void BagOpen::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

// The parameter `name` hides the label member of the same name, which is why the last binding
// writes this->name.
bool BagOpen::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return OPEN_BIND(m_iconNode, "iconNode") || OPEN_BIND(m_awardNode, "awardNode") || OPEN_BIND(m_btnNode, "btnNode") ||
           OPEN_BIND(m_pInfo, "m_pInfo") || OPEN_BIND(m_sIconBG, "m_sIconBG") || OPEN_BIND(m_pMenu, "m_pMenu") ||
           OPEN_BIND(this->name, "name");
}

SEL_MenuHandler BagOpen::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "callBackIcon") {
        return menu_selector(BagOpen::callBackIcon);
    }
    return nullptr;
}

extension::SEL_CCControlHandler BagOpen::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void BagOpen::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(-2060);
    if (m_pInfo != nullptr) {
        // The same title and size are given again in refreshButtons(), so a change to one needs
        // the other.
        m_pInfo->setTitle("ft_beibao_011.png", true);
        m_pInfo->setPopupSize(CCSize(580, 824));
    }
}

// Looks the stack up afresh on each call, because a reply may have replaced or freed the record.
// Null means no player, no item set yet, or a stack no longer held; callers use the result at once
// and do not store it.
sClient::Item* BagOpen::shownItem() const {
    Person* person = shopui::player();
    if (person == nullptr || m_instanceId.empty()) return nullptr;
    return person->findItemById(m_instanceId);
}

int BagOpen::openCount(const std::string& heldCount) {
    const int64_t held = shopui::number(heldCount);
    // Clamped while still 64 bits wide, so a huge count becomes kBatchLimit and does not wrap when
    // narrowed to int. A negative count becomes 0.
    return static_cast<int>(std::clamp<int64_t>(held, 0, kBatchLimit));
}

// Finds a digit by the tag showDigit() gave it. Hiding a digit does not clear its tag, so the
// result may be a sprite that is not visible at the moment.
CCSprite* BagOpen::digit(int tag) const {
    for (CCSprite* sprite : {m_pLeftDigit, m_pBatchDigit, m_pTensDigit, m_pSingleDigit}) {
        if (sprite != nullptr && sprite->getTag() == tag) return sprite;
    }
    return nullptr;
}

// Reads the text back from the label itself, whether or not the row is visible. A missing part
// gives an empty string.
std::string BagOpen::costText(int row) const {
    CCNode* rowNode = m_btnNode != nullptr ? m_btnNode->getChildByTag(row) : nullptr;
    CCNode* container = rowNode != nullptr ? rowNode->getChildByTag(kOpenRowContainer) : nullptr;
    auto* label = container != nullptr ? dynamic_cast<CCLabelTTF*>(container->getChildByTag(kOpenRowText)) : nullptr;
    return label != nullptr ? label->getString() : "";
}

void BagOpen::setItem(sClient::Item* item) {
    if (item == nullptr) {
        CCLog("BagOpen: no item to show");
        return;
    }
    // Kept for a copy of the id: the record itself may be freed by a later reply.
    item->retain();
    // Set before the fills, because the open buttons and the bag update find the stack only
    // through this id.
    m_instanceId = item->id;
    fillHeader(item);
    fillAwards(item);
    refreshButtons(item);
    item->release();
}

// Under iconNode the tags are 1 for the icon, 2 for the held count and 3 for the description.
void BagOpen::fillHeader(sClient::Item* item) {
    if (auto* description = screenkit::childByTag<CCLabelTTF>(m_iconNode, 3, "iconNode")) {
        description->setString(item->description.c_str());
    }
    if (auto* held = screenkit::childByTag<CCLabelTTF>(m_iconNode, 2, "iconNode")) held->setString(item->count.c_str());
    shopui::showQualityFrame(m_sIconBG, item->quality);
    shopui::showItemIcon(screenkit::childByTag<CCSprite>(m_iconNode, 1, "iconNode"), item->code);
    if (name != nullptr) name->setString(item->name.c_str());
}

void BagOpen::fillAwards(sClient::Item* item) {
    // The list is rebuilt at every fill; without the clearing a refill would append the same
    // awards once more.
    m_pAwards->removeAllObjects();
    GameHelper::parseAwardList(m_pAwards, item->awardShowString);
    // Each slot has three nodes whose tags follow from its number: slot 2 uses 12 and 22 under
    // awardNode and button 2 in m_pMenu. With three awards slots 0 to 2 show and the others are
    // hidden. Awards beyond kAwardSlots stay in the list but get no slot.
    for (int slot = 0; slot < kAwardSlots; ++slot) {
        auto* icon = screenkit::childByTag<CCSprite>(m_awardNode, 10 + slot, "awardNode");
        CCNode* third = m_awardNode != nullptr ? m_awardNode->getChildByTag(20 + slot) : nullptr;
        auto* button = screenkit::childByTag<CCMenuItemSprite>(m_pMenu, slot, "m_pMenu");
        const bool shown = static_cast<unsigned>(slot) < m_pAwards->count();
        for (CCNode* node : {static_cast<CCNode*>(icon), third, static_cast<CCNode*>(button)}) {
            if (node != nullptr) node->setVisible(shown);
        }
        if (!shown) continue;
        auto* award = dynamic_cast<AwardData*>(m_pAwards->objectAtIndex(static_cast<unsigned>(slot)));
        if (award == nullptr) continue;
        shopui::showItemIcon(icon, award->code);
        CCSprite* frame = CCSprite::createWithSpriteFrameName(GameHelper::getQualityBgFromString(award->quality).c_str());
        // The quality frame is the button's own image, so a tap on the frame reaches
        // callBackIcon().
        if (button != nullptr && frame != nullptr) button->setNormalImage(frame);
    }
}

// Sets everything a digit needs at each call, so the same sprite can be reused with another number
// or place.
void BagOpen::showDigit(CCSprite* sprite, int tag, const std::string& frame, const CCPoint& at) {
    if (sprite == nullptr) return;
    screenkit::setFrameFirstOf(sprite, {frame});
    sprite->setTag(tag);
    sprite->setPosition(at);
    sprite->setVisible(true);
}

// Places an icon and a text side by side and gives the container their total width. An icon 80
// wide at scale 0.5 puts the text at 40 + 2 = 42, and a text 50 wide makes the container 92 wide.
void BagOpen::layoutCostRow(int row, const std::string& text, const std::string& iconFrame, float scale) {
    CCNode* rowNode = m_btnNode != nullptr ? m_btnNode->getChildByTag(row) : nullptr;
    CCNode* container = rowNode != nullptr ? rowNode->getChildByTag(kOpenRowContainer) : nullptr;
    auto* icon = screenkit::childByTag<CCSprite>(container, kOpenRowIcon, "btnNode row");
    auto* label = screenkit::childByTag<CCLabelTTF>(container, kOpenRowText, "btnNode row");
    if (icon == nullptr || label == nullptr) return;
    screenkit::setFrameFirstOf(icon, {iconFrame});
    icon->setScale(scale);
    icon->setAnchorPoint(CCPoint(0, 0));
    icon->setPosition(CCPoint(0, 40));
    // The content size ignores the scale, so it is multiplied in here. Rounding down keeps the
    // text on a whole coordinate.
    float x = std::floor(icon->getContentSize().width * scale + 2);
    label->setString(text.c_str());
    label->setPosition(CCPoint(x, 58));
    x = std::floor(x + label->getContentSize().width);
    container->setContentSize(CCSize(x, 76));
}

// Works in a fixed order: choose the buttons and digits, apply the frame, then fill and place the
// cost rows. The rows line up with the frame's buttons, so the frame has to be applied before
// their positions are read.
void BagOpen::refreshButtons(sClient::Item* item) {
    const bool batch = item->canOpenBatch;
    const int n = openCount(item->count);
    screenkit::FrameSpec frame;
    frame.size = CCSize(580, 824);
    frame.titleFrame = "ft_beibao_011.png";
    frame.close = {this, menu_selector(BagOpen::onClose)};
    CCNode* singleRow = m_btnNode != nullptr ? m_btnNode->getChildByTag(kOpenSingleRow) : nullptr;
    CCNode* batchRow = m_btnNode != nullptr ? m_btnNode->getChildByTag(kOpenBatchRow) : nullptr;
    if (batch) {
        // With two buttons the outer places 0 and 2 are used, and with one the middle place 1. The
        // captions here and the getButton() calls below follow the same numbering.
        frame.buttonMode = 2;
        frame.left = {this, menu_selector(BagOpen::onOpenOne)};
        frame.right = {this, menu_selector(BagOpen::onOpenBatch)};
        frame.captions[0] = "ft_normal_016.png";
        frame.captions[2] = "ft_normal_016.png";
        showDigit(m_pLeftDigit, kLeftDigitTag, "ft_1_2.png", CCPoint(-110, -320));
        showDigit(m_pBatchDigit, kBatchDigitTag, "ft_0_2.png", CCPoint(145, -320));
        showDigit(m_pTensDigit, kTensDigitTag, "ft_1_2.png", CCPoint(130, -320));
        m_pSingleDigit->setVisible(false);
    } else {
        // An earlier fill with two buttons may have moved this row under the left one, so it goes
        // back to the centre.
        if (singleRow != nullptr) singleRow->setPositionX(0);
        frame.buttonMode = 1;
        frame.middle = {this, menu_selector(BagOpen::onOpenOne)};
        frame.captions[1] = "ft_normal_016.png";
        showDigit(m_pSingleDigit, kSingleDigitTag, "ft_1_2.png", CCPoint(15, -323));
        for (CCSprite* unused : {m_pLeftDigit, m_pBatchDigit, m_pTensDigit}) unused->setVisible(false);
    }
    screenkit::applyFrame(m_pInfo, frame);

    const bool key = needsKey(item);
    if (singleRow != nullptr) singleRow->setVisible(key);
    if (batchRow != nullptr) batchRow->setVisible(key && batch);
    if (key) {
        Person* person = shopui::player();
        sClient::Item* held = person != nullptr ? person->findItemByTemplateId(item->consumeItemId) : nullptr;
        if (held != nullptr) {
            const int64_t k = shopui::number(held->count);
            const std::string keyIcon = GameHelper::getCharacterImage(1, held->code, shopui::kPictureFolder);
            layoutCostRow(kOpenSingleRow, "1/" + std::to_string(k), keyIcon, 0.5f);
            // Enough keys show as needed/held; otherwise the row shows a price for the full batch
            // and not just for the missing keys. With n = 10, 4 keys held and a key price of 20,
            // the batch row reads 200. keyCost() charges by the same rule, so both have to change
            // together.
            if (k >= n) {
                layoutCostRow(kOpenBatchRow, std::to_string(n) + "/" + std::to_string(k), keyIcon, 0.5f);
            } else {
                layoutCostRow(kOpenBatchRow, std::to_string(engine::saturatingMul(shopui::number(held->dollar), int64_t{n})), "bg_016.png", 1);
            }
        } else {
            // No stack of the key is held, so the price comes from the item table; a key unknown
            // there counts as "0".
            sClient::Item* keyRow = ItemManager::getInstance()->getItemData(item->consumeItemId);
            const std::string price = keyRow != nullptr ? keyRow->dollar : "0";
            layoutCostRow(kOpenSingleRow, price, "bg_016.png", 1);
            // The product stops at the largest value instead of overflowing.
            layoutCostRow(kOpenBatchRow, std::to_string(engine::saturatingMul(shopui::number(price), int64_t{n})), "bg_016.png", 1);
        }
        if (m_pInfo != nullptr) {
            if (batch) {
                // Only with two buttons does the single row leave the centre, to stand at the left
                // button.
                if (singleRow != nullptr) singleRow->setPositionX(xOfButtonFor(m_pInfo->getButton(0), singleRow));
            }
            if (batchRow != nullptr) batchRow->setPositionX(xOfButtonFor(m_pInfo->getButton(2), batchRow));
        }
    }
    if (batch) {
        // Settles the number on the batch button. The full batch is spelled with the digits 1 and
        // 0, so a kBatchLimit other than 10 would need other frames here. A smaller number such as
        // 7 uses the one digit "ft_7_2.png" at x 140, between the two places, and the tens digit
        // is hidden.
        if (n == kBatchLimit) {
            showDigit(m_pBatchDigit, kBatchDigitTag, "ft_0_2.png", CCPoint(145, -320));
            showDigit(m_pTensDigit, kTensDigitTag, "ft_1_2.png", CCPoint(130, -320));
        } else {
            showDigit(m_pBatchDigit, kBatchDigitTag, "ft_" + std::to_string(n) + "_2.png", CCPoint(140, -320));
            m_pTensDigit->setVisible(false);
        }
    }
}

// Gives the price to pay for keys, where 0 means that no payment is needed. With 4 keys held, n =
// 10 and a key price of 20, a batch costs 200 while a single opening costs 0, because one key is
// at hand. With no key stack the table price counts n times for a batch and once for a single
// opening.
int64_t BagOpen::keyCost(sClient::Item* item, bool batch, int n) const {
    if (!needsKey(item)) return 0;
    Person* person = shopui::player();
    sClient::Item* held = person != nullptr ? person->findItemByTemplateId(item->consumeItemId) : nullptr;
    if (held != nullptr) {
        const int64_t k = shopui::number(held->count);
        if (k >= n) return 0;
        if (batch) return engine::saturatingMul(shopui::number(held->dollar), int64_t{n});
        return k > 0 ? 0 : shopui::number(held->dollar);
    }
    sClient::Item* keyRow = ItemManager::getInstance()->getItemData(item->consumeItemId);
    const int64_t price = keyRow != nullptr ? shopui::number(keyRow->dollar) : 0;
    return engine::saturatingMul(price, int64_t{batch ? n : 1});
}

// Returns true when the opening must stop, having logged the reason, shown a toast or asked a
// question. The checks run from the cheapest condition to the payment, and the later ones rely on
// the player and the stack found before.
bool BagOpen::optError(bool batch) {
    Person* person = shopui::player();
    if (person == nullptr) {
        CCLog("BagOpen: no player");
        return true;
    }
    sClient::Item* item = shownItem();
    if (item == nullptr) {
        CCLog("BagOpen: the stack is no longer held");
        return true;
    }
    if (!screenkit::Gate().levelAtLeast(shopui::smallNumber(item->useLv))) {
        screenkit::refuse(364);
        return true;
    }
    const int64_t cost = keyCost(item, batch, openCount(item->count));
    if (cost <= 0) return false;
    // This only compares the cost with what the player has; nothing is deducted here.
    if (screenkit::Gate().canAfford(screenkit::Currency::Dollar, cost)) return false;
    m_questions.ask(0, LangMgr::getInstance()->getText(563).c_str(), 1, true, false);
    MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_201.png", "ft_normal_079.png", "ft_normal_078.png");
    // The question does not resume the opening: its OK leads to the top-up and closes this pop-up.
    return true;
}

void BagOpen::onOpenOne(CCObject*) {
    if (optError(false)) return;
    screenkit::Command("UseItem").id(m_instanceId).send();
}

void BagOpen::onOpenBatch(CCObject*) {
    if (optError(true)) return;
    sClient::Item* item = shownItem();
    // The count is read again at the tap, so the number sent fits the stack as it is now and not
    // as it was at the last fill.
    const int n = item != nullptr ? openCount(item->count) : 0;
    if (n < 1) {
        CCLog("BagOpen: nothing to open in a batch");
        return;
    }
    screenkit::Command("UseItemInBatch").id(m_instanceId).num(n).send();
}

void BagOpen::onClose(CCObject*) { shopui::closeNode(this); }

// A button's tag is its slot and also the index of its award in m_pAwards, which is what
// fillAwards() sets up. The range check covers a negative tag and a slot without an award.
void BagOpen::callBackIcon(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    const int tag = item->getTag();
    if (tag < 0 || static_cast<unsigned>(tag) >= m_pAwards->count()) return;
    auto* award = dynamic_cast<AwardData*>(m_pAwards->objectAtIndex(static_cast<unsigned>(tag)));
    if (award != nullptr) GameHelper::showTemplateInfo(award->type, award->id, 2);
}

// Runs on every bag update, not only after an opening from here. A stack still held is filled in
// again with its new count, which may also change the batch number and the costs.
void BagOpen::onBagUpdate(CCObject*) {
    if (sClient::Item* item = shownItem()) {
        setItem(item);
    } else {
        shopui::closeNode(this);
    }
}

// The three message box answers are passed to m_questions, which runs the handler that init()
// registered for an OK to question 0.
void BagOpen::msgBoxCallBackOK(CCObject*) { m_questions.answerOk(); }

void BagOpen::msgBoxCallBackCancel(CCObject*) { m_questions.answerCancel(); }

void BagOpen::msgBoxCallBackClose(CCObject*) { m_questions.answerClose(); }
