#pragma once
// Turns purchase requests into confirmation boxes and carries out the purchase on OK.  The
// screens that offer purchases (stage list, arena, six paths, temple run) each hold one while
// they are in the scene.  Requests arrive as notifications: "UI_Task_MessageBox" with a
// DT_MessageEx, or "UIBuyStamina", "UIBuyQi", "UIBuyGodStamina".  Commands leave through
// ToolkitHooks::sendCommand.
//
// One prompt at a time: a request while a prompt is open is ignored with one log line.  A
// record whose type or arguments do not fit its type is refused with one log line.
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/actions/CCActionInstant.h"

class MessageBoxEx;

class MessageCenter : public engine::CCObject, public MessageBoxCallBack {
public:
    static constexpr int kRechargeTag = 9998;

    // A new autoreleased centre observing the four requests.
    static MessageCenter* create();
    ~MessageCenter() override;

    virtual engine::CCCallFuncO* getCallback() { return m_callback; }
    virtual void setCallback(engine::CCCallFuncO* callback);
    virtual MessageBoxEx* getBuyBox() { return m_buyBox; }
    virtual void setBuyBox(MessageBoxEx* box);

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // Opens the prompt of a DT_MessageEx record.
    void optMessage(engine::CCObject* record);
    // Builds and opens the purchase prompt of type 2, 3 or 4 at today's price.
    void askBuy(int type);
    // After a confirmed purchase prompt: sends the purchase within the VIP limit, else offers
    // the top-up (type 5).
    void optBuyTemp(int type);

    // The record of the open prompt, or null.
    DT_MessageEx* getOpenRecord() const { return m_data; }

    // A stage id fit for "BuyAttackLevelTimes %s": 1 to 20 decimal digits.
    static bool isStageId(const char* id);

private:
    MessageCenter();
    void onBuyStamina(engine::CCObject*) { askBuy(2); }
    void onBuyQi(engine::CCObject*) { askBuy(3); }
    void onBuyGodStamina(engine::CCObject*) { askBuy(4); }
    void closeBuyBox();
    void dropOpenRecord();
    void openRecharge();
    static void postPrompt(int type, engine::CCDictionary* data);

    engine::CCCallFuncO* m_callback = nullptr;  // retained
    MessageBoxEx* m_buyBox = nullptr;           // retained
    DT_MessageEx* m_data = nullptr;             // retained
};
