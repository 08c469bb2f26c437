#pragma once
// The usage-analytics facade: it keeps the player facts it is given and logs each one
// ("aaaaaa   ..."); its event operations do nothing, and nothing leaves the device.
//
// The recruiting screen leaves a pending single draw here (m_nPendingDraw 1 and its price)
// before it sends the draw; the recruit reply's handler reports and clears it.
//
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "Classes/Singleton.h"

// One operation as a call observer sees it: its name and its arguments as text.
struct AnalyticsCall {
    std::string operation;  // "setLevel", "onPurchase", ...
    std::vector<std::string> arguments;
};

class Kelvoran_Analytics : public Singleton<Kelvoran_Analytics> {
public:
    void setServer(const std::string& server);
    void setAccount(const std::string& account);
    void setAccountName(const std::string& name);
    void setChannel(const std::string& channel);
    void setLevel(int level);
    void setSex(int sex);
    // Called by each setter; does nothing.
    void updateAccount();

    // Events: nothing is recorded or logged.
    void onPurchase(const std::string& item, int count, double price);
    void onStageBegin(const std::string& stageId);
    void onBattleWon();
    void onBattleLost();
    void onTopUpSuccess();

    const std::string& getServer() const { return m_server; }
    const std::string& getAccount() const { return m_account; }
    const std::string& getAccountName() const { return m_account_name; }
    const std::string& getChannel() const { return m_channel; }
    int getLevel() const { return m_level; }
    int getSex() const { return m_sex; }

    // The name of the item about to be bought: the shop's cells write it as a purchase starts,
    // the purchase pop-up reports it with the purchase.
    void setPurchaseItem(const std::string& name) { m_purchaseItem = name; }
    const std::string& getPurchaseItem() const { return m_purchaseItem; }

    // A single draw bought with gold awaits its reply (1), and its price (50, 100 or 300).
    int m_nPendingDraw = 0;
    int m_nPendingDrawPrice = 0;

    // Tests only: sees every operation with its arguments (empty in production).
    static void setCallObserver(std::function<void(const AnalyticsCall&)> observer);

private:
    friend class Singleton<Kelvoran_Analytics>;
    Kelvoran_Analytics() = default;
    // A setter's work: observed, stored, its line logged with the value, updateAccount.
    void keepText(const char* operation, const char* line, std::string* field, const std::string& value);
    void keepNumber(const char* operation, const char* line, int* field, int value);

    std::string m_server;
    std::string m_account;
    std::string m_account_name;
    std::string m_channel;
    int m_level = 0;
    int m_sex = 0;
    std::string m_purchaseItem;
};
