/*
 * Runs the top-up screen, which switches between a goods view with an award box and a list of VIP
 * levels, under a shared line of VIP progress. init works out the next VIP level, onNodeLoaded
 * sets the starting look, and onEnter subscribes to the notifications, draws what is already known
 * and asks for the goods list. The notifications mostly end in refreshRecharge, which updates the
 * goods table, the VIP line and the award box in that order. m_nextVipLevel is shared state:
 * findNextVipData must run again after the player's level changes, or the progress line measures
 * against an old target.
 */
#include "Classes/ui/panel/Recharge/RechargeInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCNode;
using engine::CCObject;

namespace {

#define RECHARGE_INFO_MEMBER(text) text, "Classes/ui/panel/Recharge/RechargeInfo " text

const engine::CCSize kPopupSize(618, 910);
// Half a row to the left, which centres the list on the node's x of 0; the VIP list does the same
// with -320 for its width of 640.
const engine::CCPoint kGoodsListOrigin(-RechargeInfo::kCellWidth / 2, -436);
const engine::CCSize kVipView(640, 630);
const engine::CCPoint kVipListOrigin(-320, -410);
const engine::CCSize kVipCell(640, 216);
const engine::CCPoint kAwardBoxPosition(0, 140);
// Keeps the goods list above the award box, which is added to the same node at 0.
constexpr int kInfoListZ = 10000;
constexpr int kGoodsKind = 20;
constexpr int kVipKind = 21;
constexpr int kVipDigitFont = 1;
constexpr int kNeedText = 197;
constexpr size_t kNeedBytes = 100;
constexpr size_t kExpBytes = 200;

const char* const kGoodsTitle = "ft_chongzhi_004.png";
const char* const kVipTitle = "ft_chongzhi_005.png";
const char* const kToVipCaption = "ft_normal_022.png";
const char* const kToGoodsCaption = "ft_normal_023.png";

// Without a player this is false, so the screen then keeps the shorter goods list and the award
// box.
bool allAwardsTaken(Person* person) {
    return person != nullptr && person->hastakenfirsttopupaward && person->hastakensecondtopupaward &&
           person->gethastakendailytopupaward();
}

}  // namespace

RechargeInfo* RechargeInfo::create() {
    return panelCreate<RechargeInfo>();
}

RechargeInfo::~RechargeInfo() {
    toolkit::releaseMembers({m_vipCurLabel, m_vipNeedLabel, m_pMenu, m_rechargeNode, m_vipNode, m_baseNode, m_exp,
                             m_expBG, m_pCommonInfo, btnFlipLabel, vipExpLabel});
    if (m_vipList != nullptr) m_vipList->release();
    // Undoes the loading in init. The frames hold references to the texture, so dropping only its
    // cache entry would not free it. Both caches are shared, so whoever looks up these frames by
    // name afterwards has to load the sheet again.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kTexture);
}

bool RechargeInfo::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    m_vipList = engine::CCArray::create();
    // create returns an autoreleased array; this reference keeps it until the destructor.
    m_vipList->retain();
    findNextVipData();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    return true;
}

// Stores the level as text because findVipData is asked by text. With a highest level of 10, a
// player at 3 gets "4" and one at 10 stays at "10"; no player counts as level 0.
void RechargeInfo::findNextVipData() {
    PersonManager* persons = PersonManager::getInstance();
    Person* person = controllers::currentPerson();
    const int current = person != nullptr ? engine::c_atoi(person->vip.c_str()) : 0;
    const int highest = persons->getVipMaxLevel();
    const int level = current < highest ? current + 1 : highest;
    m_nextVipLevel = std::to_string(level);
}

// Looks the row up on each call instead of keeping a pointer. The result can be null, which
// updateVipInfo treats as nothing needed.
VIPData* RechargeInfo::getNextVipData() const {
    return PersonManager::getInstance()->findVipData(m_nextVipLevel);
}

void RechargeInfo::onEnter() {
    TipLayer::onEnter();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(RechargeInfo::onAwardTaken), "UIGetFirstTopUpAward", nullptr);
    centre->addObserver(this, callfuncO_selector(RechargeInfo::onAwardTaken), "UIGetSecondTopUpAward", nullptr);
    centre->addObserver(this, callfuncO_selector(RechargeInfo::onAwardTaken), "UIGetAwardDayFirst", nullptr);
    centre->addObserver(this, callfuncO_selector(RechargeInfo::onTopUp), "UITopUp", nullptr);
    centre->addObserver(this, callfuncO_selector(RechargeInfo::onRechargeData), "UIUpdateRechargeData", nullptr);
    // Comes after the observers and before the command: the screen shows the goods already held,
    // and the reply finds its observer in place.
    refreshRecharge(true);
    screenkit::Command("TopUpGoodList").send();
}

void RechargeInfo::onExit() {
    TipLayer::onExit();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // These names must match the ones added in onEnter; one left out would keep the centre calling
    // a screen that has gone.
    for (const char* name :
         {"UIGetFirstTopUpAward", "UIGetSecondTopUpAward", "UIGetAwardDayFirst", "UITopUp", "UIUpdateRechargeData"}) {
        centre->removeObserver(this, name);
    }
}

bool RechargeInfo::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    return true;
}

void RechargeInfo::registerWithTouchDispatcher() {
    // The last argument turns swallowing off: ccTouchBegan claims each touch, yet handlers with
    // higher numbers still receive it.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

// Lower numbers are served first, so the parts get smaller numbers than the layer: with -100 the
// lists and the award box take -103 and the screen's own menu -113.
void RechargeInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m_pCommonInfo != nullptr) m_pCommonInfo->setPriority(priority, false);
    if (m_rechargeTable != nullptr) {
        m_rechargeTable->setTouchPriority(priority - 3);
        // Done after the list has its new number, because the rows hold priorities of their own
        // that are counted from the list's.
        reloadGoods();
    }
    if (m_vipTable != nullptr) m_vipTable->setTouchPriority(priority - 3);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority - 13);
    if (RechargeAward* box = getAwardBox()) box->setMenuPriority(priority - 3);
}

bool RechargeInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Unlike the goods row, which accepts everything, this returns false for another target, and
    // also for a name that none of the calls below takes.
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, RECHARGE_INFO_MEMBER("vipCurLabel"), node, m_vipCurLabel) ||
           bindMember(name, RECHARGE_INFO_MEMBER("vipNeedLabel"), node, m_vipNeedLabel) ||
           bindMember(name, RECHARGE_INFO_MEMBER("menu"), node, m_pMenu) ||
           bindMember(name, RECHARGE_INFO_MEMBER("rechargeNode"), node, m_rechargeNode) ||
           bindMember(name, RECHARGE_INFO_MEMBER("vipNode"), node, m_vipNode) ||
           bindMember(name, RECHARGE_INFO_MEMBER("baseNode"), node, m_baseNode) ||
           bindMember(name, RECHARGE_INFO_MEMBER("exp"), node, m_exp) ||
           bindMember(name, RECHARGE_INFO_MEMBER("expBG"), node, m_expBG) ||
           bindMember(name, RECHARGE_INFO_MEMBER("m_pCommonInfo"), node, m_pCommonInfo) ||
           bindMember(name, RECHARGE_INFO_MEMBER("btnFlipLabel"), node, btnFlipLabel) ||
           bindMember(name, RECHARGE_INFO_MEMBER("vipExpLabel"), node, vipExpLabel);
}

engine::SEL_MenuHandler RechargeInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onNormal") == 0) return menu_selector(RechargeInfo::onNormal);
    if (std::strcmp(name, "onClose") == 0) return menu_selector(RechargeInfo::onClose);
    return nullptr;
}

engine::extension::SEL_CCControlHandler RechargeInfo::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void RechargeInfo::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pCommonInfo != nullptr) {
        m_pCommonInfo->setPopupSize(kPopupSize);
        m_pCommonInfo->setBtnMode(0);
        m_pCommonInfo->setBtnCallBack(3, this, menu_selector(RechargeInfo::onClose));
        m_pCommonInfo->setSubTitle("", false);
        m_pCommonInfo->setPanelName("RechargeInfo");
        m_pCommonInfo->setTitle(kGoodsTitle, true);
    }
    // updateExpBar draws this picture through a progress timer; left visible, it would show at
    // full length whatever the progress.
    if (m_exp != nullptr) m_exp->setVisible(false);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(touchprio::kFrameMenu);
    // Exactly one of the two views must be visible from the start, since onNormal flips both
    // rather than setting them.
    if (m_vipNode != nullptr) m_vipNode->setVisible(false);
    if (m_rechargeNode != nullptr) m_rechargeNode->setVisible(true);
    screenkit::setFrameFirstOf(btnFlipLabel, {kToVipCaption});
    if (m_vipCurLabel != nullptr) m_vipCurLabel->setString(" ");
}

// The goods list is three rows high while the award box needs its place and 4.3 rows once all
// awards are taken: a row height of 155 gives 465, then 666 after truncation. With `reload` false
// the list's contents stay as they are, and only the VIP line and the award box are brought up to
// date.
void RechargeInfo::refreshRecharge(bool reload) {
    m_cellWidth = kCellWidth;
    m_cellHeight = kCellHeight;
    float height = m_cellHeight * 3;
    Person* person = controllers::currentPerson();
    if (allAwardsTaken(person)) {
        height = std::trunc(m_cellHeight * 4.3f);
        // A table built while awards were still open has the lower height and must be resized
        // here; a new one gets the right height below.
        if (m_rechargeTable != nullptr) {
            m_rechargeTable->setTableInfo(engine::CCSize(m_cellWidth, height), kGoodsListOrigin,
                                          engine::CCSize(m_cellWidth, m_cellHeight), kGoodsKind);
        }
    }
    if (m_rechargeTable == nullptr && m_rechargeNode != nullptr) {
        m_rechargeTable = CCTableViewLayer::create();
        m_rechargeTable->setTableInfo(engine::CCSize(m_cellWidth, height), kGoodsListOrigin,
                                      engine::CCSize(m_cellWidth, m_cellHeight), kGoodsKind);
        m_rechargeTable->setTouchPriority(getTouchPriority() - 3);
        m_rechargeNode->addChild(m_rechargeTable, kInfoListZ);
    }
    if (reload) reloadGoods();
    updateVipInfo();
    updateAwardPanel();
}

void RechargeInfo::reloadGoods() {
    // setLayerPriority and refreshRecharge can both lead here, and the table does not exist until
    // the goods node is bound and refreshRecharge has run.
    if (m_rechargeTable == nullptr) return;
    m_rechargeTable->reloadTable(PersonManager::getInstance()->getRechargeList(), kGoodsKind, true);
    m_rechargeTable->scrollToEdge(false);
}

void RechargeInfo::updateVipInfo() {
    Person* person = controllers::currentPerson();
    if (person == nullptr) return;
    const int current = engine::c_atoi(person->vip.c_str());
    VIPData* next = getNextVipData();
    const int need = next != nullptr ? engine::c_atoi(next->exp.c_str()) : 0;
    const int have = engine::c_atoi(person->vipexp.c_str());
    screenkit::setDigits(m_vipCurLabel, std::to_string(current), kVipDigitFont);
    if (m_vipNeedLabel != nullptr) {
        // The addition saturates, so a level already at the integer limit does not overflow.
        const std::string text = LangMgr::getInstance()->formatText(kNeedText, "dd", kNeedBytes, missing(have, need),
                                                                     engine::saturatingAdd(current, 1));
        m_vipNeedLabel->setString(text.c_str());
    }
    // Passes the stored texts rather than the parsed integers, so the label shows them unchanged
    // and barPercent can compute in double. Without a next row the need is "0".
    updateExpBar(person->vipexp, next != nullptr ? next->exp : std::string("0"));
}

float RechargeInfo::barPercent(const std::string& have, const std::string& need) {
    const double had = engine::c_atof(have.c_str());
    const double needed = engine::c_atof(need.c_str());
    // Nothing to reach: full once there is anything at all.
    if (!(needed > 0)) return had > 0 ? 100.0f : 0.0f;
    float ratio = static_cast<float>(had / needed);
    // Written as a negated test so that a ratio that is not a number also becomes 1. Have 50 of
    // 200 gives 25, 300 of 200 is cut to 100, and a negative amount ends at 0.
    if (!(ratio <= 1)) ratio = 1;
    if (ratio < 0) ratio = 0;
    return ratio * 100;
}

// The bar is found by its tag, so the node tree alone owns it and the destructor has nothing to
// release. It is null until updateExpBar has built it.
engine::CCProgressTimer* RechargeInfo::getBar() const {
    return m_expBG != nullptr ? dynamic_cast<engine::CCProgressTimer*>(m_expBG->getChildByTag(kBarTag)) : nullptr;
}

// Builds the bar on the first call that finds all three nodes bound; later calls only change the
// text and the percentage. The text is updated even when there is no bar.
void RechargeInfo::updateExpBar(const std::string& have, const std::string& need) {
    engine::CCProgressTimer* bar = getBar();
    if (bar == nullptr && m_exp != nullptr && m_expBG != nullptr && m_baseNode != nullptr) {
        // The picture and the bar have different parents, so the position goes through world
        // space. Half the picture's size is then added to get from its corner to its centre, the
        // point by which the timer is placed.
        const engine::CCPoint world = m_baseNode->convertToWorldSpaceAR(m_exp->getPosition());
        engine::CCPoint at = m_expBG->convertToNodeSpace(world);
        at.x += m_exp->getContentSize().width / 2;
        at.y += m_exp->getContentSize().height / 2;
        bar = engine::CCProgressTimer::create(m_exp);
        if (bar != nullptr) {
            bar->setType(engine::kCCProgressTimerTypeBar);
            // A change rate of (1, 0) with the midpoint at the left makes the bar grow from left
            // to right at full height.
            bar->setBarChangeRate(engine::CCPoint(1, 0));
            bar->setMidpoint(engine::CCPoint(0, 0));
            bar->setPercentage(100);
            bar->setPosition(at);
            m_expBG->addChild(bar, 0, kBarTag);
        }
    }
    if (vipExpLabel != nullptr) {
        char text[kExpBytes];
        std::snprintf(text, sizeof text, "%s/%s", have.c_str(), need.c_str());
        vipExpLabel->setString(text);
    }
    if (bar != nullptr) bar->setPercentage(barPercent(have, need));
}

// Looked up by tag each time because the box removes itself when its award is claimed; a stored
// pointer would then dangle.
RechargeAward* RechargeInfo::getAwardBox() const {
    return m_rechargeNode != nullptr ? dynamic_cast<RechargeAward*>(m_rechargeNode->getChildByTag(kAwardBoxTag)) : nullptr;
}

void RechargeInfo::updateAwardPanel() {
    if (m_rechargeNode == nullptr || !m_rechargeNode->isVisible()) return;
    if (allAwardsTaken(controllers::currentPerson())) {
        if (RechargeAward* box = getAwardBox()) box->removeFromParentAndCleanup(true);
        return;
    }
    if (getAwardBox() == nullptr) {
        CCNode* made = GameHelper::createNodeFromCCB("ccb/", "RechargeAward", RechargeAwardLoader::loader(), nullptr);
        if (made != nullptr) {
            made->setTag(kAwardBoxTag);
            made->setPosition(kAwardBoxPosition);
            m_rechargeNode->addChild(made, 0);
        }
    }
    // Looked up again so that one path serves both an existing box and one just made. If creation
    // failed there is nothing to update.
    if (RechargeAward* box = getAwardBox()) {
        box->setMenuPriority(getTouchPriority() - 3);
        box->updateAward();
    }
}

void RechargeInfo::refreshVipList() {
    if (m_vipTable == nullptr && m_vipNode != nullptr) {
        m_vipTable = CCTableViewLayer::create();
        m_vipTable->setTouchPriority(getTouchPriority() - 1);
        m_vipTable->setTableInfo(kVipView, kVipListOrigin, kVipCell, kVipKind);
        m_vipTable->setTouchPriority(getTouchPriority() - 3);
        m_vipNode->addChild(m_vipTable, kInfoListZ);
    }
    m_vipList->removeAllObjects();
    PersonManager* persons = PersonManager::getInstance();
    engine::CCDictionary* table = persons->getVipDict();
    const unsigned int rows = table != nullptr ? table->count() : 0;
    for (unsigned int i = 0; i < rows; ++i) {
        // Asking by number gives the rows in rising order, which the dictionary itself does not
        // promise. The levels must run from 0 without gaps: 11 rows are asked for as "0" to "10",
        // and leaving out "0" puts 1 to 10 in the list.
        VIPData* row = persons->findVipData(std::to_string(i));
        if (row != nullptr && row->level != "0") m_vipList->addObject(row);
    }
    if (m_vipTable != nullptr) {
        m_vipTable->reloadTable(m_vipList, kVipKind, true);
        m_vipTable->scrollToEdge(false);
    }
}

// The title names the view on show, while the button's caption names the one it leads to, so the
// two choices run opposite ways.
void RechargeInfo::setViewLook(bool goods) {
    if (m_pCommonInfo != nullptr) m_pCommonInfo->setTitle(goods ? kGoodsTitle : kVipTitle, true);
    screenkit::setFrameFirstOf(btnFlipLabel, {goods ? kToVipCaption : kToGoodsCaption});
}

void RechargeInfo::onNormal(CCObject*) {
    // Read before anything changes, because the flips at the end alter it. The view about to
    // appear is filled first and shown afterwards.
    const bool goodsShown = m_rechargeNode != nullptr && m_rechargeNode->isVisible();
    if (goodsShown) {
        refreshVipList();
        setViewLook(false);
    } else {
        refreshRecharge(true);
        setViewLook(true);
    }
    if (m_rechargeNode != nullptr) m_rechargeNode->setVisible(!m_rechargeNode->isVisible());
    if (m_vipNode != nullptr) m_vipNode->setVisible(!m_vipNode->isVisible());
}

void RechargeInfo::onClose(CCObject*) {
    GameInfo::getInstance()->setRechargeOpen(false);
    // Must stay last: the removal can drop the final reference to this screen, so no member may be
    // used after it.
    removeFromParentAndCleanup(true);
}

void RechargeInfo::onAwardTaken(CCObject* object) {
    // Only a notification that carries a CCString reloads the goods; with null or another type,
    // the list stays and the award box moves on to the next award.
    refreshRecharge(dynamic_cast<engine::CCString*>(object) != nullptr);
}

void RechargeInfo::onTopUp(CCObject*) {
    // A top-up can raise the VIP level, so the target is worked out anew before the list is
    // requested. Nothing is redrawn here; onRechargeData does that.
    findNextVipData();
    screenkit::Command("TopUpGoodList").send();
}

void RechargeInfo::onRechargeData(CCObject*) {
    refreshRecharge(true);
}
