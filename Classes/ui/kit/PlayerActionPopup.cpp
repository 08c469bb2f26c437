/*
 * Binds the scene file's nodes to members, shows one player's name and turns a button press into a
 * tag for the subclass. Loading fills the members through onAssignCCBMemberVariable and connects
 * the buttons to callBackBtn, which passes a valid tag to onAction. setData supplies the player
 * that onAction can read through getSource. The touch order of frame and menu is kept in m_chain
 * and applied again whenever the pop-up's own priority is set.
 */
#include "Classes/ui/kit/PlayerActionPopup.h"

#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

namespace screenkit {

namespace {

// Expands to two arguments, the bare name and the name behind the class path: "name" also gives
// "Classes/ui/kit/PlayerActionPopup name".
#define PLAYER_ACTION_MEMBER(text) text, "Classes/ui/kit/PlayerActionPopup " text

struct PlayerActionMemberName {
    const char* name;
    const char* memberText;
};

// The position in this table is the index into m_pButtons, and the caption table below runs in the
// same order, so entry 2 of both belongs to the third button.
const PlayerActionMemberName kPlayerActionButtons[PlayerActionPopup::kButtonCount] = {
    {PLAYER_ACTION_MEMBER("m_pBtnFirst")},
    {PLAYER_ACTION_MEMBER("m_pBtnSecond")},
    {PLAYER_ACTION_MEMBER("m_pBtnThird")},
    {PLAYER_ACTION_MEMBER("m_pBtnFourth")},
};
const PlayerActionMemberName kPlayerActionCaptions[PlayerActionPopup::kButtonCount] = {
    {PLAYER_ACTION_MEMBER("m_sBtnFirstFont")},
    {PLAYER_ACTION_MEMBER("m_sBtnSecondFont")},
    {PLAYER_ACTION_MEMBER("m_sBtnThirdFont")},
    {PLAYER_ACTION_MEMBER("m_sBtnFourthFont")},
};

}  // namespace

// The chain is given the members' addresses because both are still null here and are bound later.
// With a pop-up priority of -200 the frame gets -201 and the menu -203.
PlayerActionPopup::PlayerActionPopup() {
    m_chain.add(&m_pInfo, -1);
    m_chain.add(&m_pMenu, -3);
}

PlayerActionPopup::~PlayerActionPopup() {
    // m_pSource is left out: it points into m_pRecord and owns no reference of its own.
    toolkit::releaseMembers({m_pInfo, m_pMenu, m_pName, m_pRecord});
    for (int i = 0; i < kButtonCount; ++i) toolkit::releaseMembers({m_pButtons[i], m_pCaptions[i]});
}

bool PlayerActionPopup::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    return true;
}

void PlayerActionPopup::onEnter() {
    // The frame entered first and took its own priorities; the chain puts it in front again.
    TipLayer::onEnter();
    m_chain.apply(getTouchPriority());
}

bool PlayerActionPopup::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    return true;
}

void PlayerActionPopup::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

bool PlayerActionPopup::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this || name == nullptr) return false;
    if (toolkit::bindMember(name, PLAYER_ACTION_MEMBER("m_pMenu"), node, m_pMenu) ||
        toolkit::bindMember(name, PLAYER_ACTION_MEMBER("m_pInfo"), node, m_pInfo) ||
        toolkit::bindMember(name, PLAYER_ACTION_MEMBER("name"), node, m_pName)) {
        return true;
    }
    // Each pass tries one button and its caption; the first match ends the search, and a name
    // found in neither table is answered with false.
    for (int i = 0; i < kButtonCount; ++i) {
        if (toolkit::bindMember(name, kPlayerActionButtons[i].name, kPlayerActionButtons[i].memberText, node, m_pButtons[i]) ||
            toolkit::bindMember(name, kPlayerActionCaptions[i].name, kPlayerActionCaptions[i].memberText, node, m_pCaptions[i])) {
            return true;
        }
    }
    return false;
}

engine::SEL_MenuHandler PlayerActionPopup::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(PlayerActionPopup::callBackBtn);
    return nullptr;
}

engine::extension::SEL_CCControlHandler PlayerActionPopup::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                         const char*) {
    return nullptr;
}

void PlayerActionPopup::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {}

engine::CCMenuItemImage* PlayerActionPopup::getButton(int tag) const {
    // The tag is tested before it is used as an index, so -1 or 4 gives null instead of reading
    // past the array.
    return tag >= 0 && tag < kButtonCount ? m_pButtons[tag] : nullptr;
}

engine::CCSprite* PlayerActionPopup::getCaption(int tag) const {
    return tag >= 0 && tag < kButtonCount ? m_pCaptions[tag] : nullptr;
}

bool PlayerActionPopup::setData(engine::CCObject* record) {
    // A cast across the record's bases: PlayerActionSource does not derive from CCObject, so the
    // record's real class must inherit both.
    auto* source = dynamic_cast<PlayerActionSource*>(record);
    if (source == nullptr) {
        CCLog("player pop-up: the record shows no player");
        return false;
    }
    // Retained before the old one is released: if the same record is set again and the pop-up is
    // its last owner, the reverse order would free it.
    record->retain();
    if (m_pRecord != nullptr) m_pRecord->release();
    m_pRecord = record;
    m_pSource = source;
    // A name from the server is shown as it is, never used as a format.
    if (m_pName != nullptr) GameHelper::setServerText(m_pName, source->playerName());
    return true;
}

void PlayerActionPopup::callBackBtn(engine::CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    // A sender that is no node gets -1, which the range test below rejects together with foreign
    // tags.
    const int tag = item != nullptr ? item->getTag() : -1;
    if (tag < 0 || tag >= kButtonCount) {
        CCLog("player pop-up: no action for button tag %d", tag);
        return;
    }
    onAction(tag);
}

void PlayerActionPopup::close() {
    // This has to precede the removal, because the parent's reference may be the last one; the
    // autorelease balances the retain.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

}  // namespace screenkit
