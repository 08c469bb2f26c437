/*
 * Shows the player's own line-up one member at a time and opens the screens that change gear,
 * mount or member. The scene file's nodes are bound first, onNodeLoaded then adds the pager, head
 * strip and experience timer, and onEnter restores the last shown index from GameInfo. From there
 * updatePanel refills everything through refreshPages, while a swipe arrives in onPageChanged and
 * refills the info alone. The index m_nDiziIndex is the state that ties pager, strip, info and
 * button handlers together. Line-up and player are read afresh from the lineup helpers at each
 * refresh and tap, so the handlers cope with an empty or shortened list.
 */
#include "Classes/ui/panel/character/RenPanel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/LineupModel.h"
#include "Classes/ui/panel/character/LineupView.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseChoiceList.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace {

// Screens alive at once: init raises it and the destructor lowers it, and the shared sprite sheet
// is unloaded when it reaches zero.
int g_liveScreens = 0;

CCNotificationCenter* notifications() { return CCNotificationCenter::sharedNotificationCenter(); }

// Child `tag` of `parent`, or null (a null parent too).
CCNode* child(CCNode* parent, int tag) { return parent != nullptr ? parent->getChildByTag(tag) : nullptr; }

struct Button {
    const char* selector;
    SEL_MenuHandler handler;
};

// Selector names as the scene file spells them, matched character for character: two carry a
// trailing colon and three do not, so adding or dropping one leaves that button without a handler.
const Button kButtons[] = {
    {"zhuangbeiS:", menu_selector(RenwuPanel::zhuangbeiS)},
    {"wugongS:", menu_selector(RenwuPanel::wugongS)},
    {"callBackHorseBtn", menu_selector(RenwuPanel::callBackHorseBtn)},
    {"ccbShowInfo", menu_selector(RenwuPanel::ccbShowInfo)},
    {"changePerson", menu_selector(RenwuPanel::changePerson)},
};

}  // namespace

RenwuPanel* RenwuPanel::create() { return panelCreate<RenwuPanel>(); }

int RenwuPanel::liveCount() { return g_liveScreens; }

// The list names the same members that onAssignCCBMemberVariable binds; a member added to one
// belongs in the other too.
RenwuPanel::~RenwuPanel() {
    toolkit::releaseMembers({lv, name, bp, gongCount, fangCount, xueCount, neiCount, grade, bgImg, nClass, infoNode,
                             progressNode, magicEffect, wuqiEffect, horseEffect, nodeHead, m_pScrollNode, wuqiNode,
                             magicNode, horseNode, autoNode, battlePowerNode, mc1});
    // The hub builds the next line-up screen before the one it replaces goes: the sheet leaves
    // with the last of them.
    if (--g_liveScreens == 0) {
        // Frames go before the texture because each cached frame holds a reference to it; dropping
        // just the texture's cache entry would leave the image in memory.
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
    }
}

bool RenwuPanel::init() {
    // Counted before anything can fail, since the destructor lowers the count even for a screen
    // whose init returned false.
    ++g_liveScreens;
    CCLog("阵容界面初始化");
    // No list head: the screen is the layer its scene file builds.
    if (!AutoLayer::init()) return false;
    setPanelType(PanelType_RenWu);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    return true;
}

// The base panel gets the first chance at a name, and a target other than this screen is refused.
// The chain stops at the first binding that accepts the name; when none does, the result is false.
bool RenwuPanel::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
    if (CCPanel::onAssignCCBMemberVariable(target, memberName, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(memberName, "lv", "lv", node, lv) || bindMember(memberName, "name", "name", node, name) ||
           bindMember(memberName, "bp", "bp", node, bp) ||
           bindMember(memberName, "gongCount", "gongCount", node, gongCount) ||
           bindMember(memberName, "fangCount", "fangCount", node, fangCount) ||
           bindMember(memberName, "xueCount", "xueCount", node, xueCount) ||
           bindMember(memberName, "neiCount", "neiCount", node, neiCount) ||
           bindMember(memberName, "grade", "grade", node, grade) ||
           bindMember(memberName, "bgImg", "bgImg", node, bgImg) ||
           bindMember(memberName, "nClass", "nClass", node, nClass) ||
           bindMember(memberName, "infoNode", "m_infoNode", node, infoNode) ||
           bindMember(memberName, "progressNode", "progressNode", node, progressNode) ||
           bindMember(memberName, "magicEffect", "magicEffect", node, magicEffect) ||
           bindMember(memberName, "wuqiEffect", "wuqiEffect", node, wuqiEffect) ||
           bindMember(memberName, "horseEffect", "horseEffect", node, horseEffect) ||
           bindMember(memberName, "nodeHead", "nodeHead", node, nodeHead) ||
           bindMember(memberName, "m_pScrollNode", "m_pScrollNode", node, m_pScrollNode) ||
           bindMember(memberName, "wuqiNode", "wuqiNode", node, wuqiNode) ||
           bindMember(memberName, "magicNode", "magicNode", node, magicNode) ||
           bindMember(memberName, "horseNode", "horseNode", node, horseNode) ||
           bindMember(memberName, "autoNode", "autoNode", node, autoNode) ||
           bindMember(memberName, "battlePowerNode", "battlePowerNode", node, battlePowerNode) ||
           bindMember(memberName, "mc1", "mc1", node, mc1);
}

// Answers null for a foreign target, a null name or a name that is not in the table.
SEL_MenuHandler RenwuPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target != this || selector == nullptr) return nullptr;
    for (const Button& button : kButtons) {
        if (std::string(selector) == button.selector) return button.handler;
    }
    return nullptr;
}

// Builds the parts the scene file does not hold and sets the starting blanks. It must run after
// the members are bound: the code below the checks uses bp, lv, progressNode, m_pScrollNode and
// mc1 without testing them again.
void RenwuPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // A file without one of its members is a fault of our own scene file.
    CC_ASSERT(lv != nullptr && name != nullptr && bp != nullptr && grade != nullptr, "lv, name, bp, grade");
    CC_ASSERT(gongCount != nullptr && fangCount != nullptr && xueCount != nullptr && neiCount != nullptr,
              "gongCount, fangCount, xueCount, neiCount");
    CC_ASSERT(bgImg != nullptr && nClass != nullptr, "bgImg, nClass");
    CC_ASSERT(infoNode != nullptr, "m_infoNode");
    CC_ASSERT(progressNode != nullptr && nodeHead != nullptr && autoNode != nullptr, "progressNode, nodeHead, autoNode");
    CC_ASSERT(magicEffect != nullptr && wuqiEffect != nullptr && horseEffect != nullptr,
              "magicEffect, wuqiEffect, horseEffect");
    CC_ASSERT(m_pScrollNode != nullptr && wuqiNode != nullptr && magicNode != nullptr && horseNode != nullptr,
              "m_pScrollNode, wuqiNode, magicNode, horseNode");
    CC_ASSERT(battlePowerNode != nullptr, "battlePowerNode");
    CC_ASSERT(mc1 != nullptr, "mc1");

    m_pDiziList = DiziListLayer::create();
    if (m_pDiziList != nullptr && getTopNode() != nullptr) {
        m_pDiziList->setPosition(CCPoint(-320, -61));
        getTopNode()->addChild(m_pDiziList, 100);
    }
    // These blanks stay until updateBaseInfo fills the labels, which does not happen while the
    // line-up is empty.
    bp->setString(" ");
    lv->setString(" ");

    if (auto* percent = dynamic_cast<CCLabelTTF*>(child(progressNode, 1))) percent->setString(" ");
    progressNode->setZOrder(101);
    // The timer is made from the bar sprite at tag 0 and may come back null; updateExpBar tests
    // for that.
    m_pExpTimer = lineup::makeExpTimer(dynamic_cast<CCSprite*>(child(progressNode, 0)), 0.5f);
    if (m_pExpTimer != nullptr) progressNode->addChild(m_pExpTimer, 100);

    if (auto* pager = extool::CCScrollView::create()) {
        // Half a page left and down centres the page on the scroll node's origin, and the 10 then
        // lifts it slightly.
        pager->setPosition(CCPoint(-kPageSize / 2, -kPageSize / 2 + 10));
        pager->setViewSize(CCSize(kPageSize, kPageSize));
        // One page wide for now; createPortraits widens the content to the number of members.
        pager->setContentSize(CCSize(kPageSize, kPageSize));
        pager->setClippingToBounds(true);
        pager->setDirection(extool::CCScrollView::Horizontal);
        pager->setPageWidth(kPageSize);
        pager->setTouchPriority(kPagerPriority);
        m_pScrollNode->addChild(pager, -1, kPagerTag);
        pager->setContentOffset(CCPoint(0, 0), false);
        // Set last, so that placing the pager at its first offset cannot call onPageChanged before
        // the screen has been filled.
        pager->setPageDelegate(this);
    }

    // The auto node's two parts spread apart on screens taller than the design.
    const float d = SmartRes::getInstance()->positionOffsetY();
    // Each part moves by a quarter of the offset in opposite directions: with d = 100 the upper
    // one rises 25 and the lower one sinks 25, widening the gap by 50.
    if (CCNode* upper = child(autoNode, 0)) upper->setPositionY(upper->getPositionY() + d / 4);
    if (CCNode* lower = child(autoNode, 2)) lower->setPositionY(lower->getPositionY() - d / 4);
    mc1->setTouchPriority(kMenuPriority);
}

// Registers for touches and notices before filling the screen, then restores the index that the
// previous visit left in GameInfo.
void RenwuPanel::onEnter() {
    // The screen watches every touch without swallowing it, so the pager, the strip and the
    // buttons still receive it.
    AutoLayer::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getPanelTouchPriority(), false);

    struct Observed {
        const char* name;
        SEL_CallFuncO handler;
    };
    // A member change refills everything including the head strip, while UIQianghuaUpdate needs
    // just the pages and info. The last two press a slot button on the player's behalf.
    const Observed observed[] = {
        {"UIUpdateNPC", callfuncO_selector(RenwuPanel::updatePanel)},
        {"UIQianghuaUpdate", callfuncO_selector(RenwuPanel::refreshPages)},
        {"UINewPlayerEquip", callfuncO_selector(RenwuPanel::onNewPlayerEquip)},
        {"UINewPlayerMagic", callfuncO_selector(RenwuPanel::onNewPlayerMagic)},
    };
    for (const Observed& o : observed) notifications()->addObserver(this, o.handler, o.name, nullptr);

    m_nDiziIndex = engine::c_atoi(GameInfo::getInstance()->getRenwuSubPage().c_str());
    CCLog("RenwuPanel getSubValue==%d", m_nDiziIndex);
    CCArray* members = lineup::members();
    const int count = members != nullptr ? static_cast<int>(members->count()) : 0;
    // The stored index may come from a longer line-up: a stored 5 with four members opens member
    // 0. With no members each index fails the test, so 0 here does not promise that a member
    // exists.
    if (m_nDiziIndex > 8 || m_nDiziIndex >= count || m_nDiziIndex < 0) m_nDiziIndex = 0;
    updatePanel();
    UIEffectsManager::getInstance()->playEffect(16, m_pScrollNode, true);

    const float d = SmartRes::getInstance()->positionOffsetY();
    // The point is given in world coordinates and converted to this layer's own: an offset of 100
    // gives a world height of 10, no offset gives -40.
    if (bgImg != nullptr) bgImg->setPosition(convertToNodeSpace(CCPoint(0, d / 2 - 40)));
}

void RenwuPanel::onExit() {
    // Pairs with the registrations made in onEnter, so a notice posted while the screen is off
    // stage no longer reaches it.
    notifications()->removeAllObservers(this);
    // The full-size portraits leave the texture cache with the screen.
    m_portraitLease.releaseAll();
    CCPanel::onExit();
}

// Returning true claims the touch, without which the moved and ended calls would not come. Each
// touch starts out as a tap until ccTouchMoved finds a drag.
bool RenwuPanel::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_bTouchTap = true;
    const CCPoint point = touch->getLocation();
    m_fTouchBeganX = point.x;
    CCLog("cctouchbe 11111,m_Point.x==%f,y==%f", point.x, point.y);
    return true;
}

void RenwuPanel::ccTouchMoved(CCTouch* touch, CCEvent*) {
    CCLog("cctouchbe 22222");
    // Only sideways movement counts, and the distance is cut to whole points first: with a slop of
    // 5, 5.9 points is still a tap and 6 is a drag. Once cleared, the flag stays down until the
    // next touch, even if the finger comes back.
    if (static_cast<int>(std::abs(touch->getLocation().x - m_fTouchBeganX)) > kTapSlop) m_bTouchTap = false;
}

// The tap flag is left as it is, because showNpcInfo may read it after this call.
void RenwuPanel::ccTouchEnded(CCTouch*, CCEvent*) { CCLog("cctouchbe 33333"); }

// Falls back to 0 when the index lies outside the current line-up, and also when there are no
// members, so callers still have to check that a member exists.
int RenwuPanel::shownIndex() const {
    CCArray* members = lineup::members();
    const int count = members != nullptr ? static_cast<int>(members->count()) : 0;
    return m_nDiziIndex >= 0 && m_nDiziIndex < count ? m_nDiziIndex : 0;
}

// An index outside the list gives the first member, the same fallback as shownIndex, so the
// handlers act on the member displayed. Null comes back for an empty line-up or an entry that is
// not an NPC.
NPC* RenwuPanel::memberAt(int index) const {
    CCArray* members = lineup::members();
    if (members == nullptr || members->count() == 0) return nullptr;
    const unsigned at = index >= 0 && static_cast<unsigned>(index) < members->count() ? static_cast<unsigned>(index) : 0;
    return dynamic_cast<NPC*>(members->objectAtIndex(at));
}

// The pager is looked up by tag and not kept in a field; callers must accept null, which is the
// answer until onNodeLoaded has added it.
extool::CCScrollView* RenwuPanel::getPager() const {
    return dynamic_cast<extool::CCScrollView*>(child(m_pScrollNode, kPagerTag));
}

CCLabelTTF* RenwuPanel::getStatLabel(int i) const {
    CCLabelTTF* const stats[] = {gongCount, fangCount, xueCount, neiCount};
    return i >= 0 && i < 4 ? stats[i] : nullptr;
}

std::string RenwuPanel::portraitFile(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_portraits.size() ? m_portraits[static_cast<size_t>(index)] : "";
}

// Full refresh. The pages go first because refreshPages may correct m_nDiziIndex, and both the
// strip's selection and the stored sub page must use the corrected value: index 5 with three
// members left selects head 0 and stores "0".
void RenwuPanel::updatePanel(CCObject*) {
    CCLog("更新人物面板");
    m_pPerson = lineup::player();
    refreshPages();
    if (m_pDiziList != nullptr) {
        m_pDiziList->refreshHeads();
        m_pDiziList->selectItem(m_nDiziIndex);
    }
    GameInfo::getInstance()->setRenwuSubPage(std::to_string(m_nDiziIndex));
}

// Refreshes pager, portraits and info but leaves the head strip and the stored sub page alone;
// updatePanel adds those.
void RenwuPanel::refreshPages(CCObject*) {
    // A reply that shortened the line-up below the shown index shows member 0: the handlers
    // act on the member shown, so the index follows the display.
    m_nDiziIndex = shownIndex();
    scrollToPage(m_nDiziIndex);
    createPortraits();
    updateInfoByIndex(m_nDiziIndex);
}

void RenwuPanel::scrollToPage(int page) {
    extool::CCScrollView* pager = getPager();
    if (pager == nullptr) return;
    // The content moves left to bring a later page into view, so page 2 sits at minus two page
    // widths. The pager's own page offset gets the same value, keeping the two in step.
    pager->setContentOffset(CCPoint(-kPageSize * static_cast<float>(page), 0), false);
    pager->setPageOffset(-kPageSize * static_cast<float>(page));
}

// Brings the pager in line with the current members. Portrait items are found again by their tag,
// the member's index, so a refresh changes the picture and creates items just for pages that have
// none.
void RenwuPanel::createPortraits() {
    extool::CCScrollView* pager = getPager();
    if (pager == nullptr) return;
    CCArray* members = lineup::members();
    const int count = members != nullptr ? static_cast<int>(members->count()) : 0;
    pager->setPageCount(count);
    // Never narrower than one page, even for an empty line-up.
    pager->setContentSize(CCSize(kPageSize * static_cast<float>(count > 0 ? count : 1), kPageSize));
    CCNode* container = pager->getContainer();
    for (int i = 0; i < count; ++i) {
        auto* member = dynamic_cast<NPC*>(members->objectAtIndex(static_cast<unsigned>(i)));
        if (member == nullptr) continue;
        auto* item = dynamic_cast<extool::CCSpriteEx*>(container->getChildByTag(i));
        if (item == nullptr) {
            item = extool::CCSpriteEx::create();
            if (item == nullptr) continue;
            container->addChild(item, 0, i);
            // The centre of page i: the first portrait sits at half a page width, the second at
            // one and a half.
            item->setPosition(CCPoint(kPageSize * static_cast<float>(i) + kPageSize / 2, kPageSize / 2));
            item->setCallBack(this, menu_selector(RenwuPanel::showNpcInfo), false);
            item->setValidRect(CCRect(180, 310, kPageSize, kPageSize));
        }
        // A code the server sends could name a path outside the portraits: isFileExist refuses
        // such a name, and the default portrait shows.
        std::string file = GameHelper::getCharacterImage(0, member->code, kPortraitFolder);
        if (!GameHelper::isFileExist(file)) file = kFallbackPortrait;
        item->initWithFile(file.c_str());
        // Grown by index and not appended, since a skipped member would otherwise shift later
        // entries; its own entry stays blank.
        if (m_portraits.size() <= static_cast<size_t>(i)) m_portraits.resize(static_cast<size_t>(i) + 1);
        m_portraits[static_cast<size_t>(i)] = file;
        const std::vector<std::string>& held = m_portraitLease.files();
        // Each file is held once, though refreshes and members with the same portrait ask for it
        // again. A replaced member's file also stays held until onExit releases the whole lease.
        if (std::find(held.begin(), held.end(), file) == held.end()) m_portraitLease.hold(file);
    }
}

// Fills all that depends on the member, without moving the pager or the strip. It does not store
// the index; selectDizi and refreshPages do that.
void RenwuPanel::updateInfoByIndex(int index) {
    NPC* member = memberAt(index);
    if (member == nullptr) {
        // An empty line-up keeps the loaded blanks.
        mc1->setVisible(false);
        return;
    }
    // Hidden for the member flagged ismain, shown for the others.
    mc1->setVisible(!member->ismain);
    updateBaseInfo(member);
    updateRelations(member);
    updateHorseSlot(member);
}

// Fills labels, equipment and magic weapon slots for the member. The experience text and bar
// belong to the player, so they read the same on each page.
void RenwuPanel::updateBaseInfo(NPC* member) {
    lineup::showBaseInfo({lv, name, grade, nClass, {gongCount, fangCount, xueCount, neiCount}, bp, battlePowerNode}, *member);

    Person* person = lineup::player();
    if (person != nullptr) {
        if (auto* percent = dynamic_cast<CCLabelTTF*>(child(progressNode, 1))) {
            percent->setString(lineup::expPercentText(person->exp, person->nextlevelexp).c_str());
        }
    }
    updateEquipSlots(member);
    updateMagicSlots(member);
    updateExpBar();
}

void RenwuPanel::updateExpBar() {
    Person* person = lineup::player();
    if (person == nullptr || m_pExpTimer == nullptr) return;
    // The timer takes a percentage from 0 to 100 while the helper gives a fraction, so 0.25
    // becomes 25.
    m_pExpTimer->setPercentage(lineup::expRatio(person->exp, person->nextlevelexp) * 100);
}

void RenwuPanel::updateRelations(NPC* member) { lineup::showRelations(infoNode, *member); }

// Slot i holds equipment type i + 1, the same shift zhuangbeiS applies to the button's tag.
// Without a player the slots are drawn empty and with no hint of something to wear.
void RenwuPanel::updateEquipSlots(NPC* member) {
    Person* person = lineup::player();
    static const char* const kEmpty[3] = {"ic_zhenrong_003.png", "ic_zhenrong_004.png", "ic_zhenrong_001.png"};
    for (int i = 0; i < 3; ++i) {
        const int type = i + 1;
        Equipe* piece = person != nullptr ? person->getNpcEquipOfType(type, member->id) : nullptr;
        const lineup::SlotParts parts = lineup::slotParts(wuqiNode, i, child(child(wuqiNode, 1), i));
        // Cleared before either case is drawn, so a hint from the member shown before does not
        // linger on a filled slot.
        lineup::resetSlotHint(parts.hint);
        gear::setVisible(parts.level, piece != nullptr);
        gear::setVisible(parts.further, piece != nullptr);
        bool glow = false;
        if (piece != nullptr) {
            lineup::showWornSlot(parts, piece->code, "equip001_b.png", piece->quality, piece->level);
            glow = lineup::slotGlows(piece->satisfied, piece->quality);
        } else {
            lineup::showEmptySlot(parts, kEmpty[i], person != nullptr && person->hasUnwornEquipOfType(type));
        }
        // Called for empty slots too, with false, because the glow of the previously shown member
        // must be switched off.
        GameHelper::setGlowEffect(child(wuqiEffect, i), glow);
    }
}

void RenwuPanel::updateMagicSlots(NPC* member) {
    CCLog("拥有法宝伙伴的id是 = %s", member->id.c_str());
    Person* person = lineup::player();
    for (int i = 0; i < 3; ++i) {
        // Parts are looked up as text, "1" to "3" for slots 0 to 2.
        MagicWeapon* weapon = person != nullptr ? person->findNpcMagicByPart(std::to_string(i + 1), member->id) : nullptr;
        const lineup::SlotParts parts = lineup::slotParts(magicNode, i, child(child(magicNode, 1), i));
        lineup::resetSlotHint(parts.hint);
        gear::setVisible(parts.level, weapon != nullptr);
        gear::setVisible(parts.further, weapon != nullptr);
        bool glow = false;
        if (weapon != nullptr) {
            lineup::showWornSlot(parts, weapon->code, "magic001_b.png", weapon->quality, weapon->level);
            glow = lineup::slotGlows(weapon->satisfied, weapon->quality);
        } else {
            // The hint here depends on the member, whereas the equipment hint asks by type whether
            // any unworn piece exists.
            lineup::showEmptySlot(parts, "ic_zhenrong_002.png", person != nullptr && person->hasMagicToEquip(member->id));
        }
        GameHelper::setGlowEffect(child(magicEffect, i), glow);
    }
}

// The single mount slot, drawn like the gear slots: hint reset first, then worn or empty, then the
// glow set either way.
void RenwuPanel::updateHorseSlot(NPC* member) {
    Person* person = lineup::player();
    HorseOne* mount = person != nullptr ? person->findHorseByOwner(member->id) : nullptr;
    const lineup::SlotParts parts = lineup::slotParts(horseNode, 0, child(horseNode, 1));
    gear::setVisible(parts.level, mount != nullptr);
    lineup::resetSlotHint(parts.hint);
    gear::setVisible(parts.further, false);
    bool glow = false;
    if (mount != nullptr) {
        // Remembered for cellCallBack, which opens the talents or the choice list for this mount.
        // A member without a mount leaves the value unchanged.
        m_strHorseId = mount->id;
        lineup::showWornSlot(parts, mount->code, "pet005_b.png", mount->quality, mount->level);
        glow = lineup::slotGlows(mount->satisfied, mount->quality);
        gear::setVisible(parts.further, true);
    } else {
        lineup::showEmptySlot(parts, "ic_zhenrong_005.png", person != nullptr && person->hasUnriddenHorse());
    }
    GameHelper::setGlowEffect(horseEffect, glow);
}

// Choosing the member already shown does nothing. The index is set before updatePanel, which reads
// it, and refreshPages there turns an index outside the line-up into 0.
void RenwuPanel::updateDiziInfo(int index) {
    if (index == m_nDiziIndex) return;
    m_nDiziIndex = index;
    updatePanel();
    CCLog("RenwuPanel::updateDiziInfo 调用CCPanel的updateDiziInfo");
}

// The pager has already moved to the page, so only the info is refilled and the strip brought
// along. Storing the page lets the next onEnter open on the same member.
void RenwuPanel::onPageChanged(int page) {
    GameInfo::getInstance()->setRenwuSubPage(std::to_string(page));
    selectDizi(page);
    if (m_pDiziList != nullptr) m_pDiziList->scrollToItem(page);
}

// The light counterpart of updateDiziInfo: it changes info and index but rebuilds no portraits and
// leaves the pager where it is.
void RenwuPanel::selectDizi(int index) {
    CCLog("目前选择的上阵伙伴序列为 : %d", index);
    updateInfoByIndex(index);
    m_nDiziIndex = index;
}

// A worn piece opens its detail pop-up and an empty slot leads to the choice screen for that type
// and member. The button's tag picks the slot: tag 0 is type 1, tag 2 is type 3.
void RenwuPanel::zhuangbeiS(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    NPC* member = memberAt(m_nDiziIndex);
    Person* person = lineup::player();
    if (button == nullptr || member == nullptr || person == nullptr) return;
    const int type = button->getTag() + 1;
    const std::string npcId = member->id;
    if (Equipe* piece = person->getNpcEquipOfType(type, npcId)) {
        // The set-up lambda captures locals by reference, so it has to run before this method
        // returns; keep that in mind when changing how the pop-up opens.
        screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                             [&](EquipInfoPanel& info) {
                                                 info.setShowType(0);
                                                 info.showEquipe(piece);
                                                 info.setEquip(type, npcId);
                                             });
        return;
    }
    // The cast gives null if the switch fails or yields another panel, and then no target is set.
    if (auto* choice = dynamic_cast<EquipChoicePanel*>(screenkit::changePanel(PanelType_EquipChoice, this))) {
        choice->setEquipType(type, npcId);
    }
}

void RenwuPanel::wugongS(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    NPC* member = memberAt(m_nDiziIndex);
    Person* person = lineup::player();
    if (button == nullptr || member == nullptr || person == nullptr) return;
    m_nSlotIndex = button->getTag() + 1;
    const int slot = m_nSlotIndex;
    const std::string npcId = member->id;
    if (MagicWeapon* weapon = person->findNpcMagicByPart(std::to_string(slot), npcId)) {
        CCLog("该处有法宝");
        screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                             [&](MagicInfoPanel& info) {
                                                 // A weapon of part "1" opens in mode 2 with no
                                                 // change target; the others open in mode 1 and are
                                                 // told which member and slot a change applies to.
                                                 if (weapon->equippart == "1") {
                                                     info.setInfoMode(2);
                                                 } else {
                                                     info.setInfoMode(1);
                                                     info.setChangeTarget(npcId, slot);
                                                 }
                                                 info.setMagicWeapon(weapon);
                                             });
        return;
    }
    if (auto* choice = dynamic_cast<MagicSelectPanel*>(screenkit::changePanel(PanelType_MagicChoice, this))) {
        choice->setTarget(npcId, slot);
    }
}

void RenwuPanel::callBackHorseBtn(CCObject*) {
    CCLog("点击了坐骑按钮");
    NPC* member = memberAt(m_nDiziIndex);
    Person* person = lineup::player();
    if (member == nullptr || person == nullptr) return;
    // Stored before either branch, because openHorseChoice reads it both right away for a member
    // without a mount and later when cellCallBack asks for a change.
    m_strNpcId = member->id;
    HorseOne* mount = person->findHorseByOwner(m_strNpcId);
    if (mount == nullptr) {
        openHorseChoice("");
        return;
    }
    CCLog("已经装备了坐骑");
    HorseInfo* info = screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& popup) {
        popup.setShowType(0);
        popup.setPanel(this);
        popup.setHorseOne(mount);
    });
    if (info != nullptr) CCLog("horseInfoMation.retain==%u", info->retainCount());
}

// Takes the member from m_strNpcId, which callBackHorseBtn must have set beforehand; the mount id
// passed in is the one the member rides now.
void RenwuPanel::openHorseChoice(const std::string& currentHorseId) {
    const std::string npcId = m_strNpcId;
    if (auto* choice = dynamic_cast<HorseChoiceList*>(screenkit::changePanel(PanelType_HorseChoice, this))) {
        choice->setTarget(npcId, currentHorseId);
    }
}

// Kind 1 opens the mount's talents and kind 0 the list to change it; other kinds are ignored.
void RenwuPanel::cellCallBack(int kind, void*) {
    if (kind == 1) {
        // Set before the pop-up opens, so the mount's id is already in GameInfo while the pop-up
        // is being built.
        GameInfo::getInstance()->setTalentHorseId(m_strHorseId);
        HorseTalentInfo* talents = screenkit::openPopup<HorseTalentInfo>(
            "HorseTalentInfo", HorseTalentInfoLoader::loader(),
            [&](HorseTalentInfo& popup) { popup.setOwnerPanel(this); });
        (void)talents;
    } else if (kind == 0) {
        openHorseChoice(m_strHorseId);
    }
}

// The notice carries no data, so the receiver depends on what is left in PersonManager and
// GameInfo. Observers run inside postNotification, which is why it has to come last.
void RenwuPanel::openMemberInfo() {
    PersonManager* people = PersonManager::getInstance();
    people->setInfoMode(0);
    people->setSelectedPosition(shownIndex());
    // Stored counting from one: a touch index of 2 becomes page 3.
    GameInfo::getInstance()->setPendingTeamPage(getTouchIndex() + 1);
    notifications()->postNotification("UIShowNPCInfo");
}

void RenwuPanel::ccbShowInfo(CCObject*) {
    if (memberAt(m_nDiziIndex) == nullptr) return;
    openMemberInfo();
}

// The portrait gets the same touch as the pager, so a swipe would also end here; the tap flag
// filters it out. ccbShowInfo, bound by the scene file, needs no such test.
void RenwuPanel::showNpcInfo(CCObject*) {
    if (!m_bTouchTap || memberAt(m_nDiziIndex) == nullptr) return;
    openMemberInfo();
}

void RenwuPanel::changePerson(CCObject*) {
    if (memberAt(m_nDiziIndex) == nullptr) return;
    // Read before the switch, since changing panels may replace this screen.
    const int index = shownIndex();
    if (auto* team = dynamic_cast<TeamPanel*>(screenkit::changePanel(PanelType_Team, this))) {
        team->setChangeIndex(index);
        team->setMode(0);
    }
}

void RenwuPanel::onNewPlayerEquip(CCObject*) {
    // The guide points at the first equipment slot.
    if (auto* first = dynamic_cast<CCMenuItem*>(child(child(wuqiNode, 0), 0))) zhuangbeiS(first);
}

void RenwuPanel::onNewPlayerMagic(CCObject*) {
    // The guide points at the second magic weapon slot.
    if (auto* second = dynamic_cast<CCMenuItem*>(child(child(magicNode, 0), 1))) wugongS(second);
}
