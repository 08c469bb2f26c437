#pragma once
// One row of the chat list (cell kind 31, read from "ccb/ChatCell"), 630 x 108 whatever its
// text, in one of three layouts: a system message (channel 4), the player's own message or
// another player's.  A player's message shows the speaker's head in its quality frame, the
// name line "NAME(VIPn)" and the text cut to what a bubble holds; another player's head
// carries the button that asks the panel to open the player pop-up (subInfoCallBack with 0 and
// the message).
//
// The row keeps a reference to its message: the chat list drops its oldest message when a
// 21st arrives, and a row still showing it keeps it valid.  No text of a message is logged.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class Speaks;

class ChatCell : public TableCell {
public:
    // The bytes a bubble's text starts within, and the placeholder shown until a message is.
    static constexpr size_t kTextLimit = 144;
    static constexpr const char* kPlaceholder = "******************";
    // The name lines' room (a longer line is cut on a character boundary).
    static constexpr size_t kNameBytes = 100;

    static ChatCell* create();
    ~ChatCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is a Speaks; anything else leaves the row as it is, without a
    // message (its button then does nothing).
    void updateCell(engine::CCObject* record) override;

    // The head's button: a tap hands the message to the panel.
    void callBackBtn(engine::CCObject* sender);

    // The leading part of `text` a bubble shows: every character that starts at a byte index
    // of at most `limit`, whole.  A character's length is read from its lead byte (a byte that
    // starts no valid sequence counts as one), so a valid text is cut on a character boundary.
    static std::string cutText(const std::string& text, size_t limit);
    // "NAME(VIPn)" cut on a character boundary to at most 99 bytes.
    static std::string nameLine(const std::string& name, const std::string& vip);

    Speaks* getSpeaks() const { return m_pSpeaks; }
    float getOneSquareWide() const { return m_fOneSquareWide; }
    engine::CCLayer* getOthersChat() const { return m_pOthersChat; }
    engine::CCLayer* getMyselfChat() const { return m_pMyselfChat; }
    engine::CCLayer* getSystemChat() const { return m_pSystemChat; }
    engine::CCMenuItemImage* getOthersButton() const { return m_pOthersBtn; }
    engine::CCLabelTTF* getOthersName() const { return m_lOthersName; }
    engine::CCLabelTTF* getOthersContent() const { return m_lOthersContent; }
    engine::CCLabelTTF* getMyselfName() const { return m_lMyselfName; }
    engine::CCLabelTTF* getMyselfContent() const { return m_lMyselfContent; }
    engine::CCLabelTTF* getSystemName() const { return m_lSystemName; }
    engine::CCLabelTTF* getSystemContent() const { return m_lSystemContent; }
    engine::CCSprite* getOthersBubble() const { return m_sOthersChatBG; }
    engine::CCSprite* getMyselfBubble() const { return m_sMyselfChatBG; }
    engine::CCSprite* getOthersIcon() const { return m_sOthersIcon; }
    engine::CCSprite* getOthersIconBG() const { return m_sOthersIconBG; }
    engine::CCSprite* getMyselfIcon() const { return m_sMyselfIcon; }
    engine::CCSprite* getMyselfIconBG() const { return m_sMyselfIconBG; }

private:
    void showSystem(Speaks* line);
    // The own or the other layout's name, text, bubble anchor and head.
    void showPlayer(Speaks* line, bool own);

    engine::CCLayer* m_pOthersChat = nullptr;
    engine::CCSprite* m_sOthersIconBG = nullptr;
    engine::CCSprite* m_sOthersIcon = nullptr;
    engine::CCSprite* m_sOthersChatBG = nullptr;
    engine::CCLabelTTF* m_lOthersName = nullptr;
    engine::CCLabelTTF* m_lOthersContent = nullptr;
    engine::CCMenuItemImage* m_pOthersBtn = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLayer* m_pMyselfChat = nullptr;
    engine::CCSprite* m_sMyselfIconBG = nullptr;
    engine::CCSprite* m_sMyselfIcon = nullptr;
    engine::CCSprite* m_sMyselfChatBG = nullptr;
    engine::CCLabelTTF* m_lMyselfName = nullptr;
    engine::CCLabelTTF* m_lMyselfContent = nullptr;
    engine::CCLayer* m_pSystemChat = nullptr;
    engine::extension::CCScale9Sprite* m_sSystemBg = nullptr;
    engine::CCLabelTTF* m_lSystemContent = nullptr;
    engine::CCLabelTTF* m_lSystemName = nullptr;
    Speaks* m_pSpeaks = nullptr;  // retained
    float m_fOneSquareWide = 0;
};

class ChatCellLoader : public PanelLoader<ChatCellLoader, ChatCell> {};
