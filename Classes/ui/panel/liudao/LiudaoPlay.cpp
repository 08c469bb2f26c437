/*
 * Shows the current layer of the level run and turns its buttons into requests. Each entry reads
 * LiudaoManager afresh: the difficulty rows fill the cells, then the totals, revives, buffs and
 * next button follow from the same manager. An attack stores the chosen difficulty and posts it;
 * when the refresh notice arrives, the stored index tells which cell to update. The layer rules
 * decide both how the next button looks and whether its press is sent on.
 */
#include "Classes/ui/panel/liudao/LiudaoPlay.h"

#include <cstring>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/NumberParse.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCControlButton.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

// Expands to two arguments, the name in the scene file and a place text joined from adjacent
// literals, so `field` must be a string literal. PLAY_MEMBER("btnNode", "m_btnNode") gives
// "btnNode" and "Classes/ui/panel/liudao/LiudaoPlay m_btnNode".
#define PLAY_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiudaoPlay " field

namespace {

const char* const kEnemyFolder = "image/element/character/renwu/";
const char* const kRefresh = "UI_LIUDAO_REFRESH";
// The sixth group's last layer is an ordinary layer.
constexpr int kNoBossGroup = 6;

engine::CCNotificationCenter* playNotices() { return engine::CCNotificationCenter::sharedNotificationCenter(); }

engine::CCSpriteFrame* frameNamed(const std::string& name) {
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}


// Null for a missing menu, one without children, or one whose first child is no menu item, so the
// result must be tested.
engine::CCMenuItem* firstItemOf(engine::CCMenu* menu) {
    engine::CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    if (items == nullptr || items->count() == 0) return nullptr;
    return dynamic_cast<engine::CCMenuItem*>(items->objectAtIndex(0));
}

// Keeps the index inside 0 to 2; anything else reads as 0 stars, which the layer rules take as not
// beaten.
int historyStars(int difficulty) {
    const LiudaoManager* run = LiudaoManager::getInstance();
    return difficulty >= 0 && difficulty < 3 ? run->historystars[difficulty] : 0;
}

}  // namespace

LiudaoPlay* LiudaoPlay::create() { return panelCreate<LiudaoPlay>(); }

// The observer is dropped here too, so a page destroyed without onExit leaves no pointer to itself
// in the notification center.
LiudaoPlay::~LiudaoPlay() {
    playNotices()->removeAllObservers(this);
    toolkit::releaseMembers({m_levels, m_infoNode, m_btnNode, m_reviveNode, m_plusNode, m_rankPosNode});
}

// The new array is retained before the old one is released, so an array that only the old one kept
// alive survives the swap. Null just clears the member.
void LiudaoPlay::setLevels(engine::CCArray* levels) {
    if (levels == m_levels) return;
    if (levels != nullptr) levels->retain();
    if (m_levels != nullptr) m_levels->release();
    m_levels = levels;
}

bool LiudaoPlay::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, PLAY_MEMBER("btnNode", "m_btnNode"), node, m_btnNode) ||
           toolkit::bindMember(name, PLAY_MEMBER("infoNode", "m_infoNode"), node, m_infoNode) ||
           toolkit::bindMember(name, PLAY_MEMBER("plusNode", "m_plusNode"), node, m_plusNode) ||
           toolkit::bindMember(name, PLAY_MEMBER("reviveNode", "m_reviveNode"), node, m_reviveNode) ||
           toolkit::bindMember(name, PLAY_MEMBER("rankPosNode", "m_rankPosNode"), node, m_rankPosNode);
}

// The strings are callback names from the scene file and must match it exactly; an unknown name
// yields null.
engine::SEL_MenuHandler LiudaoPlay::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onAtk") == 0) return menu_selector(LiudaoPlay::onAtk);
    if (std::strcmp(name, "onIcon") == 0) return menu_selector(LiudaoPlay::onIcon);
    return nullptr;
}

// onNext takes a sender and an event, the control signature, so it is resolved here and not with
// the menu callbacks.
engine::extension::SEL_CCControlHandler LiudaoPlay::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onNext") == 0) return cccontrol_selector(LiudaoPlay::onNext);
    return nullptr;
}

// ---- Layer rules ----

Liudao* LiudaoPlay::currentRow() const {
    // levelid picks the row, while levelIndex, used by the boss rule, is the layer's place in its
    // group. The result can be null, so callers must rule that out before using it.
    LiudaoManager* run = LiudaoManager::getInstance();
    return run->getLevel(run->levelid);
}

// A boss layer is layer 40 of a group whose id less 100 is not 6. Group "103" gives 3, so its
// layer 40 counts; group "106" gives 6, so its layer 40 does not. The subtraction saturates, so a
// very low id cannot overflow.
bool LiudaoPlay::isBossLayer() const {
    const Liudao* row = currentRow();
    if (row == nullptr) return false;
    return LiudaoManager::getInstance()->levelIndex == kLayersPerGroup &&
           engine::saturatingSub(engine::c_atoi(row->groupID.c_str()), 100) != kNoBossGroup;
}

// The row needs no null test of its own here, because isBossLayer has already answered false when
// there is none.
bool LiudaoPlay::isLastFloorEnd() const {
    if (!isBossLayer()) return false;
    return currentRow()->groupID == LiudaoManager::getInstance()->getMaxGroupId();
}

// Stars on one difficulty are enough. The end of the last group answers false whatever the stars,
// which keeps the next button grey there, and it is why onNext tests the boss rules before this
// one.
bool LiudaoPlay::hasBeatenLayer() const {
    if (currentRow() == nullptr || isLastFloorEnd()) return false;
    for (int d = 0; d < 3; ++d) {
        if (historyStars(d) != 0) return true;
    }
    return false;
}

// ---- Entering and leaving ----

void LiudaoPlay::onEnter() {
    LiudaoAutoNode::onEnter();
    // Added on entry and removed in onExit, so a page that is kept but not showing gets no
    // refresh, and a second showing does not register it twice.
    playNotices()->addObserver(this, callfuncO_selector(LiudaoPlay::onAttackResult), kRefresh, nullptr);
    fillLevels();
    showInfo();
    showRevive();
    liudao::showPlus(m_plusNode, "m_plusNode");
    refreshNextButton();
    placeRankNode();
}

void LiudaoPlay::onExit() {
    playNotices()->removeAllObservers(this);
    LiudaoAutoNode::onExit();
}

// Puts row 0 into the cell tagged 0, and so on up to 2. With fewer rows the remaining cells stay
// as they were; rows past the third are ignored.
void LiudaoPlay::fillLevels() {
    LiudaoManager* run = LiudaoManager::getInstance();
    if (currentRow() == nullptr) CCLog("liudao: no level row %d for the play page", run->levelid);
    // Kept in the member and not in a local, because onIcon looks the row up again when an award
    // icon is pressed.
    setLevels(run->getLevelsFrom(run->levelid));
    const unsigned int count = m_levels != nullptr ? m_levels->count() : 0;
    for (unsigned int d = 0; d < count && d < 3; ++d) {
        CCNode* cell = screenkit::childByTag<CCNode>(m_btnNode, static_cast<int>(d), "m_btnNode");
        auto* row = dynamic_cast<Liudao*>(m_levels->objectAtIndex(d));
        if (cell != nullptr && row != nullptr) fillLevelCell(cell, static_cast<int>(d), row);
    }
}

// Fills one difficulty from its row and from the manager's per-difficulty records. The cell shows
// either its attack button or its stars, depending on whether stars are on record.
void LiudaoPlay::fillLevelCell(CCNode* cell, int difficulty, Liudao* row) {
    CCNode* enemyBox = screenkit::childByTag<CCNode>(cell, kEnemyBox, "m_btnNode cell");
    liudao::showFrame(screenkit::childByTag<engine::CCSprite>(enemyBox, 1, "m_btnNode cell enemy"),
              GameHelper::getCharacterImage(3, PersonManager::getInstance()->getNpcCode(row->stance1), kEnemyFolder));

    CCNode* heads = screenkit::childByTag<CCNode>(cell, kHeadCountBox, "m_btnNode cell");
    // Child 0 counts the player's own lineup, 0 without a player or a lineup; child 1 shows the
    // row's text without parsing it.
    Person* person = PersonManager::getInstance()->getPerson();
    engine::CCArray* lineup = person != nullptr ? person->getLineup(false, 0) : nullptr;
    liudao::showNumber(screenkit::childByTag<CCLabelTTF>(heads, 0, "m_btnNode cell heads"),
                       lineup != nullptr ? static_cast<int>(lineup->count()) : 0);
    if (CCLabelTTF* enemies = screenkit::childByTag<CCLabelTTF>(heads, 1, "m_btnNode cell heads")) {
        enemies->setString(row->npcCount.c_str());
    }

    CCNode* awardBox = screenkit::childByTag<CCNode>(cell, kAwardBox, "m_btnNode cell");
    // The box is switched both ways, because the same cell is filled again on a later showing,
    // when the award may have been taken or the layer changed.
    const bool awardOpen = !LiudaoManager::getInstance()->firstwinawardtaken[difficulty];
    if (awardBox != nullptr) {
        awardBox->setVisible(awardOpen);
        if (awardOpen) showFirstWinAward(awardBox, row->awardStr);
    }

    const int stars = historyStars(difficulty);
    CCNode* attackBox = screenkit::childByTag<CCNode>(cell, kAttackBox, "m_btnNode cell");
    CCNode* starBox = screenkit::childByTag<CCNode>(cell, kStarBox, "m_btnNode cell");
    if (attackBox != nullptr) attackBox->setVisible(stars == 0);
    if (starBox != nullptr) starBox->setVisible(stars != 0);
    // The recorded figure is divided by difficulty + 1: a record of 6 in cell 2 gives 6 / 3 = 2
    // lit stars. The button set-up below is skipped, since the attack box is hidden.
    if (stars != 0) {
        setStars(starBox, stars / (difficulty + 1));
        return;
    }
    auto* menu = screenkit::childByTag<engine::CCMenu>(attackBox, 0, "m_btnNode cell attack");
    if (menu == nullptr) return;
    menu->setTouchPriority(liudao::kButtonPriority);
    // onAtk reads the difficulty back from this tag; without it a press could not tell which cell
    // it came from.
    if (engine::CCMenuItem* item = firstItemOf(menu)) item->setTag(difficulty);
}

// Children 0 and 1 take the award's frame and image, child 2 is the menu over them. An award text
// that yields no view leaves the sprites unchanged.
void LiudaoPlay::showFirstWinAward(CCNode* box, const std::string& award) {
    AwardV* view = GameHelper::createAwardV(award);
    if (view == nullptr) {
        CCLog("liudao: the first-win award \"%s\" shows nothing", award.c_str());
        return;
    }
    liudao::showFrame(screenkit::childByTag<engine::CCSprite>(box, 0, "m_btnNode cell award"), view->frame);
    liudao::showFrame(screenkit::childByTag<engine::CCSprite>(box, 1, "m_btnNode cell award"), view->image);
    if (auto* menu = screenkit::childByTag<engine::CCMenu>(box, 2, "m_btnNode cell award")) {
        menu->setTouchPriority(liudao::kButtonPriority);
    }
    // createAwardV leaves its caller a reference to give up, so every path that got a view must
    // release it.
    view->release();
}

void LiudaoPlay::setStars(CCNode* starBox, int stars) {
    if (stars < 0 || stars > 3) {
        CCLog("liudao: %d stars shown as %d", stars, stars < 0 ? 0 : 3);
        stars = stars < 0 ? 0 : 3;
    }
    // All three children are set on each call, so stars lit earlier go out again: 2 lights
    // children 0 and 1 and leaves child 2 unlit.
    for (int i = 0; i < 3; ++i) {
        liudao::showFrame(screenkit::childByTag<engine::CCSprite>(starBox, i, "star box"), i < stars ? "bg_081.png" : "bg_082.png");
    }
}

void LiudaoPlay::showInfo() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    // The position in the array is the label's tag, so a reordering here moves figures to other
    // labels.
    const int values[3] = {run->levelIndex, run->allstars, run->remainingstars};
    for (int tag = 0; tag < 3; ++tag) {
        liudao::showNumber(screenkit::childByTag<CCLabelTTF>(m_infoNode, tag, "m_infoNode"), values[tag]);
    }
}

void LiudaoPlay::showRevive() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    // Position equals tag here as well: the revives at 0, the two countdowns at 1 and 2.
    const int values[3] = {run->revivetime, run->levelsLeftInThree, run->levelsLeftInFive};
    for (int tag = 0; tag < 3; ++tag) {
        liudao::showNumber(screenkit::childByTag<CCLabelTTF>(m_reviveNode, tag, "m_reviveNode"), values[tag]);
    }
}

// Rebuilds the caption and swaps the button's pictures by the layer rules. The button is drawn as
// disabled but not switched off, so a press still reaches onNext, which tells the player why the
// run cannot go on.
void LiudaoPlay::refreshNextButton() {
    CCNode* holder = screenkit::childByTag<CCNode>(this, kNextHolder, "LiudaoPlay");
    auto* button = screenkit::childByTag<engine::extension::CCControlButton>(holder, 0, "LiudaoPlay next");
    if (holder == nullptr) return;
    if (button != nullptr) button->setTouchPriority(liudao::kButtonPriority);
    const bool boss = isBossLayer();
    const int captionTag = boss ? 1 : 2;
    // Both captions go: a refresh on the same kind of layer must not stack a second one.
    holder->removeChildByTag(1, true);
    holder->removeChildByTag(2, true);
    engine::CCSprite* caption = engine::CCSprite::createWithSpriteFrameName(boss ? "ft_normal_068.png" : "ft_normal_135.png");
    const bool beaten = hasBeatenLayer();
    if (caption != nullptr) {
        // Caption and button share the holder as parent, so the position can be taken over without
        // conversion.
        if (button != nullptr) caption->setPosition(button->getPosition());
        if (!beaten) greySprite(caption);
        holder->addChild(caption, 1, captionTag);
    }
    if (button == nullptr) return;
    engine::CCSpriteFrame* normal = frameNamed(beaten ? "bt_normal_020.png" : "bt_disable_020.png");
    engine::CCSpriteFrame* pressed = frameNamed(beaten ? "bt_down_020.png" : "bt_disable_020.png");
    // A frame missing from the cache is skipped, and the button keeps its earlier picture for that
    // state.
    if (normal != nullptr) button->setBackgroundSpriteFrameForState(normal, engine::extension::CCControlStateNormal);
    if (pressed != nullptr) {
        button->setBackgroundSpriteFrameForState(pressed, engine::extension::CCControlStateHighlighted);
    }
}

// The marker's position lies in the space of the child tagged kRankSpace, so that node converts it
// to world coordinates before the screen moves its rank button. The page must be a direct child of
// the LiudaoLayer, or nothing moves.
void LiudaoPlay::placeRankNode() {
    auto* screen = dynamic_cast<LiudaoLayer*>(getParent());
    CCNode* space = getChildByTag(kRankSpace);
    if (screen == nullptr || space == nullptr || m_rankPosNode == nullptr) return;
    screen->placeRankNode(space->convertToWorldSpace(m_rankPosNode->getPosition()));
}

// ---- Buttons ----

void LiudaoPlay::onAtk(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    // Stored before the post, so the refresh that follows finds the cell to update. The notice
    // counts from 1: cell 2 posts 3.
    m_selectedIndex = item->getTag();
    playNotices()->postNotification("UI_LIUDAO_ATK", engine::CCInteger::create(m_selectedIndex + 1));
}

void LiudaoPlay::onIcon(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    CCNode* cell = item;
    // Item to menu, menu to award box, box to cell: three steps reach the cell, whose tag is the
    // difficulty. Other nesting in the scene file would need another count.
    for (int up = 0; up < 3 && cell != nullptr; ++up) cell = cell->getParent();
    if (cell == nullptr || m_levels == nullptr) return;
    const int index = cell->getTag();
    if (index < 0 || static_cast<unsigned int>(index) >= m_levels->count()) {
        CCLog("liudao: no level row for difficulty %d", index);
        return;
    }
    auto* row = dynamic_cast<Liudao*>(m_levels->objectAtIndex(static_cast<unsigned int>(index)));
    AwardV* view = row != nullptr ? GameHelper::createAwardV(row->awardStr) : nullptr;
    if (view == nullptr) return;
    GameHelper::showTemplateInfo(view->type, view->id, 2);
    view->release();
}

// A boss layer is judged by its third difficulty alone, an ordinary layer by any of the three. The
// end of the last group is tested first, because stars cannot open a next layer there.
void LiudaoPlay::onNext(CCObject*, int) {
    if (isBossLayer()) {
        if (isLastFloorEnd()) {
            screenkit::refuse(375);
            return;
        }
        if (historyStars(2) == 0) {
            MessageBoxManager::getInstance()->toast("击败三星BOSS后，才能进入下一重");
            return;
        }
    } else if (!hasBeatenLayer()) {
        MessageBoxManager::getInstance()->toast("尚未击败本层任意难度的怪物");
        return;
    }
    screenkit::Command("NextLiudaoLevel").send();
}

// m_selectedIndex is -1 until the first attack from this page, so a refresh before that skips the
// cells and updates only the figures, the buffs and the next button.
void LiudaoPlay::onAttackResult(CCObject*) {
    LiudaoManager* run = LiudaoManager::getInstance();
    if (m_selectedIndex >= 0 && m_selectedIndex < 3) {
        CCNode* cell = screenkit::childByTag<CCNode>(m_btnNode, m_selectedIndex, "m_btnNode");
        CCNode* starBox = screenkit::childByTag<CCNode>(cell, kStarBox, "m_btnNode cell");
        // A first win turns the cell from attack button to stars in place, without filling it
        // again from its row.
        if (run->isfirstwin && cell != nullptr) {
            if (CCNode* award = cell->getChildByTag(kAwardBox)) award->setVisible(false);
            if (CCNode* attack = cell->getChildByTag(kAttackBox)) attack->setVisible(false);
            if (starBox != nullptr) starBox->setVisible(true);
        }
        const int stars = run->stars;
        if (stars > 0) setStars(starBox, stars);
        // Has to be stored before refreshNextButton runs, since hasBeatenLayer reads this record;
        // otherwise the button would stay grey after the layer's first win.
        run->historystars[m_selectedIndex] = stars;
    }
    showInfo();
    showRevive();
    liudao::showPlus(m_plusNode, "m_plusNode");
    refreshNextButton();
}
