/*
 * Shows another player's line-up: a pager of large portraits, a strip of heads, and the values,
 * equipment, magic weapons and mount of one companion at a time. The scene's nodes are bound
 * first, onNodeLoaded then completes them, and onEnter fills the page from the viewed lists in
 * ArenaManager. A swipe arrives through onPageChanged and a tap on a head through onDiziClick;
 * both end in updateInfoByIndex and leave the shown companion's place in m_nDiziIndex. Slot and
 * portrait presses look the companion up again by that index and open a detail pop-up for what
 * they find.
 */
#include "Classes/ui/panel/character/PlayerInfo.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/panel/character/LineupView.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

// Passes one name for both name arguments of bindMember. It reads the locals memberName and node,
// so it works only inside a function that has them.
#define PLAYERINFO_BIND(member, text) toolkit::bindMember(memberName, text, text, node, member)

namespace {

// Raised in init and lowered in the destructor; reaching zero is half of the condition for
// unloading the shared sheet.
int g_livePopups = 0;

// Accepts a null parent, so nested lookups can be written in one expression and simply end in null
// when a level is absent.
CCNode* tagged(CCNode* parent, int tag) { return parent != nullptr ? parent->getChildByTag(tag) : nullptr; }

// The portrait file of a viewed companion: its "_a" picture, or the default one when the file
// is missing (a code from the server that would leave the folder is refused there too).
std::string portraitOf(const NPC& companion) {
    std::string file = GameHelper::getCharacterImage(0, companion.code, PlayerInfo::kPortraitFolder);
    if (!GameHelper::isFileExist(file)) file = PlayerInfo::kFallbackPortrait;
    return file;
}

}  // namespace

// The pop-up comes back autoreleased: the caller must add it to a parent or retain it before the
// pool is drained.
PlayerInfo* PlayerInfo::create() {
    auto* popup = new PlayerInfo();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

int PlayerInfo::liveCount() { return g_livePopups; }

PlayerInfo::~PlayerInfo() {
    // Gives up the references the pop-up holds on its bound nodes and on m_pDiziArray, which
    // createDiziList retains. The heads' scroll view, the experience timer and the slot menus are
    // not in the list, because they are kept as plain pointers and belong to their parent nodes.
    toolkit::releaseMembers({lv, name, bp, gongCount, fangCount, xueCount, neiCount, grade, nClass, m_infoNode,
                             m_magicNode, m_wuqiNode, m_horseNode, m_titleNode, m_magicEffect, m_wuqiEffect,
                             m_horseEffect, m_pScrollNode, m_progressNode, m_pInfo, battlePowerNode, m_pDiziArray});
    // The line-up screen draws from the same sheet: the last of the screens using it unloads it.
    if (--g_livePopups == 0 && RenwuPanel::liveCount() == 0) {
        // Frames and texture go together: the cached frames hold the texture, so removing the
        // texture alone would not free its memory.
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
    }
}

bool PlayerInfo::init() {
    // Counted before anything can fail. When init returns false, create deletes the pop-up and the
    // destructor lowers the count again, so the two stay balanced.
    ++g_livePopups;
    CCLog("阵容界面初始化");
    // No dim layer of its own: the frame brings one.
    if (!TipLayer::init(0)) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    setTouchEnabled(true);
    // The chain takes the addresses of these members, not their values: the menus are assigned in
    // onNodeLoaded and the strip in createDiziList, both later than this. setLayerPriority then
    // applies the chain to what the members hold at that time.
    m_chain.add(&m_slotMenus[0], 0);
    m_chain.add(&m_slotMenus[1], 0);
    m_chain.add(&m_slotMenus[2], 0);
    m_chain.add(&m_pDiziScroll, -10);
    return true;
}

// The chain of || stops at the first bindMember that answers true; a name none of them takes gives
// false. Several members are offered under two names, with and without the m_ prefix. Another
// target is refused, so only names meant for this object are bound.
bool PlayerInfo::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
    if (target != this || memberName == nullptr) return false;
    return PLAYERINFO_BIND(lv, "lv") || PLAYERINFO_BIND(name, "name") || PLAYERINFO_BIND(bp, "bp") ||
           PLAYERINFO_BIND(gongCount, "gongCount") || PLAYERINFO_BIND(fangCount, "fangCount") ||
           PLAYERINFO_BIND(xueCount, "xueCount") || PLAYERINFO_BIND(neiCount, "neiCount") ||
           PLAYERINFO_BIND(nClass, "nClass") || PLAYERINFO_BIND(grade, "grade") ||
           toolkit::bindMember(memberName, "infoNode", "m_infoNode", node, m_infoNode) ||
           toolkit::bindMember(memberName, "magicNode", "m_magicNode", node, m_magicNode) ||
           toolkit::bindMember(memberName, "wuqiNode", "m_wuqiNode", node, m_wuqiNode) ||
           toolkit::bindMember(memberName, "horseNode", "m_horseNode", node, m_horseNode) ||
           toolkit::bindMember(memberName, "titleNode", "m_titleNode", node, m_titleNode) ||
           toolkit::bindMember(memberName, "magicEffect", "m_magicEffect", node, m_magicEffect) ||
           toolkit::bindMember(memberName, "wuqiEffect", "m_wuqiEffect", node, m_wuqiEffect) ||
           toolkit::bindMember(memberName, "horseEffect", "m_horseEffect", node, m_horseEffect) ||
           PLAYERINFO_BIND(m_pScrollNode, "m_pScrollNode") ||
           toolkit::bindMember(memberName, "progressNode", "m_progressNode", node, m_progressNode) ||
           PLAYERINFO_BIND(m_pInfo, "m_pInfo") || PLAYERINFO_BIND(battlePowerNode, "battlePowerNode");
}

// The texts must match the scene file exactly, including the colon that ends two of them and is
// absent from the third. An unknown name resolves to null.
SEL_MenuHandler PlayerInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target != this || selector == nullptr) return nullptr;
    const std::string s = selector;
    if (s == "wugongS:") return menu_selector(PlayerInfo::wugongS);
    if (s == "zhuangbeiS:") return menu_selector(PlayerInfo::zhuangbeiS);
    if (s == "callBackHorseBtn") return menu_selector(PlayerInfo::callBackHorseBtn);
    return nullptr;
}

// Runs once the members are bound. It sets up what the scene file does not bring: the frame's look
// and close button, the experience timer and the pager. No companion is read here; that waits for
// onEnter.
void PlayerInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // A file without one of its members is a fault of our own scene file.
    CC_ASSERT(lv != nullptr && name != nullptr && bp != nullptr && grade != nullptr, "lv, name, bp, grade");
    CC_ASSERT(gongCount != nullptr && fangCount != nullptr && xueCount != nullptr && neiCount != nullptr,
              "gongCount, fangCount, xueCount, neiCount");
    CC_ASSERT(nClass != nullptr && m_infoNode != nullptr && m_titleNode != nullptr, "nClass, infoNode, titleNode");
    CC_ASSERT(m_magicNode != nullptr && m_wuqiNode != nullptr && m_horseNode != nullptr,
              "magicNode, wuqiNode, horseNode");
    CC_ASSERT(m_magicEffect != nullptr && m_wuqiEffect != nullptr && m_horseEffect != nullptr,
              "magicEffect, wuqiEffect, horseEffect");
    CC_ASSERT(m_pScrollNode != nullptr && m_progressNode != nullptr && m_pInfo != nullptr && battlePowerNode != nullptr,
              "m_pScrollNode, progressNode, m_pInfo, battlePowerNode");

    screenkit::FrameSpec frame;
    frame.size = CCSize(622, 920);
    frame.buttonMode = 0;
    frame.titleFrame = "ft_057.png";
    frame.subTitle = nullptr;
    frame.close = {this, menu_selector(PlayerInfo::onClose)};
    screenkit::applyFrame(m_pInfo, frame);
    m_pInfo->setPanelName("PlayerInfo");

    // Blanks replace the scene's own texts, so nothing stale shows before the first companion is
    // filled in, or when there is none.
    bp->setString(" ");
    lv->setString(" ");
    if (auto* percent = dynamic_cast<CCLabelTTF*>(tagged(m_progressNode, 1))) {
        percent->setString(" ");
        // One above the timer, which is added at order 100, so the percentage stays readable over
        // the bar.
        percent->setZOrder(101);
    }
    // Built from the sprite tagged 0 in the progress node. It may come back null, which is why
    // updateExpBar tests it.
    m_pExpTimer = lineup::makeExpTimer(dynamic_cast<CCSprite*>(tagged(m_progressNode, 0)), 0);
    if (m_pExpTimer != nullptr) m_progressNode->addChild(m_pExpTimer, 100);

    // Each slot node keeps its buttons in a menu tagged 0. The pointers are stored here so that
    // the priority chain can reach them.
    m_slotMenus[0] = dynamic_cast<CCMenu*>(tagged(m_magicNode, 0));
    m_slotMenus[1] = dynamic_cast<CCMenu*>(tagged(m_wuqiNode, 0));
    m_slotMenus[2] = dynamic_cast<CCMenu*>(tagged(m_horseNode, 0));

    // The pager is not kept in a member: getPager finds it by kPagerTag under m_pScrollNode, so
    // that tag must stay unique there. It begins one page wide, and createPortraits widens it to
    // the number of companions.
    if (auto* pager = extool::CCScrollView::create()) {
        pager->setPosition(CCPoint(static_cast<float>(-kPageWidth / 2), static_cast<float>(-kPageHeight / 2 - 75)));
        pager->setViewSize(CCSize(kPageWidth, 415));
        pager->setContentSize(CCSize(kPageWidth, kPageHeight));
        pager->setClippingToBounds(true);
        pager->setDirection(extool::CCScrollView::Horizontal);
        pager->setPageWidth(kPageWidth);
        m_pScrollNode->addChild(pager, 1000, kPagerTag);
        pager->setContentOffset(CCPoint(0, 0), false);
        // From here on page turns are reported to this object, through onPageChanged.
        pager->setPageDelegate(this);
    }
    UIEffectsManager::getInstance()->playEffect(19, m_pScrollNode, true);
}

void PlayerInfo::onEnter() {
    // The plain layer's enter: registered at the layer's own priority, not swallowing.
    CCLayer::onEnter();
    // Each entry starts at the first companion, whichever was shown before. The reset has to come
    // before updatePanel, which reads the index.
    m_nDiziIndex = 0;
    updatePanel();
}

void PlayerInfo::onExit() {
    CCLayer::onExit();
    // The large portraits leave the texture cache with the pop-up.
    m_portraitLease.releaseAll();
}

void PlayerInfo::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Without swallowing, the touch goes on to the pager and the menus after the page has seen
        // it. The page only watches, to tell a tap from a swipe.
        dispatcher->addTargetedDelegate(this, getTouchPriority(), false);
    }
}

bool PlayerInfo::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // Every touch counts as a tap until ccTouchMoved finds it has travelled too far; showNpcInfo
    // reads the result. Returning true below is needed to receive the moves at all.
    m_bTouchTap = true;
    m_fTouchBeganX = touch != nullptr ? touch->getLocation().x : 0;
    return true;
}

void PlayerInfo::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (touch == nullptr) return;
    // Only sideways travel counts, measured from the starting point and cut to whole units, so
    // 10.9 counts as 10. Once cleared, the flag stays cleared for this touch, even if the finger
    // comes back.
    if (static_cast<int>(std::abs(touch->getLocation().x - m_fTouchBeganX)) > kTapSlop) m_bTouchTap = false;
}

// The flag is left alone here. The page can be told of the release before the portrait menu, whose
// callback still has to read it.
void PlayerInfo::ccTouchEnded(CCTouch*, CCEvent*) {}

// Lower numbers are served first. For a priority of -2000 the page listens at -2013, the heads at
// -2011, the pager at -2010, and the frame and portrait menu at -1999. The page has to come before
// the portrait menu, or a press could be taken before the tap flag is set. Heads and portrait menu
// exist only after updatePanel, so the call reaches them only from then on; the null tests cover
// the time before.
void PlayerInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority - 13);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority + 1);
    if (extool::CCScrollView* pager = getPager()) pager->setTouchPriority(priority - 10);
    m_chain.apply(priority);
    for (int i = 0; i < getHeadCount(); ++i) {
        if (auto* head = dynamic_cast<extool::CCSpriteEx*>(headAt(i))) head->changePriority(priority - 11);
    }
    if (CCMenu* portraits = getPortraitMenu()) portraits->setTouchPriority(priority + 1);
}

// Reads the list afresh at each call and keeps nothing. Null means no list, an index outside it,
// or an entry that is not an NPC; callers must expect it. The negative test has to precede the
// unsigned comparison.
NPC* PlayerInfo::viewedCompanion(int index) {
    CCArray* list = ArenaManager::getInstance()->getViewNpcs();
    if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->count()) return nullptr;
    return dynamic_cast<NPC*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

int PlayerInfo::viewedCount() {
    CCArray* list = ArenaManager::getInstance()->getViewNpcs();
    return list != nullptr ? static_cast<int>(list->count()) : 0;
}

extool::CCScrollView* PlayerInfo::getPager() const {
    return dynamic_cast<extool::CCScrollView*>(tagged(m_pScrollNode, kPagerTag));
}

// The menu is the pager container's child tagged 0, made by createPortraits; until then the answer
// is null.
CCMenu* PlayerInfo::getPortraitMenu() const {
    extool::CCScrollView* pager = getPager();
    return pager != nullptr ? dynamic_cast<CCMenu*>(tagged(pager->getContainer(), 0)) : nullptr;
}

int PlayerInfo::getHeadCount() const {
    return m_pDiziArray != nullptr ? static_cast<int>(m_pDiziArray->count()) : 0;
}

// Index counts in the order in which createDiziList added the heads. Before the strip is built the
// count is 0, so any index gives null.
CCSprite* PlayerInfo::headAt(int index) const {
    if (index < 0 || index >= getHeadCount()) return nullptr;
    return dynamic_cast<CCSprite*>(m_pDiziArray->objectAtIndex(static_cast<unsigned>(index)));
}

CCLabelTTF* PlayerInfo::getStatLabel(int i) const {
    CCLabelTTF* const stats[] = {gongCount, fangCount, xueCount, neiCount};
    return i >= 0 && i < 4 ? stats[i] : nullptr;
}

std::string PlayerInfo::portraitFile(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_portraits.size() ? m_portraits[static_cast<size_t>(index)] : "";
}

// Brings the whole page in line with m_nDiziIndex, which the caller must have set. The pages are
// refreshed at each call, while the strip of heads is built only once.
void PlayerInfo::updatePanel() {
    CCLog("更新人物面板");
    refreshPages();
    createDiziList();
}

void PlayerInfo::refreshPages() {
    scrollToPage(m_nDiziIndex);
    createPortraits();
    updateInfoByIndex(m_nDiziIndex);
}

// Jumps without animation. Page 2 lies at minus two page widths; the same value is handed over as
// the page offset, so the pager's own idea of its resting place agrees with what is seen.
void PlayerInfo::scrollToPage(int page) {
    extool::CCScrollView* pager = getPager();
    if (pager == nullptr) return;
    pager->setContentOffset(CCPoint(static_cast<float>(-kPageWidth * page), 0), false);
    pager->setPageOffset(static_cast<float>(-kPageWidth * page));
}

// Can run repeatedly: menu and items are found by tag and reused, so a second call changes
// pictures instead of stacking new items. An item's tag is its companion's index.
void PlayerInfo::createPortraits() {
    extool::CCScrollView* pager = getPager();
    if (pager == nullptr) return;
    const int count = viewedCount();
    pager->setPageCount(count);
    // At least one page wide, so an empty team does not leave a content of zero width.
    pager->setContentSize(CCSize(static_cast<float>(kPageWidth * std::max(count, 1)), kPageHeight));
    CCNode* container = pager->getContainer();
    auto* menu = dynamic_cast<CCMenu*>(container->getChildByTag(0));
    if (menu == nullptr) {
        menu = CCMenu::create();
        if (menu == nullptr) return;
        // A new CCMenu places itself at the centre of the screen; the origin is needed for the
        // items' positions to count from the container's corner.
        menu->setPosition(CCPoint(0, 0));
        container->addChild(menu, 0, 0);
    }
    for (int i = 0; i < count; ++i) {
        NPC* companion = viewedCompanion(i);
        if (companion == nullptr) continue;
        auto* item = dynamic_cast<CCMenuItemImage*>(menu->getChildByTag(i));
        if (item == nullptr) {
            item = CCMenuItemImage::create();
            if (item == nullptr) continue;
            // The middle of page i: half a page for the first, one and a half for the second.
            item->setPosition(CCPoint(static_cast<float>(kPageWidth * i + kPageWidth / 2),
                                      kPageHeight * kPageScale / 2 + 90));
            item->setTarget(this, menu_selector(PlayerInfo::showNpcInfo));
            menu->addChild(item, 0, i);
        }
        const std::string file = portraitOf(*companion);
        // If the picture cannot be created the item keeps the image it had.
        if (CCSprite* picture = CCSprite::create(file.c_str())) item->setNormalImage(picture);
        item->setScale(kPageScale);
        // Grows the list to reach index i; a companion skipped on the way leaves an empty name in
        // its place.
        if (m_portraits.size() <= static_cast<size_t>(i)) m_portraits.resize(static_cast<size_t>(i) + 1);
        m_portraits[static_cast<size_t>(i)] = file;
        const std::vector<std::string>& held = m_portraitLease.files();
        // Companions can share a picture, so a file already held is not held again. onExit
        // releases them all.
        if (std::find(held.begin(), held.end(), file) == held.end()) m_portraitLease.hold(file);
    }
}

// Builds the strip once; later calls return at the first test, so heads are not doubled when
// updatePanel runs again.
void PlayerInfo::createDiziList() {
    if (m_pDiziScroll != nullptr || m_titleNode == nullptr) return;
    m_pDiziScroll = extension::CCScrollView::createEmpty();
    if (m_pDiziScroll == nullptr) return;
    m_pDiziScroll->setPosition(CCPoint(-235, -64));
    m_pDiziScroll->setAnchorPoint(CCPoint(0, 0));
    m_pDiziScroll->setContentSize(CCSize(1070, 640));
    m_pDiziScroll->setViewSize(CCSize(470, 160));
    m_pDiziScroll->setTouchPriority(-10000);
    m_pDiziScroll->setDirection(0);
    m_titleNode->addChild(m_pDiziScroll, 10);
    m_pDiziArray = CCArray::create();
    // CCArray::create returns an autoreleased array. This reference keeps it alive until the
    // destructor gives it up.
    m_pDiziArray->retain();

    const float offsetY = SmartRes::getInstance()->positionOffsetY();
    const int count = viewedCount();
    for (int i = 0; i < count; ++i) {
        NPC* companion = viewedCompanion(i);
        extool::CCSpriteEx* head = extool::CCSpriteEx::create();
        if (companion == nullptr || head == nullptr) continue;
        head->setCallBack(this, menu_selector(PlayerInfo::onDiziClick), false);
        // The tag carries the companion's index back to onDiziClick.
        head->setTag(i);
        head->setPosition(CCPoint(static_cast<float>(kHeadStep * i + 10), 5));
        // One rectangle serves every head, whatever its own position. Half of the screen offset
        // goes into its y: an offset of 40 gives 730.
        head->setValidRect(CCRect(90, 710 + offsetY / 2, 474, 110));
        head->setPriority(-10000);
        screenkit::setFrameFirstOf(head, {GameHelper::getQualityBg20(companion->quality)});
        head->setScale(0.8f);
        m_pDiziScroll->addChild(head);

        head->removeChildByTag(kHeadContentTag);
        // Read after the quality background is set, because a sprite takes its size from its
        // frame. Portrait and ring are both centred on that size.
        const CCPoint centre(head->getContentSize().width / 2, head->getContentSize().height / 2);
        // The companion's own small picture is asked for first, then two stock ones. If none
        // yields a frame, the head stays without a portrait.
        if (CCSpriteFrame* frame = screenkit::firstFrameOf(
                {GameHelper::getCharacterImage(3, companion->code, kPortraitFolder), std::string("friend001_b.png"),
                 std::string("friend021_d.png")})) {
            CCSprite* picture = CCSprite::createWithSpriteFrame(frame);
            picture->setPosition(centre);
            head->addChild(picture, 1, kHeadContentTag);
        }
        if (CCSpriteFrame* ring = screenkit::firstFrameOf({std::string("bg_026.png")})) {
            CCSprite* border = CCSprite::createWithSpriteFrame(ring);
            border->setPosition(centre);
            // Order 101 keeps the ring above the portrait, which is at order 1.
            head->addChild(border, 101);
        }
        m_pDiziArray->addObject(head);
        // The first head gets its mark here because the page opens on index 0.
        if (i == 0) GameHelper::addShadowBg(head);
    }
    // Replaces the provisional width set above with one step per companion. scrollDiziList relies
    // on it, through the lowest offset the scroll view reports.
    m_pDiziScroll->setContentSize(CCSize(static_cast<float>(kHeadStep * count), 640));
}

// Fills the page for one companion without changing m_nDiziIndex; callers keep the index in step
// themselves.
void PlayerInfo::updateInfoByIndex(int index) {
    NPC* companion = viewedCompanion(index);
    // An empty team keeps the loaded blanks.
    if (companion == nullptr) return;
    updateBaseInfo(companion);
    lineup::showRelations(m_infoNode, *companion);
    updateHorseSlot(companion);
}

void PlayerInfo::updateBaseInfo(NPC* companion) {
    lineup::showBaseInfo({lv, name, grade, nClass, {gongCount, fangCount, xueCount, neiCount}, bp, battlePowerNode}, *companion);
    // The viewed player's own experience, whatever companion is shown.
    ArenaManager* arena = ArenaManager::getInstance();
    if (auto* percent = dynamic_cast<CCLabelTTF*>(tagged(m_progressNode, 1))) {
        percent->setString(lineup::expPercentText(arena->exp, arena->nextlevelexp).c_str());
    }
    updateEquipSlots(companion);
    updateMagicSlots(companion);
    updateExpBar();
}

void PlayerInfo::updateExpBar() {
    if (m_pExpTimer == nullptr) return;
    ArenaManager* arena = ArenaManager::getInstance();
    // The timer expects a percentage, so a ratio of 0.25 becomes 25.
    m_pExpTimer->setPercentage(lineup::expRatio(arena->exp, arena->nextlevelexp) * 100);
}

// Scene slots count from 0 while ArenaManager's places count from 1, hence i + 1 in the lookup.
// Each pass sets the slot completely, worn or empty, so nothing of the previously shown companion
// remains.
void PlayerInfo::updateEquipSlots(NPC* companion) {
    ArenaManager* arena = ArenaManager::getInstance();
    static const char* const kEmpty[3] = {"ic_zhenrong_003.png", "ic_zhenrong_004.png", "ic_zhenrong_001.png"};
    for (int i = 0; i < 3; ++i) {
        Equipe* piece = arena->getViewNpcEquips(i + 1, companion->id);
        const lineup::SlotParts parts = lineup::slotParts(m_wuqiNode, i, tagged(tagged(m_wuqiNode, 1), i));
        lineup::resetSlotHint(parts.hint);
        gear::setVisible(parts.level, piece != nullptr);
        gear::setVisible(parts.further, piece != nullptr);
        bool glow = false;
        if (piece != nullptr) {
            lineup::showWornSlot(parts, piece->code, "equip001_b.png", piece->quality, piece->level);
            glow = lineup::slotGlows(piece->satisfied, piece->quality);
        } else {
            lineup::showEmptySlot(parts, kEmpty[i], false);
        }
        // Called for empty slots as well, with glow false, to switch off a glow left by the
        // companion before.
        GameHelper::setGlowEffect(tagged(m_wuqiEffect, i), glow);
    }
}

// Follows the same steps as updateEquipSlots, but the place is passed as text, "1" to "3", and one
// picture serves all empty slots.
void PlayerInfo::updateMagicSlots(NPC* companion) {
    CCLog("拥有法宝伙伴的id是 = %s", companion->id.c_str());
    ArenaManager* arena = ArenaManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        MagicWeapon* weapon = arena->findViewMagicByOwner(std::to_string(i + 1), companion->id);
        const lineup::SlotParts parts = lineup::slotParts(m_magicNode, i, tagged(tagged(m_magicNode, 1), i));
        lineup::resetSlotHint(parts.hint);
        gear::setVisible(parts.level, weapon != nullptr);
        gear::setVisible(parts.further, weapon != nullptr);
        bool glow = false;
        if (weapon != nullptr) {
            lineup::showWornSlot(parts, weapon->code, "magic001_b.png", weapon->quality, weapon->level);
            glow = lineup::slotGlows(weapon->satisfied, weapon->quality);
        } else {
            lineup::showEmptySlot(parts, "ic_zhenrong_002.png", false);
        }
        GameHelper::setGlowEffect(tagged(m_magicEffect, i), glow);
    }
}

void PlayerInfo::updateHorseSlot(NPC* companion) {
    HorseOne* mount = ArenaManager::getInstance()->findViewHorseByOwner(companion->id);
    // There is a single mount slot, so the index is 0 and the node tagged 1 is passed directly,
    // where the other slot groups pass one of its children.
    const lineup::SlotParts parts = lineup::slotParts(m_horseNode, 0, tagged(m_horseNode, 1));
    lineup::resetSlotHint(parts.hint);
    gear::setVisible(parts.level, mount != nullptr);
    gear::setVisible(parts.further, mount != nullptr);
    bool glow = false;
    if (mount != nullptr) {
        lineup::showWornSlot(parts, mount->code, "pet005_b.png", mount->quality, mount->level);
        glow = lineup::slotGlows(mount->satisfied, mount->quality);
    } else {
        lineup::showEmptySlot(parts, "ic_zhenrong_005.png", false);
    }
    GameHelper::setGlowEffect(m_horseEffect, glow);
}

// The portrait has already moved when this is called, so only the strip and the values follow;
// going through updatePanel would set the pager's position again. The strip goes first, so its log
// line still sees the old index.
void PlayerInfo::onPageChanged(int page) {
    scrollDiziList(page);
    selectDizi(page);
}

void PlayerInfo::scrollDiziList(int index) {
    markDizi(index);
    CCLog("index==%d,m_nDiziIndex==%d,right==%d", index, m_nDiziIndex, index >= m_nDiziIndex ? 1 : 0);
    if (m_pDiziScroll == nullptr) return;
    // Limits the index to the team; with no companions the inner minimum is -1 and the result is
    // 0.
    const int k = std::max(0, std::min(index, viewedCount() - 1));
    const float lowest = m_pDiziScroll->minContainerOffset().x;
    // Aims to put the head before the chosen one at the left edge, so a neighbour stays in reach.
    // Index 0 would give one step to the right and is cut to 0, index 1 gives 0, and index 3 gives
    // two steps left. The lower limit stops the strip at its last head.
    const float x = std::max(lowest, std::min(0.0f, static_cast<float>(kHeadStep - kHeadStep * k)));
    m_pDiziScroll->setContentOffsetInDuration(CCPoint(x, 0), 0.2f);
}

void PlayerInfo::selectDizi(int index) {
    CCLog("目前选择的上阵伙伴序列为 : %d", index);
    updateInfoByIndex(index);
    m_nDiziIndex = index;
}

void PlayerInfo::markDizi(int index) {
    if (CCSprite* head = headAt(index)) GameHelper::addShadowBg(head);
}

// The index is stored before updatePanel, which reads it to scroll the pager and fill the values.
// A tap on the head already shown skips that work and only marks it again.
void PlayerInfo::updateDiziInfo(int index) {
    if (index != m_nDiziIndex) {
        m_nDiziIndex = index;
        updatePanel();
    }
    markDizi(index);
}

void PlayerInfo::onDiziClick(CCObject* sender) {
    CCLog("更换npc");
    auto* head = dynamic_cast<CCNode*>(sender);
    if (head == nullptr) return;
    updateDiziInfo(head->getTag());
}

// The buttons are tagged from 0 and the places count from 1. Companion and weapon are looked up at
// the press, so an empty slot or a vanished companion makes the press do nothing.
void PlayerInfo::wugongS(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    NPC* companion = viewedCompanion(m_nDiziIndex);
    if (button == nullptr || companion == nullptr) return;
    const int slot = button->getTag() + 1;
    MagicWeapon* weapon = ArenaManager::getInstance()->findViewMagicByOwner(std::to_string(slot), companion->id);
    if (weapon == nullptr) return;
    CCLog("该处有法宝");
    // The lambda captures locals by reference, so it is valid only while this method runs;
    // openPopup has to call it before returning.
    screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(), [&](MagicInfoPanel& info) {
        info.setInfoMode(0);
        info.setMagicWeapon(weapon);
    });
}

void PlayerInfo::zhuangbeiS(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    NPC* companion = viewedCompanion(m_nDiziIndex);
    if (button == nullptr || companion == nullptr) return;
    const int slot = button->getTag() + 1;
    const std::string owner = companion->id;
    Equipe* piece = ArenaManager::getInstance()->getViewNpcEquips(slot, owner);
    if (piece == nullptr) return;
    screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(), [&](EquipInfoPanel& info) {
        info.setShowType(1);
        info.showEquipe(piece);
        // The panel gets the place and the owner's id besides the piece itself.
        info.setEquip(slot, owner);
    });
}

void PlayerInfo::callBackHorseBtn(CCObject*) {
    CCLog("点击了坐骑按钮");
    NPC* companion = viewedCompanion(m_nDiziIndex);
    if (companion == nullptr) return;
    HorseOne* mount = ArenaManager::getInstance()->findViewHorseByOwner(companion->id);
    if (mount == nullptr) return;
    CCLog("已经装备了坐骑");
    HorseInfo* info = screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& popup) {
        popup.setShowType(1);
        popup.setHorseOne(mount);
    });
    // openPopup can answer null, so the result is tested before its count is read for the log.
    if (info != nullptr) CCLog("horseInfoMation.retain==%u", info->retainCount());
}

// Opens the detail page for the companion at m_nDiziIndex; the pressed item itself is not
// consulted.
void PlayerInfo::showNpcInfo(CCObject*) {
    // A swipe between pages also begins and ends on a portrait; without this test it would open
    // the detail page.
    if (!m_bTouchTap) return;
    NPC* companion = viewedCompanion(m_nDiziIndex);
    if (companion == nullptr) return;
    screenkit::openPopup<NPCInfo>("NPCInfo", NPCInfoLoader::loader(),
                                  [&](NPCInfo& page) { page.showViewedNpc(companion); });
}

// Leaving the parent may drop the last reference and destroy the pop-up, so nothing may touch its
// members after this call.
void PlayerInfo::onClose(CCObject*) { removeFromParentAndCleanup(true); }
