#pragma once
// The message box of the purchase prompts.  Instead of one text it lays out lines of white text
// pieces and orange values (a price followed by the currency icon "bg_016.png"), built from
// language texts, the prompt's arguments and the player's values.  It reads the plain box's
// scene file through MessageBoxExLoader and keeps its buttons and answers; MessageCenter opens
// it through MessageBoxManager with a DT_MessageEx record in place of the text.
//
// It always shows two buttons, the dim layer and the close button.  OK on a purchase prompt
// (types 2 to 4) answers but leaves the box open: MessageCenter removes it when its next
// prompt opens.
#include <string>

#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"

class MessageBoxEx : public MessageBox {
public:
    // Prompt types.
    enum Type {
        kAttackTimes = 1,
        kBuyStamina = 2,
        kBuyQi = 3,
        kBuyGodStamina = 4,
        kVipTooLow = 5,
        kShortage = 6,
        kCoolDown = 7,
        kRevive = 8,
    };
    static constexpr float kPieceGap = 5;
    static constexpr float kSecondLineDrop = 95;
    static constexpr float kIconGap = 10;

    static MessageBoxEx* create();
    ~MessageBoxEx() override;

    virtual int getType() { return m_type; }
    virtual void setType(int type) { m_type = type; }

    // Fills the box for the record's type (1 to 8; `mode` and the flags are not read).  A text,
    // or an object that is no DT_MessageEx, logs and is handled as the plain box handles a null
    // text.
    void setMsg(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim, bool close) override;
    void callBackSure(engine::CCObject* sender) override;

    // The container of the laid-out lines; null before the first setMsg.
    engine::CCNode* getContentNode() const { return m_content; }

    // The piece makers: a node holding a white (text) or orange (value) label anchored at its
    // left middle; a value may carry the currency icon 10 points after the label.
    static engine::CCNode* createTextLabel(const std::string& text);
    static engine::CCNode* createValueLabel(const std::string& text, bool withIcon);
    // The type-6 message for the type whose price the player lacked.
    static std::string shortageText(int shortType);

private:
    void buildAttackTimesLines(DT_MessageEx* record);
    void buildPurchaseLines(DT_MessageEx* record, int kind);
    void buildVipLines();
    void buildCoolDownLines(DT_MessageEx* record);
    void buildReviveLines();

    // Layout: a piece at a fixed point, after the previous piece on its line, or below the
    // piece that starts a line.
    engine::CCNode* place(engine::CCNode* piece, engine::CCPoint at);
    engine::CCNode* after(engine::CCNode* piece, engine::CCNode* previous);
    engine::CCNode* below(engine::CCNode* piece, engine::CCNode* lineStart);

    int m_type = 0;
    engine::CCNode* m_content = nullptr;  // a child, not retained separately
};

class MessageBoxExLoader : public engine::CCNodeLoaderFor<MessageBoxExLoader, MessageBoxEx> {};
