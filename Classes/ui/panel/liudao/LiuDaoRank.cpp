/*
 * Shows a ranking list and, for a tapped row, a small pop-up about that player. The layer
 * registers for the rank notice and asks the server on entry; when the notice comes, updateRank
 * reads the rows from LiudaoManager and reloads the table. Each cell keeps its own reference to
 * the LiudaoArena row it shows, and LiudaoRankTip takes another, so the tip does not depend on the
 * cell. Layouts must be read before data is set, since the setters write straight into the bound
 * nodes.
 */
#include "Classes/ui/panel/liudao/LiuDaoRank.h"

#include <cstring>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "extensions/scrollview/CCTableView.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

// Expands to two arguments of bindMember: the layout name and a longer text made by joining
// adjacent literals. `field` must therefore be a string literal, not a variable.
#define RANK_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiuDaoRank " field

namespace {

constexpr size_t kStageTextBytes = 100;
// Notices are matched by their text, so this spelling must stay equal to the one that is posted.
const char* const kRankNotice = "uiUpdataLiudaoRank";

}  // namespace

namespace liudao {

// The bands are tested from the top down: rank 4 gives 500, rank 10 gives 400 and rank 11 gives
// 300. Zero and negative ranks match no band and give 300 as well.
int rankAward(int rank) {
    if (rank == 1) return 800;
    if (rank == 2) return 600;
    if (rank >= 3 && rank <= 5) return 500;
    if (rank >= 6 && rank <= 10) return 400;
    return 300;
}

std::string stageText(int levelId) {
    const Liudao* row = LiudaoManager::getInstance()->getLevel(levelId);
    if (row == nullptr) {
        CCLog("liudao: no level row %d for a ranked player's stage", levelId);
        return std::to_string(levelId);
    }
    // The letters "ds" stand for the two arguments in order, a number and a text, so they must
    // change together. The group number is the id less 100: a groupID of "103" is shown as 3. The
    // saturating subtraction keeps an extreme id from overflowing the int.
    return LangMgr::getInstance()->formatText(250, "ds", kStageTextBytes, engine::saturatingSub(engine::c_atoi(row->groupID.c_str()), 100),
                                              row->levelIndex.c_str());
}

}  // namespace liudao

// ---- LiudaoRankLayer ----

LiudaoRankLayer* LiudaoRankLayer::create() { return panelCreate<LiudaoRankLayer>(); }

LiudaoRankLayer* LiudaoRankLayer::open() {
    // No setup is needed before the pop-up is shown, because onEnter requests the rows itself.
    return screenkit::openPopup<LiudaoRankLayer>("LiudaoRankLayer", LiudaoRankLayerLoader::loader(),
                                                 [](LiudaoRankLayer&) {});
}

LiudaoRankLayer::~LiudaoRankLayer() {
    CCLog("LiudaoRankLayer进入析构");
    // The notification centre does not retain its observers, so no registration may outlive this
    // object, even if onExit did not run.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    toolkit::releaseMembers({m_rankLabel, m_listNode, m_commonInfo});
}

bool LiudaoRankLayer::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    // The title and the rows' plates are the level run's; opened from its screen the sheet is
    // loaded already, and a loaded sheet is skipped.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(LiudaoLayer::kSheet);
    return true;
}

bool LiudaoRankLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, RANK_MEMBER("rankLabel", "rankLabel"), node, m_rankLabel) ||
           toolkit::bindMember(name, RANK_MEMBER("listNode", "listNode"), node, m_listNode) ||
           toolkit::bindMember(name, RANK_MEMBER("commonInfo", "commonInfo"), node, m_commonInfo);
}

void LiudaoRankLayer::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    CCTableViewLayer* table = CCTableViewLayer::create();
    // Without a list node the new table gets no parent and getTable returns null, which its
    // callers test for.
    if (table != nullptr && m_listNode != nullptr) {
        // The view is 540 x 600 and a row 540 x 120, so five rows fit at once. The x offset of
        // -270 is half the width, which centres the list on its node.
        table->setTableInfo(engine::CCSize(540, 600), engine::CCPoint(-270, -305), engine::CCSize(540, 120), kCellKind);
        // No member points to the table; this tag is the only way getTable finds it again.
        m_listNode->addChild(table, 100, kListTag);
    }
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(610, 890);
    frame.titleFrame = "ft_liudao_009.png";
    frame.subTitle = nullptr;
    frame.buttonMode = 0;
    frame.close = {this, menu_selector(LiudaoRankLayer::close)};
    screenkit::applyFrame(m_commonInfo, frame);
}

CCTableViewLayer* LiudaoRankLayer::getTable() const {
    // The lookup is made afresh on each call, so it gives null rather than a stale pointer once
    // the table is gone.
    return m_listNode != nullptr ? dynamic_cast<CCTableViewLayer*>(m_listNode->getChildByTag(kListTag)) : nullptr;
}

void LiudaoRankLayer::onEnter() {
    TipLayer::onEnter();
    // Registration comes before the request, so the answer cannot arrive while nobody listens.
    // onExit removes it again, which keeps repeated entries from leaving several registrations.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(LiudaoRankLayer::updateRank), kRankNotice, nullptr);
    screenkit::Command("GetLiudaoRanks").send();
}

void LiudaoRankLayer::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    TipLayer::onExit();
}

// Lower numbers are asked first for a touch: with a priority of -200 the list gets -201. The list
// must exist by then, as a table added later would not receive this value.
void LiudaoRankLayer::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    if (m_commonInfo != nullptr) m_commonInfo->setPriority(priority, false);
    // In front of the pop-up itself, which takes every touch it sees.
    if (CCTableViewLayer* table = getTable()) table->setTouchPriority(priority - 1);
}

void LiudaoRankLayer::updateRank(CCObject*) {
    LiudaoManager* run = LiudaoManager::getInstance();
    auto* rows = dynamic_cast<engine::CCArray*>(run->getCurrentData());
    if (CCTableViewLayer* table = getTable()) {
        // Data that is not an array is replaced by an empty one, so rows from an earlier answer do
        // not stay on screen.
        table->reloadTable(rows != nullptr ? rows : engine::CCArray::create(), kCellKind, true);
    }
    if (m_rankLabel == nullptr) return;
    const int rank = run->yesterdayrank;
    // A rank of 0 is shown as text 38 instead of a number. The temporary strings live until the
    // end of this statement, so the c_str pointers must not be stored and used after it.
    m_rankLabel->setString(rank != 0 ? std::to_string(rank).c_str() : LangMgr::getInstance()->getText(38).c_str());
}

void LiudaoRankLayer::close(CCObject*) { removeFromParentAndCleanup(true); }

// ---- LiudaoRankCell ----

LiudaoRankCell* LiudaoRankCell::create() { return panelCreate<LiudaoRankCell>(); }

LiudaoRankCell::~LiudaoRankCell() {
    CCLog("LiudaoRankCell进入析构");
    // Gives back the references on the bound nodes and the one updateCell took on the record.
    toolkit::releaseMembers({m_rankNode, m_infoNode, m_record});
}

bool LiudaoRankCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, RANK_MEMBER("rankNode", "rankNode"), node, m_rankNode) ||
           toolkit::bindMember(name, RANK_MEMBER("infoNode", "infoNode"), node, m_infoNode);
}

engine::SEL_MenuHandler LiudaoRankCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onFollow") == 0) return menu_selector(LiudaoRankCell::onFollow);
    return nullptr;
}

// The menu sits two levels down, as child 0 of the child tagged kFollowHolder. A missing level or
// a node of another class gives null.
engine::CCMenu* LiudaoRankCell::getFollowMenu() {
    CCNode* holder = getChildByTag(kFollowHolder);
    return holder != nullptr ? dynamic_cast<engine::CCMenu*>(holder->getChildByTag(0)) : nullptr;
}

void LiudaoRankCell::onEnter() {
    TableCell::onEnter();
    // This waits for onEnter because the list can only be found once the cell has a parent.
    engine::CCMenu* menu = getFollowMenu();
    if (menu == nullptr) return;
    // The follow button sits at its list's priority.
    for (CCNode* up = getParent(); up != nullptr; up = up->getParent()) {
        // The nearest table above the cell wins, however many nodes lie between. Its priority is
        // copied, so a later change to the list reaches this menu only when the cell enters again.
        // With no table found, the menu keeps its own priority.
        if (auto* list = dynamic_cast<engine::extension::CCTableView*>(up)) {
            menu->setTouchPriority(list->getTouchPriority());
            break;
        }
    }
}

void LiudaoRankCell::updateCell(CCObject* record) {
    auto* row = dynamic_cast<LiudaoArena*>(record);
    // The new row is retained before the old one is released; if both are the same object, the
    // reverse order could free it in between. A record of another class becomes null and clears
    // the cell.
    if (row != nullptr) row->retain();
    if (m_record != nullptr) m_record->release();
    m_record = row;
    updateInfo();
    updateRankNode();
}

void LiudaoRankCell::updateInfo() {
    CCLabelTTF* labels[4];
    // The layout must tag the labels in this order: 0 name, 1 level, 2 stage, 3 award.
    for (int tag = 0; tag < 4; ++tag) labels[tag] = screenkit::childByTag<CCLabelTTF>(m_infoNode, tag, "infoNode");
    if (labels[0] != nullptr) labels[0]->setString(m_record != nullptr ? m_record->name.c_str() : "");
    // Digits replace the label's text; a reused cell keeps one set of them.
    screenkit::setDigits(labels[1], m_record != nullptr ? m_record->level : "", 1, false, -4);
    if (labels[2] != nullptr) {
        labels[2]->setString(m_record != nullptr ? liudao::stageText(m_record->levelId).c_str() : "");
    }
    if (labels[3] != nullptr) {
        const int rank = m_record != nullptr ? engine::c_atoi(m_record->rank.c_str()) : 0;
        labels[3]->setString(std::to_string(liudao::rankAward(rank)).c_str());
    }
}

void LiudaoRankCell::updateRankNode() {
    if (m_rankNode == nullptr) return;
    // Cells are reused, so the former plate and badge must go first or they would pile up.
    // Clearing before the record test also leaves a cell without a record empty.
    m_rankNode->removeAllChildrenWithCleanup(true);
    if (m_record == nullptr) return;
    const int rank = engine::c_atoi(m_record->rank.c_str());
    // Ranks 1 to 3 share one plate, but only rank 1 has a picture as its badge. Rank 2 gets the
    // same plate with the number 2, and rank 4 the other plate with the number 4.
    engine::CCSprite* plate = engine::CCSprite::createWithSpriteFrameName(rank >= 1 && rank <= 3 ? "bg_liudao_001.png" : "bg_098.png");
    CCNode* badge = rank == 1 ? static_cast<CCNode*>(engine::CCSprite::createWithSpriteFrameName("ft_019.png"))
                              : GameHelper::createNumberNode(std::to_string(rank), 5, 0, false, 0);
    if (plate != nullptr) {
        plate->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        // The plate is added before the badge so that the badge is drawn over it.
        m_rankNode->addChild(plate);
    }
    if (badge != nullptr) {
        badge->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        m_rankNode->addChild(badge);
    }
}

void LiudaoRankCell::onFollow(CCObject*) {
    if (isClickValid()) return;
    // A missing id stops here, so no request goes out without a player to name.
    if (m_record == nullptr || m_record->id.empty()) {
        CCLog("LiudaoRankCell: a row without a player id follows nobody");
        return;
    }
    CCLog("发送加好友数据");
    screenkit::Command("AddFriend").id(m_record->id).send();
}

void LiudaoRankCell::onCellTapped() {
    if (m_record == nullptr) return;
    LiudaoRankTip::open(m_record);
}

// ---- LiudaoRankTip ----

LiudaoRankTip* LiudaoRankTip::create() { return panelCreate<LiudaoRankTip>(); }

LiudaoRankTip* LiudaoRankTip::open(LiudaoArena* record) {
    // The lambda holds a bare pointer; the tip has its own reference only once setRecord has run.
    return screenkit::openPopup<LiudaoRankTip>("LiudaoRankTip", LiudaoRankTipLoader::loader(),
                                               [record](LiudaoRankTip& tip) { tip.setRecord(record); });
}

LiudaoRankTip::~LiudaoRankTip() { toolkit::releaseMembers({m_commonInfo, m_menu, m_record, m_nameLabel}); }

bool LiudaoRankTip::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    return true;
}

void LiudaoRankTip::setRecord(LiudaoArena* record) {
    if (record == nullptr) return;
    // Retaining first keeps the record alive when the same one is set twice.
    record->retain();
    if (m_record != nullptr) m_record->release();
    m_record = record;
    // The name is written only here, so the label must already be bound when the record is set;
    // binding it later would not fill it in.
    if (m_nameLabel != nullptr) GameHelper::setServerText(m_nameLabel, record->name);
}

bool LiudaoRankTip::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, RANK_MEMBER("commonInfo", "commonInfo"), node, m_commonInfo) ||
           toolkit::bindMember(name, RANK_MEMBER("menu", "menu"), node, m_menu) ||
           toolkit::bindMember(name, RANK_MEMBER("namelabel", "namelabel"), node, m_nameLabel);
}

engine::SEL_MenuHandler LiudaoRankTip::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onAsk") == 0) return menu_selector(LiudaoRankTip::onAsk);
    if (std::strcmp(name, "onInfo") == 0) return menu_selector(LiudaoRankTip::onInfo);
    if (std::strcmp(name, "onClose") == 0) return menu_selector(LiudaoRankTip::onClose);
    return nullptr;
}

void LiudaoRankTip::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(476, 534);
    frame.buttonMode = 0;
    frame.titleFrame = nullptr;
    frame.subTitle = nullptr;
    frame.captions[1] = "ft_normal_001.png";
    // The middle button and the frame's close button share one handler, so either dismisses the
    // tip.
    frame.middle = {this, menu_selector(LiudaoRankTip::onClose)};
    frame.close = {this, menu_selector(LiudaoRankTip::onClose)};
    screenkit::applyFrame(m_commonInfo, frame);
    if (m_commonInfo == nullptr) return;
    m_commonInfo->showDownBg(true);
    if (engine::CCMenuItemImage* close = m_commonInfo->getButton(3)) close->setScale(0.85f);
}

void LiudaoRankTip::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    if (m_commonInfo != nullptr) m_commonInfo->setPriority(priority, false);
    // In front of the pop-up itself, which takes every touch it sees.
    if (m_menu != nullptr) m_menu->setTouchPriority(priority - 1);
}

void LiudaoRankTip::onAsk(CCObject*) {
    // The hub opens the mail writer; the pop-up stays.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse", nullptr);
}

void LiudaoRankTip::onInfo(CCObject*) {
    // The tip can be open without a record, since setRecord ignores null, so both the record and
    // its id are tested before the request.
    if (m_record == nullptr || m_record->id.empty()) {
        CCLog("LiudaoRankTip: no player id to view");
        return;
    }
    screenkit::Command("ViewTeam").id(m_record->id).send();
}

// This may drop the last reference to the tip, whose destructor then releases the record.
void LiudaoRankTip::onClose(CCObject*) { removeFromParentAndCleanup(true); }
