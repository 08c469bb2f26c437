#pragma once
// The combination screen (screen type 23, read from "ccb/XianyouCombinePanel"): one companion the
// player may obtain by merging others.  It shows the target's figure, name and quality frame, the
// up to eight companions its recipe consumes (owned ones in colour, missing ones grey, empty
// positions without their frame) and the combination pills held against those needed.
//
// The target is the template id the combination row left in `GameInfo::getSelectedNpcId`; the
// screen reads it when it enters.  Combine weighs, in this order: too few pills (question 429,
// OK to the market's page 1), a guardian among the owned companions (question 147, OK goes on
// with the later checks and is not asked again), two or more missing (toast 552), all owned
// ("CombineBudda <recipe> false", or toast 82 while one of them stands in the line-up), exactly
// one missing: of quality 4 or 5 or above toast 328 or 53 (no price is defined above quality 5,
// so it is refused like 5), a line-up companion toast 82, VIP below 6 question 32 (OK to top-up),
// else question 298 with the missing companion's price, whose OK sends "CombineBudda <recipe>
// true" when the player's dollar covers it and otherwise asks 322 (OK to top-up).  Cancel on any
// question changes nothing.  Main thread only.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCNode;
class CCSprite;
}  // namespace engine
class CombineBuddaData;

class XianyouCombinePanel : public CCPanel, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kPositions = 8;
    // A position's state.
    static constexpr int kMissing = 0;
    static constexpr int kOwned = 1;
    static constexpr int kEmpty = 2;
    // Question codes.
    static constexpr int kAskPay = 1;
    static constexpr int kAskTopUpDollar = 2;
    static constexpr int kAskTopUpVip = 3;
    static constexpr int kAskGuardian = 4;
    static constexpr int kAskPills = 5;
    static constexpr int kPayVip = 6;
    static constexpr const char* kPillTemplate = "40020";
    static constexpr const char* kFigureFolder = "image/element/character/renwu/";
    static constexpr const char* kFigureStandIn = "image/element/character/renwu/friend010_a.png";

    static XianyouCombinePanel* create();
    ~XianyouCombinePanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void msgBoxCallBackOK(engine::CCObject*) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    void onInfo(engine::CCObject* sender);
    void onCombine(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    int getRequiredCount() const { return m_requiredCount; }
    void setRequiredCount(int count) { m_requiredCount = count; }
    int getOwnedCount() const { return m_ownedCount; }
    void setOwnedCount(int count) { m_ownedCount = count; }
    int getPositionState(int k) const { return k >= 0 && k < kPositions ? m_positionState[k] : kEmpty; }
    const std::string& getTargetId() const { return m_targetId; }
    bool canSubstitute() const { return m_canSubstitute; }
    int getSubstituteRefusal() const { return m_substituteRefusal; }
    int getSubstitutePrice() const { return m_substitutePrice; }
    bool hasGuardian() const { return m_someGuardian; }
    const std::string& getNpcImagePath() const { return m_npcImagePath; }
    engine::CCLabelTTF* getNameLabel() const { return m_nameLabel; }
    engine::CCLabelTTF* getCountLabel() const { return m_countLabel; }
    engine::CCMenu* getIconMenu() const { return m_iconMenu; }
    engine::CCNode* getIconNode() const { return m_iconNode; }
    engine::CCNode* getFrameNode() const { return frameNode; }

private:
    XianyouCombinePanel() = default;
    friend XianyouCombinePanel* panelCreate<XianyouCombinePanel>();

    void updateCombineInfo();
    void showFigure(const std::string& code);
    void setRequirementIcon(const std::string& requirement, int k);
    // The recipe of the target, looked up at each use (the table owns it).
    CombineBuddaData* recipe() const;
    void sendCombine(bool pay) const;
    void ask(int code, const std::string& text);

    engine::CCLabelTTF* m_nameLabel = nullptr;
    engine::CCLabelTTF* m_countLabel = nullptr;
    engine::CCMenu* m_iconMenu = nullptr;
    engine::CCNode* m_iconNode = nullptr;
    engine::CCSprite* m_qualityBg = nullptr;
    engine::CCSprite* m_npcImg = nullptr;
    engine::CCNode* frameNode = nullptr;

    int m_requiredCount = 0;
    int m_ownedCount = 0;
    std::string m_targetId;
    int m_positionState[kPositions] = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    bool m_canSubstitute = true;
    int m_substituteRefusal = -1;
    int m_substitutePrice = 0;
    bool m_someInLineup = false;
    bool m_enoughPills = false;
    bool m_someGuardian = false;
    std::string m_npcImagePath;
};

class XianyouCombinePanelLoader : public engine::CCNodeLoaderFor<XianyouCombinePanelLoader, XianyouCombinePanel> {};
