/*
 * Fills the two kinds of friend row and passes their button presses on to the panel. While the
 * layout is read, FriendRowCell binds the shared members and hands the names it does not know to
 * the subclass through bindCaption. Later updateCell swaps the entry, writes name and level and
 * calls the subclass's showRelation, which picks a row of a caption table by relation kind. A
 * press goes through report, which sends the button's number with the current entry. Both paths
 * meet in m_pEntry: updateCell sets it, and report sends nothing while it is null.
 */
#include "Classes/ui/panel/friends/FriendsCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::CCSprite;

namespace {

// Expands to two arguments of bindMember, the layout name and a longer text with the class path in
// front. The two are joined as adjacent literals, so `text` must be a string literal.
#define FRIENDS_CELL_MEMBER(text) text, "Classes/ui/panel/friends/FriendsCell " text

// The caption texts of FriendsCell by relation kind 0 to 4 (0: the caption is hidden).
struct FriendTextCaptions {
    bool leftButton;
    int left;
    int right;
};
// The index is the relation kind, so the order of the rows matters. Kind 1, for example, shows the
// left button with text 659 on the left and 658 on the right, while kind 4 hides the left button
// and its caption and has 659 on the right.
const FriendTextCaptions kFriendTextCaptions[5] = {{true, 510, 658}, {true, 659, 658}, {false, 447, 397}, {false, 190, 660},
                                       {false, 0, 659}};

// The caption frames of FriendSearchCell by relation kind 0 to 4 (null: hidden).
struct FriendFrameCaptions {
    bool leftButton;
    const char* left;
    const char* right;
};
// Keeps the same order of kinds as the text table, and the button flags agree row by row. Every
// row names a right frame, which is why showRelation tests only the left one for null.
const FriendFrameCaptions kFriendFrameCaptions[5] = {{true, "ft_haoyou_05.png", "ft_haoyou_08.png"},
                                         {true, "ft_haoyou_06.png", "ft_haoyou_08.png"},
                                         {false, "ft_haoyou_07.png", "ft_haoyou_11.png"},
                                         {false, "ft_haoyou_13.png", "ft_haoyou_12.png"},
                                         {false, nullptr, "ft_haoyou_06.png"}};

}  // namespace

// ---- What both rows share ----

FriendRowCell::~FriendRowCell() {
    toolkit::releaseMembers({m_pName, m_pLevel, m_pBtnLeft, m_pEntry});
}

bool FriendRowCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first name that matches; bindCaption comes last, so the subclass sees
    // only names the shared members did not take.
    return bindMember(name, FRIENDS_CELL_MEMBER("m_pName"), node, m_pName) ||
           bindMember(name, FRIENDS_CELL_MEMBER("m_pLevel"), node, m_pLevel) ||
           bindMember(name, FRIENDS_CELL_MEMBER("m_pBtnLeft"), node, m_pBtnLeft) || bindCaption(name, node);
}

engine::SEL_MenuHandler FriendRowCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtnLeft") == 0) return menu_selector(FriendRowCell::callBackBtnLeft);
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(FriendRowCell::callBackBtn);
    if (std::strcmp(name, "callBackSubBtn") == 0) return menu_selector(FriendRowCell::callBackSubBtn);
    return nullptr;
}

engine::extension::SEL_CCControlHandler FriendRowCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void FriendRowCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // The level is drawn as digit images, so the label's own text from the layout must not show
    // beside them.
    if (m_pLevel != nullptr) m_pLevel->setString(" ");
}

void FriendRowCell::updateCell(CCObject* record) {
    auto* entry = dynamic_cast<FriendArena*>(record);
    // The new entry is retained before the old one is released: when the same entry is shown
    // again, releasing first could drop its last reference.
    if (entry != nullptr) entry->retain();
    if (m_pEntry != nullptr) m_pEntry->release();
    m_pEntry = entry;
    // Without an entry the labels keep their former text, but the buttons report nothing any more.
    if (entry == nullptr) return;
    // A name from the server is shown as it is.
    if (m_pName != nullptr) GameHelper::setServerText(m_pName, entry->name);
    screenkit::setDigits(m_pLevel, entry->level, digitFont());
    showRelation(entry->relationType);
    CCLog("Friends Celll setData index==%d", getCellIndex());
}

void FriendRowCell::report(int button) {
    if (isClickValid()) return;
    if (m_pEntry == nullptr || m_pPanel == nullptr) return;
    // The panel may rebuild the list or switch screens from here.
    retain();
    // The callback may fill this row with another entry, which changes m_pEntry. The local pointer
    // and its own reference keep the reported entry alive until the call returns, and the row's
    // retain does the same for the row.
    FriendArena* entry = m_pEntry;
    entry->retain();
    m_pPanel->cellCallBack(button, static_cast<CCObject*>(entry));
    entry->release();
    release();
}

void FriendRowCell::callBackBtnLeft(CCObject*) {
    report(0);
}

void FriendRowCell::callBackBtn(CCObject*) {
    report(1);
}

void FriendRowCell::callBackSubBtn(CCObject*) {
    report(2);
}

// ---- FriendsCell ----

FriendsCell* FriendsCell::create() {
    return panelCreate<FriendsCell>();
}

FriendsCell::~FriendsCell() {
    CCLog("FriendsCell进入析构");
    toolkit::releaseMembers({m_sLeftBtnFont, m_sRightBtnFont});
}

bool FriendsCell::bindCaption(const char* name, CCNode* node) {
    return toolkit::bindMember(name, FRIENDS_CELL_MEMBER("m_sLeftBtnFont"), node, m_sLeftBtnFont) ||
           toolkit::bindMember(name, FRIENDS_CELL_MEMBER("m_sRightBtnFont"), node, m_sRightBtnFont);
}

void FriendsCell::showRelation(int kind) {
    // The tables have five rows, so any other kind returns before the lookup and leaves the
    // captions as they were.
    if (kind < 0 || kind > 4) return;
    const FriendTextCaptions& row = kFriendTextCaptions[kind];
    LangMgr* lang = LangMgr::getInstance();
    if (m_pBtnLeft != nullptr) m_pBtnLeft->setVisible(row.leftButton);
    if (m_sLeftBtnFont != nullptr) {
        // Every fill says whether the caption shows, so a row reused from kind 4 shows it again.
        m_sLeftBtnFont->setVisible(row.left != 0);
        if (row.left != 0) m_sLeftBtnFont->setString(lang->getText(row.left).c_str());
    }
    if (m_sRightBtnFont != nullptr) m_sRightBtnFont->setString(lang->getText(row.right).c_str());
}

// ---- FriendSearchCell ----

FriendSearchCell* FriendSearchCell::create() {
    return panelCreate<FriendSearchCell>();
}

FriendSearchCell::~FriendSearchCell() {
    CCLog("FriendSearchCell进入析构");
    toolkit::releaseMembers({m_sLeftBtnFont, m_sRightBtnFont});
}

bool FriendSearchCell::bindCaption(const char* name, CCNode* node) {
    return toolkit::bindMember(name, FRIENDS_CELL_MEMBER("m_sLeftBtnFont"), node, m_sLeftBtnFont) ||
           toolkit::bindMember(name, FRIENDS_CELL_MEMBER("m_sRightBtnFont"), node, m_sRightBtnFont);
}

void FriendSearchCell::showRelation(int kind) {
    if (kind < 0 || kind > 4) return;
    const FriendFrameCaptions& row = kFriendFrameCaptions[kind];
    if (m_pBtnLeft != nullptr) m_pBtnLeft->setVisible(row.leftButton);
    if (m_sLeftBtnFont != nullptr) {
        // Set on each fill, because a reused row may come from kind 4, which hides this sprite;
        // for that kind the old frame stays in place unseen.
        m_sLeftBtnFont->setVisible(row.left != nullptr);
        if (row.left != nullptr) screenkit::setFrameFirstOf(m_sLeftBtnFont, {row.left});
    }
    if (m_sRightBtnFont != nullptr) screenkit::setFrameFirstOf(m_sRightBtnFont, {row.right});
}
