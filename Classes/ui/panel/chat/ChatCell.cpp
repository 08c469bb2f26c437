/*
 * Fills one row of the chat list from a Speaks record. Loading the layout binds its nodes to
 * members and puts placeholder text in the content labels. After that, updateCell() takes over a
 * record, shows one of three overlapping layouts (system, another player, the player himself) and
 * passes the record to showSystem() or showPlayer(), which cut long text on UTF-8 character
 * borders. The row holds its own reference to the record from one update to the next, and a press
 * of the button hands that record to the owning panel.
 */
#include "Classes/ui/panel/chat/ChatCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments, the bare member name and the same name behind the class path, so one
// use fills two parameters of bindMember(). The text must be a string literal, because the prefix
// is joined to it by literal concatenation.
#define CHAT_CELL_MEMBER(text) text, "Classes/ui/panel/chat/ChatCell " text

constexpr int kChatSystemChannel = 4;
const char* const kChatHeadFolder = "image/element/character/renwu/";

// The bytes of the UTF-8 sequence `lead` starts: 1 for ASCII and for a byte that starts none.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

}  // namespace

ChatCell* ChatCell::create() {
    return panelCreate<ChatCell>();
}

// m_pSpeaks is in the list because updateCell() retains it; m_pPanel is not, so no reference to
// the panel is dropped here.
ChatCell::~ChatCell() {
    CCLog("ChatCell进入析构");
    toolkit::releaseMembers({m_pOthersChat, m_sOthersIconBG, m_sOthersIcon, m_sOthersChatBG, m_lOthersName,
                             m_lOthersContent, m_pOthersBtn, m_pMenu, m_pMyselfChat, m_sMyselfIconBG, m_sMyselfIcon,
                             m_sMyselfChatBG, m_lMyselfName, m_lMyselfContent, m_pSystemChat, m_sSystemBg,
                             m_lSystemContent, m_lSystemName, m_pSpeaks});
}

bool ChatCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Other owners' nodes are refused before any name is compared. In the chain below, || stops at
    // the first name that binds.
    if (target != this) return false;
    using toolkit::bindMember;
    // Every name is answered; one this row does not know binds nothing.
    bindMember(name, CHAT_CELL_MEMBER("m_pOthersChat"), node, m_pOthersChat) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sOthersIconBG"), node, m_sOthersIconBG) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sOthersIcon"), node, m_sOthersIcon) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sOthersChatBG"), node, m_sOthersChatBG) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lOthersName"), node, m_lOthersName) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lOthersContent"), node, m_lOthersContent) ||
        bindMember(name, CHAT_CELL_MEMBER("m_pOthersBtn"), node, m_pOthersBtn) ||
        bindMember(name, CHAT_CELL_MEMBER("m_pMenu"), node, m_pMenu) ||
        bindMember(name, CHAT_CELL_MEMBER("m_pMyselfChat"), node, m_pMyselfChat) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sMyselfIconBG"), node, m_sMyselfIconBG) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sMyselfIcon"), node, m_sMyselfIcon) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sMyselfChatBG"), node, m_sMyselfChatBG) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lMyselfName"), node, m_lMyselfName) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lMyselfContent"), node, m_lMyselfContent) ||
        bindMember(name, CHAT_CELL_MEMBER("m_pSystemChat"), node, m_pSystemChat) ||
        bindMember(name, CHAT_CELL_MEMBER("m_sSystemBg"), node, m_sSystemBg) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lSystemContent"), node, m_lSystemContent) ||
        bindMember(name, CHAT_CELL_MEMBER("m_lSystemName"), node, m_lSystemName);
    return true;
}

engine::SEL_MenuHandler ChatCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(ChatCell::callBackBtn);
    return nullptr;
}

engine::extension::SEL_CCControlHandler ChatCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void ChatCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // The three layouts share one origin, so updateCell() can switch between them by visibility
    // alone.
    for (engine::CCLayer* layout : {m_pOthersChat, m_pMyselfChat, m_pSystemChat}) {
        if (layout != nullptr) layout->setPosition(engine::CCPoint(0, 0));
    }
    if (m_lSystemName != nullptr) {
        m_lSystemName->setString(" ");
        // The width must be read after the label is set to a single space, since it is the content
        // size of that text. The label keeps the space until showSystem() writes a heading.
        m_fOneSquareWide = m_lSystemName->getContentSize().width;
        CCLog("一个空格的宽度m_fOneSquareWide==%f", m_fOneSquareWide);
    }
    for (engine::CCLabelTTF* content : {m_lSystemContent, m_lOthersContent, m_lMyselfContent}) {
        if (content != nullptr) content->setString(kPlaceholder);
    }
}

// Keeps whole characters as long as they start at or before byte `limit`, so the result may run
// past the limit by up to four bytes. With limit 6 and three-byte characters, those at 0, 3 and 6
// are kept, which makes 9 bytes. A sequence broken off at the end of the text is harmless:
// append() stops at the end and the loop finishes.
std::string ChatCell::cutText(const std::string& text, size_t limit) {
    std::string kept;
    size_t at = 0;
    while (at < text.size() && at <= limit) {
        const size_t length = utf8SequenceLength(static_cast<unsigned char>(text[at]));
        kept.append(text, at, length);
        at += length;
    }
    return kept;
}

// The VIP suffix is joined before the cut, so an overlong name loses the suffix first.
std::string ChatCell::nameLine(const std::string& name, const std::string& vip) {
    std::string line = name + "(VIP" + vip + ")";
    if (line.size() < kNameBytes) return line;
    // Cut before the character that would not fit whole in 99 bytes.
    size_t end = 0;
    while (end < line.size()) {
        const size_t length = utf8SequenceLength(static_cast<unsigned char>(line[end]));
        // With 98 bytes taken and a three-byte character next, 101 exceeds 99 and the line ends at
        // 98. The line is at least kNameBytes long here, so this break is what ends the loop.
        if (end + length > kNameBytes - 1) break;
        end += length;
    }
    return line.substr(0, end);
}

void ChatCell::updateCell(CCObject* record) {
    auto* line = dynamic_cast<Speaks*>(record);
    // The new record is retained before the old one is released: when a row is refreshed with the
    // record it already holds, the reverse order could destroy it in between.
    if (line != nullptr) line->retain();
    if (m_pSpeaks != nullptr) m_pSpeaks->release();
    m_pSpeaks = line;
    // A null or foreign object drops the old record and leaves the display untouched;
    // callBackBtn() then does nothing.
    if (line == nullptr) return;
    // The channel is tested before isSelf, so a line on the system channel gets the system layout
    // whoever sent it.
    if (line->channel == kChatSystemChannel) {
        if (m_pOthersChat != nullptr) m_pOthersChat->setVisible(false);
        if (m_pMyselfChat != nullptr) m_pMyselfChat->setVisible(false);
        if (m_pSystemChat != nullptr) m_pSystemChat->setVisible(true);
        showSystem(line);
        return;
    }
    if (m_pSystemChat != nullptr) m_pSystemChat->setVisible(false);
    if (m_pOthersChat != nullptr) m_pOthersChat->setVisible(!line->isSelf);
    if (m_pMyselfChat != nullptr) m_pMyselfChat->setVisible(line->isSelf);
    showPlayer(line, line->isSelf);
}

void ChatCell::showSystem(Speaks* line) {
    const std::string heading = LangMgr::getInstance()->formatText(575, "s", kNameBytes, line->speakername.c_str());
    if (m_lSystemName != nullptr) m_lSystemName->setString(heading.c_str());
    const std::string text = cutText(line->content, kTextLimit);
    // A chat line is private: only its length is logged.
    CCLog("t== %zu bytes", text.size());
    if (m_lSystemContent != nullptr) m_lSystemContent->setString(text.c_str());
}

void ChatCell::showPlayer(Speaks* line, bool own) {
    // Both player layouts have the same parts, so the side is chosen once here and the rest of the
    // method works on either.
    engine::CCLabelTTF* name = own ? m_lMyselfName : m_lOthersName;
    engine::CCLabelTTF* content = own ? m_lMyselfContent : m_lOthersContent;
    engine::CCSprite* bubble = own ? m_sMyselfChatBG : m_sOthersChatBG;
    engine::CCSprite* iconFrame = own ? m_sMyselfIconBG : m_sOthersIconBG;
    engine::CCSprite* icon = own ? m_sMyselfIcon : m_sOthersIcon;

    if (name != nullptr) name->setString(nameLine(line->speakername, line->viplevel).c_str());
    if (content != nullptr) content->setString(cutText(line->content, kTextLimit).c_str());
    // The player's bubble grows to the left of its place, another player's to the right.
    if (bubble != nullptr) bubble->setAnchorPoint(own ? engine::CCPoint(1, 0) : engine::CCPoint(0, 0));

    Character* figure = PersonManager::getInstance()->getNpcData(line->speakertypeid);
    // Name and text are already set at this point, so a speaker type without character data still
    // shows its line; only the icon and its frame are left as they were.
    if (figure == nullptr) return;
    if (!own) CCLog("NAME==%s", figure->name.c_str());
    screenkit::setFrameFirstOf(iconFrame, {GameHelper::getQualityBg20(figure->quality)});
    screenkit::setFrameFirstOf(icon, {GameHelper::getCharacterImage(3, figure->code, kChatHeadFolder)});
}

void ChatCell::callBackBtn(CCObject*) {
    // A true result from isClickValid() ends the handler, so the press goes on only when it
    // returns false.
    if (isClickValid()) return;
    if (m_pSpeaks == nullptr || m_pPanel == nullptr) return;
    // The panel's callback may rebuild the list or give this row another record. The extra
    // references keep both the row and the record alive until the call returns, and the local
    // pointer makes sure the record released is the one retained, even if m_pSpeaks has changed
    // meanwhile.
    retain();
    Speaks* line = m_pSpeaks;
    line->retain();
    m_pPanel->subInfoCallBack(0, static_cast<CCObject*>(line));
    line->release();
    release();
}
