/*
 * Shows the companion collection event: a countdown and a list of award rows, each with its
 * condition, progress, award and button. A status notification makes the page sort the player's
 * own row array in place and reload the table, and updateCell then fills a row from its record.
 * The row keeps a counted reference to that record and to the award view made from it, and the
 * button handlers work from these two and the claimable flag. The page and its rows read the
 * player afresh through EventPage::player and cope with there being none.
 */
#include "Classes/ui/panel/activitys/CollectHeroPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

constexpr int kCollectionCellKind = 43;
constexpr int kConditionDigitFont = 1;
constexpr float kConditionFontSize = 24;

const engine::ccColor3B kOutline = {33, 33, 33};
constexpr float kOutlineSize = 2;

// Counts and types arrive as text and must be compared as numbers: as strings, "10" would sort
// before "9".
int collectionNumber(const std::string& text) { return engine::c_atoi(text.c_str()); }

// 2 claimable, 1 in progress, 0 taken.
int sortKey(engine::CCObject* object) {
    // A taken row ranks last even when its count was reached, and so does an object of another
    // class. Untaken, 3 of 5 gives 1 and 5 of 5 gives 2.
    auto* row = dynamic_cast<CollectHeroAward*>(object);
    if (row == nullptr || row->taken) return 0;
    return collectionNumber(row->progress) < collectionNumber(row->requirement) ? 1 : 2;
}

// An award view that names a template the tables know: the view of an unknown one has neither
// a name nor a picture.
bool knownAward(const AwardV* view) {
    return view != nullptr && !(view->name.empty() && view->image.empty());
}

}  // namespace

// ---- the page ----

CollectHeroPanel* CollectHeroPanel::create() { return panelCreate<CollectHeroPanel>(); }

CollectHeroPanel::CollectHeroPanel() : EventPage(15, touchprio::kPanelHigh) {}

CollectHeroPanel::~CollectHeroPanel() {
    CCLog("CollectHeroPanel进入西沟");
    // Every member bound in onAssignCCBMemberVariable belongs in this list; the table layer comes
    // from addList and is not bound there.
    toolkit::releaseMembers({m_timeLabel});
}

bool CollectHeroPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                 engine::CCNode* node) {
    // The base class gets the name first, and only names it does not take are tried here.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return toolkit::bindMember(name, "timeLabel", "timeLabel", node, m_timeLabel);
}

void CollectHeroPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // The cell kind given here is the one onStatus reloads with, so the two must stay equal.
    m_pTableLayer = addList({-320, -375, 640, 506, 124, kCollectionCellKind});
}

void CollectHeroPanel::queryOnTopUp() { screenkit::Command("GetCollectionAchievementStatus").send(true); }

void CollectHeroPanel::addObservers() {
    observe("UICollectionAchievementStatus", callfuncO_selector(CollectHeroPanel::onStatus));
}

void CollectHeroPanel::onStatus(engine::CCObject*) {
    Person* person = EventPage::player();
    if (person == nullptr) return;
    // The remaining time is written back to the player as it runs down. The callback looks the
    // player up each time and captures no pointer, so it does not depend on this Person object
    // still existing.
    showCountdown(m_timeLabel, person->collectionRemainingSeconds, [](int64_t left) {
        if (Person* owner = EventPage::player()) owner->collectionRemainingSeconds = left;
    });
    engine::CCArray* rows = person->collectionStatusList;
    // The countdown is already running at this point, so it shows even when there are no rows to
    // list.
    if (rows == nullptr || m_pTableLayer == nullptr) return;
    sortRows(rows);
    m_pTableLayer->reloadTable(rows, kCollectionCellKind, true);
}

void CollectHeroPanel::sortRows(engine::CCArray* rows) {
    if (rows == nullptr || rows->count() < 2) return;
    std::vector<engine::CCObject*> items;
    items.reserve(rows->count());
    for (unsigned i = 0; i < rows->count(); ++i) {
        engine::CCObject* row = rows->objectAtIndex(i);
        // Replacing an array slot releases the object that was in it. When two rows swap, the
        // first write would drop the only reference to a row still waiting to be written, so each
        // is held until all are placed.
        row->retain();
        items.push_back(row);
    }
    // The stable sort keeps rows of equal rank in the order they came: ranks 1, 2, 0, 2 put the
    // rows at 1, 3, 0, 2 in that order.
    std::stable_sort(items.begin(), items.end(),
                     [](engine::CCObject* a, engine::CCObject* b) { return sortKey(a) > sortKey(b); });
    for (unsigned i = 0; i < items.size(); ++i) rows->replaceObjectAtIndex(i, items[i]);
    for (engine::CCObject* row : items) row->release();
}

// ---- the row ----

CollectHeroAwardCell* CollectHeroAwardCell::create() { return panelCreate<CollectHeroAwardCell>(); }

CollectHeroAwardCell::~CollectHeroAwardCell() {
    CCLog("CollectHeroAwardCell进入析构");
    // The list matches the names bound below one for one, so a new bound member needs an entry in
    // both. The award view and the record are counted separately.
    toolkit::releaseMembers({m_item, m_1, m_itemBg, m_desNode, m_progress, m_its, m_s1, m_s2, m_numLabel,
                             m_fragmentSprite, m_NumLableBack});
    if (m_pAwardV != nullptr) m_pAwardV->release();
    if (m_pData != nullptr) m_pData->release();
}

bool CollectHeroAwardCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first binding that accepts the name, and a name none of them accepts
    // returns false.
    return bindMember(name, "item", "item", node, m_item) || bindMember(name, "m1", "m1", node, m_1) ||
           bindMember(name, "itemBg", "itemBg", node, m_itemBg) ||
           bindMember(name, "desNode", "desNode", node, m_desNode) ||
           bindMember(name, "progress", "progress", node, m_progress) ||
           bindMember(name, "its", "its", node, m_its) || bindMember(name, "s1", "s1", node, m_s1) ||
           bindMember(name, "s2", "s2", node, m_s2) ||
           bindMember(name, "numLabel", "numLabel", node, m_numLabel) ||
           bindMember(name, "fragmentSprite", "fragmentSprite", node, m_fragmentSprite) ||
           bindMember(name, "m_NumLableBack", "m_NumLableBack", node, m_NumLableBack);
}

engine::SEL_MenuHandler CollectHeroAwardCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // These strings must match the selector names written in the scene file.
    if (std::strcmp(name, "info") == 0) return menu_selector(CollectHeroAwardCell::onInfo);
    if (std::strcmp(name, "lingqu") == 0) return menu_selector(CollectHeroAwardCell::onLingqu);
    return nullptr;
}

void CollectHeroAwardCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // Hides what belongs only to taken rows and to soul awards until updateCell decides.
    if (m_s2 != nullptr) m_s2->setVisible(false);
    if (m_fragmentSprite != nullptr) m_fragmentSprite->setVisible(false);
}

void CollectHeroAwardCell::updateCell(engine::CCObject* record) {
    auto* row = dynamic_cast<CollectHeroAward*>(record);
    // The new record is retained before the old one is released, because both can be the same
    // object and this row may hold its last reference.
    if (row != nullptr) row->retain();
    if (m_pData != nullptr) m_pData->release();
    m_pData = row;
    m_bCanTake = false;
    if (m_pAwardV != nullptr) m_pAwardV->release();
    m_pAwardV = nullptr;
    // With no usable record the row holds neither data nor award, so both button handlers return
    // without acting.
    if (row == nullptr) return;

    AwardV* view = GameHelper::createAwardV(row->awardString);
    if (view != nullptr && !knownAward(view)) {
        CCLog("CollectHeroAwardCell: row %s names no known award", row->id.c_str());
        view->release();
        view = nullptr;
    }
    // The reference from createAwardV is kept without another retain; the row releases it on the
    // next update or in its destructor.
    m_pAwardV = view;
    buildCondition(row->description);

    int progress = collectionNumber(row->progress);
    const int requirement = collectionNumber(row->requirement);
    const bool reached = progress >= requirement;
    // The shown count is capped, so 7 of 5 reads "5 / 5". The comparison is made before the cap.
    if (reached) progress = requirement;
    m_bCanTake = reached && !row->taken;
    if (m_progress != nullptr) {
        m_progress->setString((std::to_string(progress) + " / " + std::to_string(requirement)).c_str());
        // A reused row shows this row's colour whatever the last one showed.
        // A taken row is coloured only when its count was reached.
        m_progress->setColor(reached      ? eventlook::kEnough
                             : row->taken ? eventlook::kCaptionOn
                                          : eventlook::kShort);
        m_progress->enableStroke(kOutline, kOutlineSize, true);
    }
    // A taken row shows m_s2, and an untaken one shows m_1 and the m_s1 caption instead.
    if (m_s2 != nullptr) m_s2->setVisible(row->taken);
    if (m_1 != nullptr) m_1->setVisible(!row->taken);
    if (m_s1 != nullptr) {
        m_s1->setVisible(!row->taken);
        LangMgr* texts = LangMgr::getInstance();
        // An unclaimable row's caption splits at type 3, the same border onLingqu uses to pick
        // where the button leads, so the two must change together.
        const std::string caption = m_bCanTake                                  ? texts->getText(520)
                                    : collectionNumber(row->collectionType) > 3 ? texts->getText(292)
                                                                                : texts->getText(248);
        m_s1->setString(caption.c_str());
    }
    showAward();
}

void CollectHeroAwardCell::buildCondition(const std::string& description) {
    if (m_desNode == nullptr) return;
    m_desNode->removeAllChildrenWithCleanup(true);
    float x = 0;
    float labelY = 0;
    bool first = true;
    size_t start = 0;
    // A description such as "Collect|10|heroes" gives a label, a number node and a label, placed
    // left to right. The start moves past the end after the last part, which ends the loop, and
    // empty parts from a doubled or trailing bar are skipped.
    while (start <= description.size()) {
        size_t end = description.find('|', start);
        if (end == std::string::npos) end = description.size();
        const std::string part = description.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // One digit anywhere sends the whole part to the number node, so words and numbers have to
        // be separated by a bar.
        const bool digits = part.find_first_of("0123456789") != std::string::npos;
        engine::CCNode* node = digits ? GameHelper::createNumberNode(part, kConditionDigitFont, 0, false, 0)
                                      : static_cast<engine::CCNode*>(engine::CCLabelTTF::create(
                                            part.c_str(), "Helvetica", kConditionFontSize));
        if (node == nullptr) continue;
        if (!digits) static_cast<engine::CCLabelTTF*>(node)->setColor(eventlook::kCaptionOn);
        m_desNode->addChild(node);
        const float width = node->getContentSize().width;
        // Half the height of the first node made sets the line on which all labels are centred, so
        // later nodes of other heights do not shift it.
        if (first) {
            labelY = std::trunc(node->getContentSize().height / 2);
            first = false;
        }
        // A number node is placed by its left edge and a label by its centre. A label 48.6 wide at
        // x 0 is centred at 24.3, and the next part starts at 48, cut to a whole unit.
        node->setPosition(digits ? engine::CCPoint(x, 0) : engine::CCPoint(x + width / 2, labelY));
        x = std::trunc(x + width);
    }
}

std::string CollectHeroAwardCell::ownedCount() const {
    Person* person = EventPage::player();
    if (person == nullptr || m_pAwardV == nullptr) return "0";
    const std::string& id = m_pAwardV->id;
    // An owned item with this template wins. The four ids below are balances kept in fields of
    // their own, so they are looked up only when no item matches.
    if (sClient::Item* item = person->findItemByTemplateId(id)) return item->count;
    if (id == "40001") return person->coin;
    if (id == "40002") return person->dollar;
    if (id == "40003") return person->merit;
    if (id == "40004") return ArenaManager::getInstance()->arenapoints;
    return "0";
}

void CollectHeroAwardCell::showAward() {
    const bool shown = m_pAwardV != nullptr;
    // Without a known award the row keeps its progress, caption and button, and shows no award.
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_item), static_cast<engine::CCNode*>(m_itemBg),
                                 static_cast<engine::CCNode*>(m_its)}) {
        // Visibility is set both ways on each update, because a reused row may have hidden these
        // nodes for its last record.
        if (node != nullptr) node->setVisible(shown);
    }
    if (m_fragmentSprite != nullptr) m_fragmentSprite->setVisible(shown && m_pAwardV->isSoul);
    const std::string owned = shown ? ownedCount() : "0";
    // An owned count of none hides both the number and its backing.
    const bool ownedShown = shown && !owned.empty() && owned != "0";
    if (m_numLabel != nullptr) m_numLabel->setVisible(ownedShown);
    if (m_NumLableBack != nullptr) m_NumLableBack->setVisible(ownedShown);
    if (!shown) return;
    if (m_its != nullptr) m_its->setString((m_pAwardV->name + "X" + m_pAwardV->count).c_str());
    screenkit::setNormalFrameFirstOf(m_itemBg, {GameHelper::getQualityBgFromString(m_pAwardV->quality)});
    screenkit::setFrameFirstOf(m_item, {m_pAwardV->image});
    if (ownedShown && m_numLabel != nullptr) {
        m_numLabel->setString(GameHelper::formatBigNumber(owned, 0).c_str());
        if (m_NumLableBack != nullptr) {
            // The backing is sized after the text is set, since the label's width follows its
            // text: a label 60 wide gets a backing of 73 by 21.
            m_NumLableBack->setPreferredSize(engine::CCSize(m_numLabel->getContentSize().width + 13, 21));
        }
    }
}

void CollectHeroAwardCell::onInfo(engine::CCObject*) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    // Going by the code, a true result drops the press, whatever the name suggests. onLingqu uses
    // the same test.
    if (isClickValid()) return;
    if (m_pAwardV == nullptr) return;
    GameHelper::showTemplateInfo(m_pAwardV->type, m_pAwardV->id, 2);
}

void CollectHeroAwardCell::onLingqu(engine::CCObject*) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    if (isClickValid()) return;
    if (m_pData == nullptr) return;
    // Claiming sends the record's index and changes nothing locally; the row looks the same until
    // updateCell runs again.
    if (m_bCanTake) {
        screenkit::Command("TakeCollectionAward").num(m_pData->index).send();
        return;
    }
    // For a row that cannot be claimed, the button leads to where the condition can be met: types
    // up to 3 open the market, 4 and 5 the top-up, and higher types only show a refusal text.
    const int type = collectionNumber(m_pData->collectionType);
    if (type <= 3) {
        // The market; the hub replaces its panel (and this row's list with it) during the post.
        engine::CCObject* self = this;
        screenkit::changePanel(PanelType_Macket, self);
    } else if (type <= 5) {
        EventPage::openTopUp(15);
    } else {
        screenkit::refuse(319);
    }
}
