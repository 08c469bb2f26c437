/*
 * Runs an exchange list in which each row trades up to two cost items for one award, a limited
 * number of times. The page asks for the list on entry; the list notification then starts the
 * countdown and reloads the table from the player's treasureAwardList. Each row keeps its rule,
 * builds award views from the rule's strings and works out in updateCell() whether the exchange is
 * possible. A claim tap acts on that stored answer: it sends the rule's index, offers the way to
 * the top-up list, or refuses. The offer is answered by an object shared by all rows, which posts
 * the page change.
 */
#include "Classes/ui/panel/activitys/ShopXianbao.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

// Used both when the table is made and when it is reloaded; the two must name the same kind of
// row.
constexpr int kTreasureCellKind = 40;

// The model keeps its counts as text, so amounts are compared through this: as numbers 9 is less
// than 10, while as strings "9" would sort after "10".
int64_t treasureNumber(const std::string& text) { return engine::c_atol(text.c_str()); }

// The currencies by template id, then the player's item of that template.
int64_t heldCurrencyOrItem(Person* person, const std::string& templateId) {
    if (templateId == "40001") return treasureNumber(person->coin);
    if (templateId == "40002") return treasureNumber(person->dollar);
    if (templateId == "40003") return treasureNumber(person->merit);
    // Any other template id is looked up among the items, and one the player does not have counts
    // as 0. The caller must pass a non-null player.
    sClient::Item* item = person->findItemByTemplateId(templateId);
    return item != nullptr ? treasureNumber(item->count) : 0;
}

// The answer to the "items short" box.  The box outlives any row (the list can be rebuilt
// while it is open), so it calls back here, on an object of the whole run, which needs no row:
// its OK turns the hub to the top-up award list.
class ShortItemsAnswer : public MessageBoxCallBack {
public:
    void msgBoxCallBackOK(engine::CCObject*) override {
        // The number is the page kind of the list to open, boxed because a notification carries an
        // object.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
            "ACTIVITY_CHANG_PAGE", engine::CCInteger::create(16));
    }
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}
};

ShortItemsAnswer& shortItemsAnswer() {
    // Built on the first call and kept until the program ends, so the pointer handed to a box
    // stays valid. One object can serve every box because it holds no state.
    static ShortItemsAnswer answer;
    return answer;
}

// Takes the pointer by reference so that the member itself becomes null. updateCell() creates new
// views only for a real rule; without the reset an emptied row would go on to draw views it had
// already given up.
void releaseView(AwardV*& view) {
    if (view != nullptr) view->release();
    view = nullptr;
}

}  // namespace

// ---- the page ----

ShopXianbao* ShopXianbao::create() { return panelCreate<ShopXianbao>(); }

ShopXianbao::ShopXianbao() : EventPage(13, touchprio::kPanelHigh) {}

ShopXianbao::~ShopXianbao() { toolkit::releaseMembers({m_timeLabel}); }

bool ShopXianbao::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                            engine::CCNode* node) {
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return toolkit::bindMember(name, "timeLabel", "timeLabel", node, m_timeLabel);
}

void ShopXianbao::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // refreshList() does nothing until this table exists.
    m_pTableLayer = addList({-320, -375, 640, 556, 144, kTreasureCellKind});
}

// Nothing is drawn here; the rows appear when the notification observed below arrives.
void ShopXianbao::queryOnEnter() { screenkit::Command("GetTreasureAwardsList").send(true); }

void ShopXianbao::addObservers() {
    observe("UIGet_GetTreasureAwardsList", callfuncO_selector(ShopXianbao::onTreasureAwardsList));
}

void ShopXianbao::onTreasureAwardsList(engine::CCObject*) {
    Person* person = EventPage::player();
    if (person == nullptr) return;
    // The countdown hands each remaining time back to the model, so a later start continues from
    // there. The callback looks the player up again instead of capturing person, which may no
    // longer be valid when it runs.
    showCountdown(m_timeLabel, person->treasureRemainingSeconds, [](int64_t left) {
        if (Person* owner = EventPage::player()) owner->treasureRemainingSeconds = left;
    });
    refreshList();
}

void ShopXianbao::refreshList() {
    Person* person = EventPage::player();
    // With no list in the model the table keeps the rows it has.
    if (person == nullptr || person->treasureAwardList == nullptr || m_pTableLayer == nullptr) return;
    m_pTableLayer->reloadTable(person->treasureAwardList, kTreasureCellKind, true);
}

// ---- the row ----

ShopXianbaoCell* ShopXianbaoCell::create() { return panelCreate<ShopXianbaoCell>(); }

ShopXianbaoCell::~ShopXianbaoCell() {
    CCLog("ShopXianjieCell进入析构");
    toolkit::releaseMembers({m_firstNode, m_secondNode, m_finalNode, m_1, m_lcount, m_s1});
    releaseView(m_pAwardV);
    releaseView(m_pCostAwardV1);
    releaseView(m_pCostAwardV2);
    // Pairs with the retain() in updateCell(); a row that never got a rule has nothing to release.
    if (m_pData != nullptr) m_pData->release();
}

bool ShopXianbaoCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The layout's own names differ from the members in places: "m1" fills m_1 and "s1" fills
    // m_s1.
    return bindMember(name, "firstNode", "m_firstNode", node, m_firstNode) ||
           bindMember(name, "secondNode", "m_secondNode", node, m_secondNode) ||
           bindMember(name, "finalNode", "m_finalNode", node, m_finalNode) ||
           bindMember(name, "m1", "m_m1", node, m_1) ||
           bindMember(name, "m_lcount", "m_lcount", node, m_lcount) ||
           bindMember(name, "s1", "s1", node, m_s1);
}

engine::SEL_MenuHandler ShopXianbaoCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                        const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "info") == 0) return menu_selector(ShopXianbaoCell::onInfo);
    if (std::strcmp(name, "lingqu") == 0) return menu_selector(ShopXianbaoCell::onLingqu);
    return nullptr;
}

void ShopXianbaoCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {}

// Walks from the award node to its tagged menu and takes the menu's first child. A missing menu,
// an empty one or a first child of another class gives null, and showAward() then leaves the icon
// alone.
engine::CCMenuItemImage* ShopXianbaoCell::iconButton(engine::CCNode* awardNode) {
    engine::CCNode* menu = awardNode != nullptr ? awardNode->getChildByTag(kIconMenuTag) : nullptr;
    engine::CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    if (items == nullptr || items->count() == 0) return nullptr;
    return dynamic_cast<engine::CCMenuItemImage*>(items->objectAtIndex(0));
}

// Rows are reused, so this replaces all that the previous rule left behind: the record, the three
// views and the claim state. A null record, or one of another class, takes the same path and ends
// with the three award nodes hidden.
void ShopXianbaoCell::updateCell(engine::CCObject* record) {
    auto* rule = dynamic_cast<XianbaoData*>(record);
    // Retain before release: if the row is given the record it already holds and has the last
    // reference, the other order would destroy the record while it is still needed.
    if (rule != nullptr) rule->retain();
    if (m_pData != nullptr) m_pData->release();
    m_pData = rule;
    releaseView(m_pAwardV);
    releaseView(m_pCostAwardV1);
    releaseView(m_pCostAwardV2);
    // The claim stays off unless the tests below turn it on, so an emptied row cannot keep the
    // answer of its previous rule.
    m_bCanTake = false;
    if (rule != nullptr) {
        m_pAwardV = GameHelper::createAwardV(rule->awardStr);
        m_pCostAwardV1 = GameHelper::createAwardV(rule->costStrs[0]);
        m_pCostAwardV2 = GameHelper::createAwardV(rule->costStrs[1]);
    }
    // Called for null views too, since that is what hides their nodes; hence these calls come
    // before the early return for an empty row.
    showAward(m_pCostAwardV1, m_firstNode);
    showAward(m_pCostAwardV2, m_secondNode);
    showAward(m_pAwardV, m_finalNode);
    if (rule == nullptr) return;

    // A rule without any cost item is never takeable.
    if (m_pCostAwardV1 != nullptr) {
        // Holding exactly the needed amount is enough.
        m_bCanTake =
            getOwnedCount(m_pCostAwardV1->type, m_pCostAwardV1->id) >= treasureNumber(m_pCostAwardV1->count);
    }
    // The second cost can only take the answer away. With 5 of 5 held for the first and 2 of 3 for
    // the second, the result is false.
    if (m_pCostAwardV2 != nullptr) {
        m_bCanTake = m_bCanTake && getOwnedCount(m_pCostAwardV2->type, m_pCostAwardV2->id) >=
                                       treasureNumber(m_pCostAwardV2->count);
    }
    // The limit counts as well: 2 of 3 takes used still allows one, 3 of 3 allows none even when
    // every cost is covered.
    m_bCanTake = m_bCanTake && treasureNumber(rule->takenCount) < treasureNumber(rule->totalTakeCount);

    screenkit::setActionable(m_1, nullptr, m_bCanTake, screenkit::ButtonLook::numbered("005"));
    if (m_s1 != nullptr) m_s1->setColor(m_bCanTake ? eventlook::kCaptionOn : eventlook::kCaptionOff);
    // Shows takes used against takes allowed, for example "2/3".
    if (m_lcount != nullptr) m_lcount->setString((rule->takenCount + "/" + rule->totalTakeCount).c_str());
}

// Fills one award node through its tagged children, each of which may be absent. Cost nodes and
// the result node share this code; the held-count label tells them apart, since a node without one
// gets the award's name in place of amounts.
void ShopXianbaoCell::showAward(AwardV* view, engine::CCNode* node) {
    if (node == nullptr) return;
    node->setVisible(view != nullptr);
    if (view == nullptr) return;
    if (engine::CCSpriteFrame* icon = screenkit::firstFrameOf({view->image})) {
        if (engine::CCMenuItemImage* button = iconButton(node)) {
            button->setNormalSpriteFrame(icon);
            button->setSelectedSpriteFrame(icon);
        }
    }
    // Set both ways, not just switched on, because a reused row may still show the mark from its
    // previous rule.
    if (engine::CCNode* mark = node->getChildByTag(kFragmentTag)) mark->setVisible(view->type == 2);
    // Types 10 and 2 take their frame from a different quality lookup than the other types.
    const bool companion = view->type == 10 || view->type == 2;
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(node->getChildByTag(kFrameTag)),
                               {companion ? GameHelper::getQualityBg20(view->quality)
                                          : GameHelper::getQualityBgFromString(view->quality)});
    auto* needed = dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(kNeededTag));
    auto* held = dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(kHeldTag));
    if (held == nullptr) {
        // The new item's node: its name.
        if (needed != nullptr) needed->setString(view->name.c_str());
        return;
    }
    // The display counts the currencies and items by template alone, whatever the award type.
    Person* person = EventPage::player();
    const int64_t owned = person != nullptr ? heldCurrencyOrItem(person, view->id) : 0;
    showOwnedAndNeeded(held, needed,
                       dynamic_cast<engine::extension::CCScale9Sprite*>(node->getChildByTag(kBackingTag)),
                       owned, treasureNumber(view->count));
}

// Gives the amount that the claim test in updateCell() compares, chosen by award type. Types 3, 5,
// 8 and 10 only tell whether the player has one, so the result is 1 or 0 and a needed count of 2
// is never met. An unlisted type counts as 0, which leaves any positive cost unpaid.
int64_t ShopXianbaoCell::getOwnedCount(int type, const std::string& templateId) {
    Person* person = EventPage::player();
    if (person == nullptr) return 0;
    switch (type) {
        case 2: {
            SoulNPC* soul = person->findSpiritByTemplateId(templateId);
            return soul != nullptr ? treasureNumber(soul->count) : 0;
        }
        case 3:
            return person->findMagicByTemplateId(templateId) != nullptr ? 1 : 0;
        case 5:
            return person->findEquipByTemplateId(templateId) != nullptr ? 1 : 0;
        case 8:
            return person->findHorseByTemplateId(templateId) != nullptr ? 1 : 0;
        case 10:
            return person->findNpcByTemplateId(templateId) != nullptr ? 1 : 0;
        case 7:
        case 101:
        case 105:
        case 106:
        case 109:
            return heldCurrencyOrItem(person, templateId);
        default:
            return 0;
    }
}

// Cuts a count to whole units and reports the unit's text through suffix, which must not be null.
// The division drops the remainder: 25999 becomes 2 with text 377, 9999 becomes 9 with text 10,
// and 999 stays 999 with an empty suffix. The larger limit is tested first, as every count that
// reaches it also passes the smaller one.
int64_t ShopXianbaoCell::shorten(int64_t count, std::string* suffix) {
    if (count >= 10000) {
        *suffix = LangMgr::getInstance()->getText(377);
        return count / 10000;
    }
    if (count >= 1000) {
        *suffix = LangMgr::getInstance()->getText(10);
        return count / 1000;
    }
    suffix->clear();
    return count;
}

void ShopXianbaoCell::showOwnedAndNeeded(engine::CCLabelTTF* held, engine::CCLabelTTF* needed,
                                         engine::extension::CCScale9Sprite* backing, int64_t heldCount,
                                         int64_t neededCount) {
    if (held != nullptr) {
        // The colour compares the full counts, not the shortened ones. Holding 10500 of 10900
        // shows 1 with the same suffix on both sides, yet is still coloured as short.
        held->setColor(heldCount < neededCount ? eventlook::kShort : eventlook::kEnough);
        std::string suffix;
        const int64_t shown = shorten(heldCount, &suffix);
        held->setString((std::to_string(shown) + suffix).c_str());
    }
    if (needed != nullptr) {
        std::string suffix;
        const int64_t shown = shorten(neededCount, &suffix);
        // The format's "d" takes an int, while a 64-bit count can stay too large for one even
        // after the division by 10000.
        const int value = engine::clampToInt(shown);
        needed->setString(LangMgr::getInstance()->formatText(480, "ds", 50, value, suffix.c_str()).c_str());
    }
    if (backing != nullptr && held != nullptr) {
        // Measured after the held text is set, because the backing follows the new width: a label
        // 40 wide gets a backing 47 wide.
        backing->setPreferredSize(engine::CCSize(held->getContentSize().width + 7, 21));
    }
}

void ShopXianbaoCell::onInfo(engine::CCObject* sender) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    // Despite the name, a true result ends the tap here, as it does in onLingqu().
    if (isClickValid()) return;
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    if (button == nullptr) return;
    const int tag = button->getTag();
    // The icon's tag says which view was tapped: 0 and 1 are the costs, 2 is the award. Another
    // tag, or a view this rule does not have, does nothing.
    AwardV* view = tag == 0 ? m_pCostAwardV1 : tag == 1 ? m_pCostAwardV2 : tag == 2 ? m_pAwardV : nullptr;
    if (view == nullptr) return;
    GameHelper::showTemplateInfo(view->type, view->id, 2);
    CCLog("按下了详细信息按钮 tag==%d", tag);
}

// Has three outcomes after the tap checks. A possible exchange is sent, one with takes left but
// costs not met opens the box, and one with its takes used up is refused. With 1 of 3 used and
// items short the box appears; with 3 of 3 used the refusal does.
void ShopXianbaoCell::onLingqu(engine::CCObject*) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    if (isClickValid()) return;
    if (m_pData == nullptr) return;
    // This is the answer from the last updateCell(); the player's holdings are not counted again
    // at the tap.
    if (m_bCanTake) {
        // The rule's index comes from the server: only decimal digits go out.
        screenkit::Command("TakeTreasureAwards").id(m_pData->index).send();
        return;
    }
    if (treasureNumber(m_pData->takenCount) < treasureNumber(m_pData->totalTakeCount)) {
        MessageBoxManager* boxes = MessageBoxManager::getInstance();
        boxes->show(LangMgr::getInstance()->getText(325).c_str(), 1, &shortItemsAnswer(), true, false);
        boxes->setMsgLabel("ft_xitong_201.png", "ft_normal_128.png", "ft_normal_127.png");
        return;
    }
    screenkit::refuse(427);
}

// Passes the answer on to the shared object, so an OK that arrives at a row has the same effect as
// one that arrives there directly.
void ShopXianbaoCell::msgBoxCallBackOK(engine::CCObject* sender) {
    shortItemsAnswer().msgBoxCallBackOK(sender);
}
