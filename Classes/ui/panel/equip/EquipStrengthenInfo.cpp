/*
 * Runs a pop-up that previews and requests the strengthening of one piece of equipment. setEquipe
 * stores the piece, fills the labels and images, then passes the current mode through selectMode
 * to updateCost, which leaves the level count and cost in m_nLevels and m_nCost. The strengthen
 * button sends those stored numbers instead of computing them again, so they must be refreshed
 * whenever the piece or the mode changes. Sending changes nothing on the piece here; the update
 * notification brings a piece back into setEquipe and the cycle starts again.
 */
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"

#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

// Relies on variables called name and node in the function that uses it, and text must be a string
// literal because it is joined to the path at compile time.
#define STRENGTHEN_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/equip/EquipStrengthenInfo " text, node, member)

namespace {

const char* const kUpdated = "UIQianghuaUpdate";
// Shown for the cost and the value after when no level of the piece has a row.
const char* const kUnknown = "--";

// Without a person the level counts as 0, so a piece of level 0 or higher is not allowed to be
// strengthened.
int playerLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? gear::number(person->level) : 0;
}

// A strengthen table value of a level as a real number: "total" or "strengthenMultiple"; 0 for a
// level of 0 or below.
double tableValue(int level, bool multiple) {
    // updateCost asks for the level before the first one, which is 0 or -1 for a piece of level 1
    // or 0; such a level adds nothing to the total. A level whose text is missing also counts as
    // 0.
    if (level <= 0) return 0;
    CCString* text = ItemManager::getInstance()->getStrengthenValue(std::to_string(level), multiple);
    return text != nullptr ? c_atof(text->getCString()) : 0;
}

}  // namespace

// The returned object is autoreleased, so a caller that wants to keep it must retain it or add it
// to a parent.
EquipStrengthenInfo* EquipStrengthenInfo::create() {
    auto* info = new EquipStrengthenInfo();
    if (!info->init()) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

// The chain is given the addresses of the members, since the pointers themselves are still null
// here and are bound later, when the layout is read.
EquipStrengthenInfo::EquipStrengthenInfo() {
    m_chain.add(&m_pInfo, -1);
    m_chain.add(&m_pMenu1, -2);
    m_chain.add(&m_pMenu2, -2);
}

// Releases the bound nodes and also m_pPiece, whose reference setEquipe took. A newly bound member
// has to be added here as well as to the binding list.
EquipStrengthenInfo::~EquipStrengthenInfo() {
    toolkit::releaseMembers({m_pInfo, m_pMenu1, m_pIconBtn, m_pIcon, m_pQuality, m_pName, m_pLevelLabel, m_pType,
                             m_pMagicAdd, m_sTalentStar, m_lTalentLabel, m_pType1, m_pType2, m_sScaleBg1, m_sScaleBg2,
                             m_pValue1, m_pValue2, m_pCostBg, m_pCost, m_pMenu2, m_pLeftBtn, m_pRightBtn,
                             m_sSelectSprite, m_pStrengthCount, m_sTalentBg, m_pPiece});
}

bool EquipStrengthenInfo::init() { return TipLayer::init(0); }

void EquipStrengthenInfo::onEnter() {
    TipLayer::onEnter();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(EquipStrengthenInfo::onQianghuaUpdate), kUpdated, nullptr);
}

// Removal uses the same target and name as the registration in onEnter, so updates arrive only
// while the pop-up is on stage.
void EquipStrengthenInfo::onExit() {
    TipLayer::onExit();
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kUpdated);
}

void EquipStrengthenInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    m_chain.apply(priority);
}

// Names are tried in turn and the || chain stops at the first bind that succeeds. A name matching
// none of them returns false, as does a target other than this pop-up.
bool EquipStrengthenInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return STRENGTHEN_BIND(m_pInfo, "m_pInfo") || STRENGTHEN_BIND(m_pMenu1, "m_pMenu1") ||
           STRENGTHEN_BIND(m_pIconBtn, "m_pIconBtn") || STRENGTHEN_BIND(m_pIcon, "m_pIcon") ||
           STRENGTHEN_BIND(m_pQuality, "m_pQuality") || STRENGTHEN_BIND(m_pName, "m_pName") ||
           STRENGTHEN_BIND(m_pLevelLabel, "m_pLevelLabel") || STRENGTHEN_BIND(m_pType, "m_pType") ||
           STRENGTHEN_BIND(m_pMagicAdd, "m_pMagicAdd") || STRENGTHEN_BIND(m_sTalentStar, "m_sTalentStar") ||
           STRENGTHEN_BIND(m_lTalentLabel, "m_lTalentLabel") || STRENGTHEN_BIND(m_pType1, "m_pType1") ||
           STRENGTHEN_BIND(m_pType2, "m_pType2") || STRENGTHEN_BIND(m_sScaleBg1, "m_sScaleBg1") ||
           STRENGTHEN_BIND(m_sScaleBg2, "m_sScaleBg2") || STRENGTHEN_BIND(m_pValue1, "m_pValue1") ||
           STRENGTHEN_BIND(m_pValue2, "m_pValue2") || STRENGTHEN_BIND(m_pCostBg, "m_pCostBg") ||
           STRENGTHEN_BIND(m_pCost, "m_pCost") || STRENGTHEN_BIND(m_pMenu2, "m_pMenu2") ||
           STRENGTHEN_BIND(m_pLeftBtn, "m_pLeftBtn") || STRENGTHEN_BIND(m_pRightBtn, "m_pRightBtn") ||
           STRENGTHEN_BIND(m_sSelectSprite, "m_sSelectSprite") ||
           STRENGTHEN_BIND(m_pStrengthCount, "m_pStrengthCount") || STRENGTHEN_BIND(m_sTalentBg, "m_sTalentBg");
}

SEL_MenuHandler EquipStrengthenInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(EquipStrengthenInfo::callBackIconBtn);
    if (std::strcmp(name, "callBackLeftBtn") == 0) return menu_selector(EquipStrengthenInfo::callBackLeftBtn);
    if (std::strcmp(name, "callBackRightBtn") == 0) return menu_selector(EquipStrengthenInfo::callBackRightBtn);
    return nullptr;
}

extension::SEL_CCControlHandler EquipStrengthenInfo::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// Prepares the frame and the blank labels before any piece is known; setEquipe supplies the
// content later. The close button and the left button both lead to closePanel, while the right one
// starts the request.
void EquipStrengthenInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = CCSize(590, 685);
    frame.titleFrame = "ft_065.png";
    frame.subTitle = nullptr;
    frame.buttonMode = 2;
    frame.captions[0] = "ft_normal_012.png";
    frame.captions[2] = "ft_normal_103.png";
    frame.close = {this, menu_selector(EquipStrengthenInfo::closePanel)};
    frame.left = {this, menu_selector(EquipStrengthenInfo::closePanel)};
    frame.right = {this, menu_selector(EquipStrengthenInfo::callBackStrengthenBtn)};
    screenkit::applyFrame(m_pInfo, frame);
    // The array needs one common element type, hence the casts to CCNode. Each pointer is checked
    // because a layout may leave a member unbound.
    for (CCNode* background : {static_cast<CCNode*>(m_sScaleBg1), static_cast<CCNode*>(m_sScaleBg2),
                               static_cast<CCNode*>(m_pCostBg)}) {
        if (background != nullptr) background->setAnchorPoint(CCPoint(0, 0));
    }
    for (CCLabelTTF* label : {m_pValue1, m_pValue2, m_pCost, m_pMagicAdd}) gear::setText(label, " ");
    // Gives both menus a starting touch priority, which setLayerPriority replaces with one
    // relative to the layer.
    if (m_pMenu1 != nullptr) m_pMenu1->setTouchPriority(kMenuPriority);
    if (m_pMenu2 != nullptr) m_pMenu2->setTouchPriority(kMenuPriority);
}

// Accepts null: the old piece is released, strengthening is barred and the labels keep their last
// content. For a real piece, m_pPiece must be set before selectMode and levelsFor run, as both
// read it.
void EquipStrengthenInfo::setEquipe(Equipe* piece) {
    m_bAllowed = false;
    if (piece != m_pPiece) {
        // The new piece is retained before the old one is released, so an object kept alive only
        // through the old piece cannot vanish in between. Passing the same piece again leaves its
        // reference count alone.
        if (piece != nullptr) piece->retain();
        if (m_pPiece != nullptr) m_pPiece->release();
        m_pPiece = piece;
    }
    if (piece == nullptr) {
        CCLog("EquipStrengthenInfo: no piece to show");
        return;
    }
    const int level = gear::number(piece->level);
    gear::setText(m_pName, piece->name);
    screenkit::setDigits(m_pLevelLabel, std::to_string(level), 1);
    gear::setFrame(m_pQuality, GameHelper::getQualityBg27(piece->quality));
    // A type without an image returns null, and the three type sprites then keep what they showed
    // before.
    if (const char* type = GameHelper::getEquipAttrImage(gear::number(piece->type))) {
        for (CCSprite* sprite : {m_pType, m_pType1, m_pType2}) gear::setFrame(sprite, type);
    }
    GameHelper::showTalentInfo(piece->talentTypeId, m_lTalentLabel, m_sTalentStar, m_sTalentBg);
    // The comparison is strict: with a player of level 20, a piece of level 19 may be strengthened
    // and one of level 20 may not.
    m_bAllowed = playerLevel() > level;
    if (m_pInfo != nullptr) screenkit::setActionable(m_pInfo->getButton(2), m_pInfo->getBtnFont(2), m_bAllowed);
    selectMode(m_bTenMode);
    gear::setText(m_pMagicAdd, piece->mainAttrValue);
    screenkit::setFrameFirstOf(m_pIcon, gear::iconChain(piece->code, {"equip001_b.png"}));
    screenkit::setNormalFrameFirstOf(m_pIconBtn, {GameHelper::getQualityBgFromString(piece->quality)});
    // The count is computed for the ten-level mode whichever mode is selected, so it can differ
    // from m_nLevels.
    gear::setText(m_pStrengthCount, LangMgr::getInstance()->formatText(129, "d", 100, levelsFor(true)));
    gear::setText(m_pValue1, piece->mainAttrValue);
}

// Takes the smaller of what the mode wants and what the table can price. Work is done in 64 bits
// so that extreme levels do not overflow the subtractions.
int EquipStrengthenInfo::levelsFor(bool tenMode) const {
    if (m_pPiece == nullptr) return 0;
    const int64_t level = gear::number(m_pPiece->level);
    int64_t levels = 1;
    if (tenMode) {
        const int64_t player = playerLevel();
        // This is the smaller of player - level and 10. With a piece of level 3, a player of level
        // 8 gives 5 levels and a player of level 20 gives 10.
        levels = player - kMostLevels < level ? player - level : kMostLevels;
        // A piece at (or above) the player's level still shows one level.
        if (levels < 1) levels = 1;
    }
    // The levels strengthened are level .. level + n - 1, and each needs its table row (level 0
    // needs none).
    const int64_t rows = ItemManager::getInstance()->getStrengthenLevelCount();
    // With 50 rows and a piece of level 45, levels 45 to 50 can be priced, so at most 6 are
    // allowed. At level 51 the result is 0 and nothing can be requested.
    const int64_t most = rows - level + 1;
    if (most < 1) return 0;
    return static_cast<int>(levels < most ? levels : most);
}

// Moves the mark onto the button of the mode and recomputes the cost. It does not store the mode;
// the button handlers set m_bTenMode first, so that a later setEquipe redraws in the same mode.
void EquipStrengthenInfo::selectMode(bool tenMode) {
    CCMenuItemImage* button = tenMode ? m_pRightBtn : m_pLeftBtn;
    if (m_sSelectSprite != nullptr && button != nullptr) m_sSelectSprite->setPosition(button->getPosition());
    updateCost(tenMode);
}

// Computes the next request and its preview together, so the labels agree with what the strengthen
// button will send.
void EquipStrengthenInfo::updateCost(bool tenMode) {
    if (m_pPiece == nullptr) return;
    const int level = gear::number(m_pPiece->level);
    m_nLevels = levelsFor(tenMode);
    std::string costText = kUnknown;
    std::string afterText = kUnknown;
    if (m_nLevels == 0) {
        CCLog("EquipStrengthenInfo: the strengthen table has no row for level %d", level);
        m_nCost = 0;
    } else {
        const int64_t now = gear::number(m_pPiece->mainAttrValue);
        int64_t after = now;
        float multiplier = 0;
        if (tenMode) {
            // Growth is multiplied as a real number and cut to an integer once at the end: 2.5
            // over 3 levels adds 7, where cutting each level first would add 6.
            after += gear::truncated(c_atof(m_pPiece->growth.c_str()) * m_nLevels);
            // The table holds running totals, so the price of a range is a difference. For level 5
            // and 10 levels it is the total of level 14 minus the total of level 4.
            multiplier = static_cast<float>(tableValue(engine::clampToInt(int64_t{level} + m_nLevels - 1), false) -
                                            tableValue(engine::saturatingSub(level, 1), false));
        } else {
            after += gear::number(m_pPiece->growth);
            multiplier = static_cast<float>(tableValue(level, true));
        }
        // The product is formed in float, which holds about seven significant digits. Switching to
        // double could change the truncated cost by a unit or more for some values.
        const float product = multiplier * static_cast<float>(gear::number(m_pPiece->baseStrengthenCost));
        m_nCost = gear::truncated(static_cast<double>(product));
        costText = std::to_string(m_nCost);
        afterText = std::to_string(after);
    }
    gear::setText(m_pCost, costText);
    if (m_pCostBg != nullptr) {
        // The width is read after the cost text is set, because the background is sized to fit it:
        // a label 40 wide gives a background of 52 + 40 + 7 = 99.
        const float width = m_pCost != nullptr ? m_pCost->getContentSize().width : 0;
        m_pCostBg->setPreferredSize(CCSize(52 + width + 7, 30));
        m_pCostBg->setAnchorPoint(CCPoint(0, 0));
    }
    gear::setText(m_pValue2, afterText);
}

void EquipStrengthenInfo::callBackLeftBtn(CCObject*) {
    m_bTenMode = false;
    selectMode(false);
}

void EquipStrengthenInfo::callBackRightBtn(CCObject*) {
    m_bTenMode = true;
    selectMode(true);
}

// Checks run from the piece itself to the player's money, and each failure returns before anything
// is sent.
void EquipStrengthenInfo::callBackStrengthenBtn(CCObject*) {
    if (m_pPiece == nullptr) return;
    if (!m_bAllowed) {
        MessageBoxManager::getInstance()->toast("强化等级不能超过主角等级");
        return;
    }
    if (m_nLevels < 1) {
        CCLog("EquipStrengthenInfo: no strengthen level of this piece has a row; nothing sent");
        return;
    }
    if (!screenkit::Gate().canAfford(screenkit::Currency::Coin, m_nCost)) {
        MessageBoxManager::getInstance()->toast("银币不足");
        return;
    }
    // A command that was not sent ends here, so no list offset is remembered for a rebuild that
    // will not come.
    if (!screenkit::Command("LvUpEquip").id(m_pPiece->id).num(m_nLevels).send()) return;
    CCPanel* source = m_source.reachable();
    // The cast yields null both for a null source and for a panel of another kind, so source is
    // known to be valid inside the branch.
    if (auto* list = dynamic_cast<EquipListHost*>(source)) {
        screenkit::ListOffsetKeeper(source->getPanelType()).remember(list->getTableLayer());
    }
}

void EquipStrengthenInfo::closePanel(CCObject*) {
    // Removal may drop the last reference while this handler is still running, so the pop-up is
    // held until the frame ends.
    gear::holdToFrameEnd(this);
    removeFromParentAndCleanup(true);
}

// Whatever piece the notification carries becomes the one shown. setEquipe then checks the
// permission anew, so a piece that has just reached the player's level turns the strengthen button
// off.
void EquipStrengthenInfo::onQianghuaUpdate(CCObject* object) {
    auto* piece = dynamic_cast<Equipe*>(object);
    if (piece == nullptr) {
        CCLog("EquipStrengthenInfo: the update carries no piece; nothing redrawn");
        return;
    }
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(17).c_str());
    setEquipe(piece);
}
