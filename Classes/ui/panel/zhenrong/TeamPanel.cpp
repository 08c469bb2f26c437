/*
 * Lets the player choose a reserve companion for the line-up, or reorder the companions already in
 * it. setMode decides which: modes 0 and 1 build a list of the reserve, mode 2 builds one cell per
 * position. Taps only change local state, namely the chosen id or the tags of the position cells.
 * Nothing is sent until OK, which turns that state into a command; Cancel leaves without sending.
 * The hub's bars are hidden to make room and shown again when the panel exits.
 */
#include "Classes/ui/panel/zhenrong/TeamPanel.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/character/LineupModel.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// Where the mode-2 rows stand: position i at kFirstRowY - i * kRowStep.
constexpr float kFirstRowY = 420;
// Position 0 stands at 420, position 1 at 312, and an eighth row at 420 - 7 * 108 = -336.
constexpr float kRowStep = 108;
constexpr float kSlotX = -50;
constexpr float kSlotScaleX = 2.3f;

}  // namespace

TeamPanel* TeamPanel::create() { return panelCreate<TeamPanel>(); }

TeamPanel::~TeamPanel() {
    CCLog("TeamPanel进入析构");
    // m_pShown is the one object retained by hand here; the list, buttons and labels belong to the
    // panel as its children.
    if (m_pShown != nullptr) m_pShown->release();
}

bool TeamPanel::init() {
    if (!CCPanel::init()) return false;
    setTouchEnabled(true);
    setPanelTouchPriority(kPanelPriority);
    setClaimsTouches(true);
    // -1 means no position was given, and callBackOK then appends the companion behind the current
    // members.
    m_nChangeIndex = -1;
    setPanelType(PanelType_Team);
    m_bNoCandidate = false;
    return true;
}

void TeamPanel::onEnter() {
    CCPanel::onEnter();
    setBarVisible(false, false);
}

void TeamPanel::onExit() {
    CCPanel::onExit();
    // Both bars are restored whatever the mode, since buildPositions hides the top one in addition
    // to the bottom one hidden in onEnter.
    setBarVisible(true, true);
    setBarVisible(false, true);
}

NPC* TeamPanel::shownAt(int index) const {
    // The negative test comes before the cast, because a negative index turned unsigned would
    // become a huge number.
    if (m_pShown == nullptr || index < 0 || static_cast<unsigned>(index) >= m_pShown->count()) return nullptr;
    return dynamic_cast<NPC*>(m_pShown->objectAtIndex(static_cast<unsigned>(index)));
}

NPC* TeamPanel::reserveById(const std::string& id) {
    // Searches the current reserve, not the copy in m_pShown, so a companion that has left the
    // reserve since the list was built is not found.
    CCArray* list = lineup::reserve();
    if (list == nullptr || id.empty()) return nullptr;
    for (unsigned i = 0; i < list->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(list->objectAtIndex(i));
        if (npc != nullptr && npc->id == id) return npc;
    }
    return nullptr;
}

void TeamPanel::setMode(int mode) {
    // The mode can be set only once per panel. A second pass would add another list or set of
    // cells and buttons on top of the first.
    if (m_bModeSet) {
        CCLog("TeamPanel: mode %d already set, %d ignored", m_nMode, mode);
        return;
    }
    m_bModeSet = true;
    // Has to be stored before the build calls, because buildReserveList reads it to choose the
    // text for an empty reserve.
    m_nMode = mode;
    setTouchIndex(-1, 0);
    m_strChosenId.clear();
    m_nSelectSlot = -1;
    // Added to the list height only. With an offset of 50, mode 0 gets a list 770 high and mode 1
    // one of 830.
    const float extra = SmartRes::getInstance()->positionOffsetY();
    if (mode == 0) {
        if (ListHeadLayer* head = getListHead()) head->setOneNodeTitle("ft_zhenrong_004.png");
        buildReserveList(720 + extra);
    } else if (mode == 1) {
        buildReserveList(780 + extra);
    } else if (mode == 2) {
        buildPositions();
    }
    buildButtons();
}

void TeamPanel::buildPositions() {
    setBarVisible(true, false);
    // Each position becomes two children of the panel: a touch slot tagged with the position i and
    // a cell tagged kCellTagBase + i. The later lookups and the swap depend on this pairing.
    CCArray* members = lineup::members();
    const unsigned count = members != nullptr ? members->count() : 0;
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    for (unsigned i = 0; i < count && static_cast<int>(i) < kMaxPositions; ++i) {
        auto* npc = dynamic_cast<NPC*>(members->objectAtIndex(i));
        auto* cell = dynamic_cast<TeamChangeCell*>(
            GameHelper::createNodeFromCCB("ccb/", "TeamChangeCell", TeamChangeCellLoader::loader(), nullptr));
        if (cell == nullptr) {
            CCLog("TeamPanel: no position cell for %u", i);
            continue;
        }
        extool::CCSpriteEx* slot = extool::CCSpriteEx::create();
        // The cast above may give null; the cell then keeps its blank labels and an empty id.
        cell->updateCell(npc);
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        if (slot != nullptr) {
            screenkit::setFrameFirstOf(slot, {std::string("bt_999.png")});
            slot->setScaleX(kSlotScaleX);
            slot->setPriority(kSlotPriority);
            slot->setCallBack(this, menu_selector(TeamPanel::callBackSlot), true);
            slot->setValidRect(CCRect(0, 0, screen.width, screen.height));
            slot->setPosition(CCPoint(kSlotX, y));
            // The slot is added before the cell at the same depth, so it is drawn beneath it. Its
            // tag tells callBackSlot which position was tapped.
            addChild(slot, 0, static_cast<int>(i));
        }
        cell->setPosition(CCPoint(0, y));
        addChild(cell, 0, kCellTagBase + static_cast<int>(i));
        ++m_nPositionCount;
    }
}

void TeamPanel::buildReserveList(float listHeight) {
    m_cellSize = CCSize(kListWidth, kCellHeight);
    setBarVisible(true, true);
    CCArray* list = lineup::reserve();
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        // Marks live on the companion records and outlast a panel, so a choice left from an
        // earlier visit is cleared before the rows are drawn.
        if (auto* npc = dynamic_cast<NPC*>(list->objectAtIndex(i))) npc->setSelected(false);
    }
    if (m_pShown != nullptr) m_pShown->release();
    // A copy keeps the row indexes and the records stable if the player's own list is rebuilt
    // while the panel is open. It is autoreleased, hence the retain; the destructor gives that
    // reference back.
    m_pShown = list != nullptr ? CCArray::createWithArray(list) : CCArray::create();
    m_pShown->retain();
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        // Starting at minus half the width centres the list on the panel's x = 0.
        m_pTableLayer->setTableInfo(CCSize(kListWidth, listHeight), CCPoint(-kListWidth / 2, -400), m_cellSize,
                                    kCellKind);
        addChild(m_pTableLayer);
        m_pTableLayer->reloadTable(m_pShown, kCellKind, true);
        m_pTableLayer->setTouchPriority(kListPriority);
    }
    if (m_pShown->count() == 0) {
        // Turns OK into a jump to another panel, since there is nobody to choose.
        m_bNoCandidate = true;
        showEmptyNotice(m_nMode == 0);
    }
}

void TeamPanel::showEmptyNotice(bool replacing) {
    auto* plate = extension::CCScale9Sprite::create("image/ui/common/disable/bg_023.png");
    if (plate != nullptr) {
        plate->setPreferredSize(CCSize(608, 108));
        plate->setPosition(CCPoint(0, 30));
        addChild(plate, kNoticeZ);
    }
    // The two texts separate an empty reserve in mode 0 from one in mode 1.
    const std::string text = LangMgr::getInstance()->getText(replacing ? 185 : 423);
    m_pNoticeLabel = CCLabelTTF::create(text.c_str(), "Helvetica-Bold", 30);
    if (m_pNoticeLabel != nullptr) {
        m_pNoticeLabel->setColor(ccc3(233, 206, 184));
        m_pNoticeLabel->setPosition(CCPoint(0, 30));
        // One level above the plate, which has the same centre and would otherwise compete with
        // the text.
        addChild(m_pNoticeLabel, kNoticeZ + 1);
    }
}

void TeamPanel::buildButtons() {
    CCSpriteFrame* normal = screenkit::firstFrameOf({std::string("bt_normal_020.png")});
    CCSpriteFrame* down = screenkit::firstFrameOf({std::string("bt_down_020.png")});
    // Both frames are required, because each button is built from the pair; without them the panel
    // gets neither button nor caption.
    if (normal == nullptr || down == nullptr) {
        CCLog("TeamPanel: no button frames");
        return;
    }
    m_pOkButton = CCMenuItemSprite::create(CCSprite::createWithSpriteFrame(normal),
                                           CCSprite::createWithSpriteFrame(down), this,
                                           menu_selector(TeamPanel::callBackOK));
    m_pCancelButton = CCMenuItemSprite::create(CCSprite::createWithSpriteFrame(normal),
                                               CCSprite::createWithSpriteFrame(down), this,
                                               menu_selector(TeamPanel::callBackCancel));
    m_pOkButton->setPosition(CCPoint(160, kButtonY));
    m_pCancelButton->setPosition(CCPoint(-160, kButtonY));
    m_pButtonMenu = CCMenu::create();
    m_pButtonMenu->addChild(m_pOkButton);
    m_pButtonMenu->addChild(m_pCancelButton);
    m_pButtonMenu->setTouchPriority(kButtonPriority);
    m_pButtonMenu->setPosition(CCPoint(0, 0));
    addChild(m_pButtonMenu);
    // Entry i of captions belongs to entry i of xs: the first goes over OK at 160, the second over
    // Cancel at -160. They are children of the panel, not of the buttons, and one without a frame
    // is left out.
    const char* captions[2] = {"ft_normal_005.png", "ft_normal_006.png"};
    const float xs[2] = {160, -160};
    for (int i = 0; i < 2; ++i) {
        if (CCSpriteFrame* frame = screenkit::firstFrameOf({std::string(captions[i])})) {
            CCSprite* caption = CCSprite::createWithSpriteFrame(frame);
            caption->setPosition(CCPoint(xs[i], kButtonY));
            addChild(caption);
        }
    }
}

void TeamPanel::callBackSlot(CCObject* sender) {
    auto* slot = dynamic_cast<CCNode*>(sender);
    if (slot == nullptr || m_nMode != 2) return;
    // The tag is the slot's present position, since cellCallBack renumbers the slots after each
    // swap.
    m_nSelectSlot = slot->getTag();
    for (int i = 0; i < m_nPositionCount; ++i) {
        auto* cell = dynamic_cast<TeamChangeCell*>(getChildByTag(kCellTagBase + i));
        if (cell == nullptr) continue;
        // Tapping position 2 frames that cell and puts a swap button on the others, so a companion
        // cannot be swapped with itself.
        cell->setSwapVisible(i != m_nSelectSlot);
        cell->setSelectVisible(i == m_nSelectSlot);
    }
}

void TeamPanel::cellCallBack(int, void* data) {
    if (m_nMode != 2) return;
    CCLog("上阵伙伴排序");
    auto* text = static_cast<CCString*>(data);
    if (text == nullptr) return;
    // Undoes the tag numbering: "105" becomes position 5. The other side of the swap is the slot
    // picked last.
    const int k = text->intValue() - kCellTagBase;
    const int s = m_nSelectSlot;
    CCNode* a = getChildByTag(kCellTagBase + s);
    CCNode* b = getChildByTag(kCellTagBase + k);
    CCNode* sa = getChildByTag(s);
    CCNode* sb = getChildByTag(k);
    // The swap needs both cells and both slots, so it is dropped whole if one is missing or no
    // slot has been picked. A partial swap would break the pairing of slot and cell.
    if (s < 0 || k < 0 || a == nullptr || b == nullptr || sa == nullptr || sb == nullptr) {
        CCLog("TeamPanel: no swap of positions %d and %d", s, k);
        return;
    }
    // All positions and tags are read before the first is written. While the swap runs two
    // children share a tag, so the nodes are used through these pointers and not looked up again.
    const CCPoint aPos = a->getPosition();
    const CCPoint bPos = b->getPosition();
    const int aTag = a->getTag();
    const int bTag = b->getTag();
    const CCPoint saPos = sa->getPosition();
    const CCPoint sbPos = sb->getPosition();
    // Swapping positions 1 and 4 moves cell a from y 312 to -12 and its tag from 101 to 104, and b
    // the other way. The tags now describe the new order, which sendRearrange reads.
    a->setPosition(bPos);
    a->setTag(bTag);
    b->setPosition(aPos);
    b->setTag(aTag);
    // The slots are exchanged and renumbered the same way, so each slot still lies under the cell
    // whose number it carries.
    sa->setPosition(sbPos);
    sb->setPosition(saPos);
    sa->setTag(bTag - kCellTagBase);
    sb->setTag(aTag - kCellTagBase);
    for (int i = 0; i < m_nPositionCount; ++i) {
        // Hides the swap buttons too, so a slot must be tapped again before the next swap.
        if (auto* cell = dynamic_cast<TeamChangeCell*>(getChildByTag(kCellTagBase + i))) cell->hideMarks();
    }
}

void TeamPanel::selectCandidate(int index) {
    if (m_nMode != 0 && m_nMode != 1) return;
    // The rows show the marks of the records they were filled with: every shown record but the
    // chosen one is unmarked.
    for (unsigned i = 0; m_pShown != nullptr && i < m_pShown->count(); ++i) {
        if (auto* shown = dynamic_cast<NPC*>(m_pShown->objectAtIndex(i))) shown->setSelected(false);
    }
    // Looked up in the copy the list was loaded from, because the row index counts in that array.
    NPC* chosen = shownAt(index);
    if (chosen == nullptr) {
        CCLog("TeamPanel: no reserve companion at %d", index);
        setTouchIndex(-1, 0);
        m_strChosenId.clear();
    } else {
        setTouchIndex(index, 0);
        // The id is kept as well as the index, so callBackOK can find the companion again after
        // the reserve has changed.
        m_strChosenId = chosen->id;
        chosen->setSelected(true);
        CCLog("队列面板的cell被点击,序号为:%d，伙伴名为%s,id为%s", index, chosen->name.c_str(), chosen->id.c_str());
    }
    // Needed for the marks to show, because the rows read them from the records only when they are
    // filled.
    reloadInPlace();
}

void TeamPanel::reloadInPlace() {
    if (m_pTableLayer == nullptr) return;
    // The scroll offset is taken before the reload and put back afterwards, so tapping a row far
    // down does not make the list jump.
    CCPoint offset = m_pTableLayer->getContentOffset();
    m_pTableLayer->reloadTable(m_pShown, kCellKind, true);
    m_pTableLayer->setTouchPriority(kListPriority);
    m_pTableLayer->setOffsetClamped(offset);
}

void TeamPanel::callBackOK(CCObject*) {
    // Tested first, since an empty reserve also has no chosen row and would otherwise simply
    // leave.
    if (m_bNoCandidate) {
        screenkit::changePanel(PanelType_Macket, this);
        return;
    }
    if (m_nMode == 0 || m_nMode == 1) {
        // OK without a choice acts like Cancel.
        if (getTouchIndex() == -1) {
            leave();
            return;
        }
        NPC* chosen = reserveById(m_strChosenId);
        if (chosen == nullptr) {
            CCLog("TeamPanel: the chosen reserve companion %s is gone; nothing sent", m_strChosenId.c_str());
            return;
        }
        CCArray* members = lineup::members();
        // A given index puts the companion at that position; otherwise it goes behind the last
        // member. With five members and no index, position is 5.
        const int position = m_nChangeIndex != -1 ? m_nChangeIndex : (members != nullptr ? static_cast<int>(members->count()) : 0);
        // A line-up has eight positions: a full line-up (a reply may report more members) or
        // an index handed from outside them has no place to send the companion to.
        if (position < 0 || position >= kMaxPositions) {
            CCLog("TeamPanel: line-up index %d has no position; nothing sent", position);
            return;
        }
        // The command counts positions from 1, the panel from 0, so position 5 is sent as 6.
        screenkit::Command("ChangeNpcPosition").id(chosen->id).num(position + 1).send();
        return;
    }
    if (m_nMode == 2) sendRearrange();
}

void TeamPanel::sendRearrange() {
    screenkit::Command command("RearrangeNpc");
    for (int j = 0; j < kMaxPositions; ++j) {
        // Cells are found by tag, not in the order they were created, so the ids go out in the
        // order the swaps left. One value is sent per position: with five cells, the positions
        // after them are sent as "0".
        auto* cell = dynamic_cast<TeamChangeCell*>(getChildByTag(kCellTagBase + j));
        command.id(cell != nullptr ? cell->getNpcId() : std::string("0"));
    }
    command.send();
}

// Swaps made in mode 2 are simply dropped, since they existed only in this panel's children.
void TeamPanel::callBackCancel(CCObject*) { leave(); }

void TeamPanel::leave() {
    // Back to the screen the hub remembers; this panel goes inside the post.
    gear::holdToFrameEnd(this);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiBackPanel", nullptr);
}

// The first argument picks the bar, top or bottom, and the second shows or hides it. The bar is
// asked for on each call and not stored, and nothing happens when the hub has supplied no function
// or no bar.
void TeamPanel::setBarVisible(bool top, bool visible) {
    const HubFrame& frame = HubRegistry::frame();
    CCNode* (*part)() = top ? frame.topBar : frame.bottomBar;
    CCNode* bar = part != nullptr ? part() : nullptr;
    if (bar != nullptr) bar->setVisible(visible);
}
