#pragma once
// The top-up award box of the top-up screen's goods view ("ccb/RechargeAward", child tag 1 of
// the goods view): the one award the player works towards next, in the order first top-up
// award, second top-up award, daily top-up award.  It shows the award's title, up to four
// award slots (for the first two awards the bonus gold entry comes first) and either the
// waiting area or the claim button.  The claim sends the award's command and removes the box;
// the screen builds a new one when the reply has come.
//
// A kind whose row the reward table lacks shows the bonus entry alone (first and second award)
// or nothing (daily award), with one log line.  The box owns its award records; an icon's tap
// reads the record at the button's place, so a list rebuilt meanwhile is never read freed.
#include <string>

#include "Classes/PanelFactory.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class AwardData;
class Person;

class RechargeAward : public engine::CCLayer,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCNodeLoaderListener,
                      public engine::CCBSelectorResolver {
public:
    enum Kind { kFirst = 0, kSecond = 1, kDaily = 2 };
    static constexpr int kSlotCount = 4;
    // The icon menu under the award area, and the first icon button's tag.
    static constexpr int kIconMenuTag = 10;
    static constexpr int kFirstIconTag = 11;
    // The bonus entry of the first two awards (its icon opens nothing).
    static constexpr int kBonusEntryType = 105;

    // The kind and state the player's flags choose.
    struct Choice {
        Kind kind;
        bool claimable;
        bool buttonEnabled;
    };
    static Choice choose(Person& person);
    // The reward-table key of a kind (2026, 2029, 2032).
    static int rewardIndex(Kind kind) { return static_cast<int>(kind); }

    static RechargeAward* create();
    RechargeAward();
    ~RechargeAward() override;

    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The icon menu and the claim menu at `priority`.
    void setMenuPriority(int priority);
    // Chooses the kind and state from the player's flags and shows them; no player, nothing.
    void updateAward();
    // The command of a kind's claim.
    static const char* claimCommand(Kind kind);
    // Shows the award of the current kind with `awardText` (the reward row's), claimable or
    // waiting, the claim button enabled or not.
    void showAward(const std::string& awardText, bool claimable, bool buttonEnabled);

    // The claim button: the kind's command, then the box removes itself.
    void callBackBtn(engine::CCObject* sender);
    // An award icon: the information pop-up of the award at the button's place.
    void callBackAwardIcon(engine::CCObject* sender);

    Kind getKind() const { return m_kind; }
    engine::CCArray* getAwards() const { return m_pAwards; }
    engine::CCNode* getAwardsNode() const { return m_awardsNode; }
    engine::CCNode* getWaitingNode() const { return m_titleNode; }
    engine::CCNode* getClaimNode() const { return m_btnNode; }
    engine::CCSprite* getTitle() const { return m_sTitle; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getClaimButton() const { return m_pGetBtn; }
    engine::extension::CCScale9Sprite* getBackground() const { return m_pBg; }
    engine::CCMenu* getIconMenu() const;
    // The slot of index 0 to 3 (child tag index + 1 of the award area), or null.
    engine::CCNode* getSlot(int index) const;
    // The background file shown last.
    const std::string& getBackgroundFile() const { return m_backgroundFile; }

private:
    void setAwardSlot(engine::CCNode* slot, AwardData* award, engine::CCNode* iconButton);

    engine::CCNode* m_titleNode = nullptr;
    engine::CCSprite* m_sTitle = nullptr;
    engine::CCNode* m_awardsNode = nullptr;
    engine::CCNode* m_awardNodes[kSlotCount] = {nullptr, nullptr, nullptr, nullptr};
    engine::CCNode* m_btnNode = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_menuFont = nullptr;
    engine::CCMenuItemImage* m_pGetBtn = nullptr;
    engine::extension::CCScale9Sprite* m_pBg = nullptr;
    engine::CCArray* m_pAwards = nullptr;  // retained; owns its records
    Kind m_kind = kFirst;
    std::string m_backgroundFile;
};

class RechargeAwardLoader : public PanelLoader<RechargeAwardLoader, RechargeAward> {};
