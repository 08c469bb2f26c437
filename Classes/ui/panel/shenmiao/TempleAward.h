#pragma once
// The two pop-ups that report what a completed temple task brought (read from "ccb/TempleAwardOne"
// and "ccb/TempleAwardTwo" in the common frame): the believers and merit gained as "+" figures,
// doubled ("+half" and "x2", with a line naming the companion) when the player owns the task's
// special companion; TempleAwardTwo also shows one award item whose icon opens its information.
// The temple screen puts TempleAwardOne under host tag 1 and TempleAwardTwo under tag 0.
//
// Closing either ends the showing of the task result: the temple flag goes down, and when a
// level-up award was held back meanwhile, "UIUpdateFightResult" lets it through now.  A task id
// without a row shows the single form.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardData;
class CommonInfo;

// What both pop-ups share: the frame, the figures, the doubled line and the closing.
class TempleAwardBase : public TipLayer,
                        public engine::CCBMemberVariableAssigner,
                        public engine::CCBSelectorResolver,
                        public engine::CCNodeLoaderListener {
public:
    static constexpr float kDoubleLineHeight = 42.0f;
    ~TempleAwardBase() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void setLayerPriority(int priority) override;

    // Believers b and merit m gained by task `taskId`.
    void setTaskResult(int believers, int merit, const std::string& taskId);
    void close(engine::CCObject* sender = nullptr);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getBelieverLabel() const { return believerLabel; }
    engine::CCLabelTTF* getMeritLabel() const { return meritLabel; }
    engine::CCNode* getDoubleAwardNode() const { return m_pDoubleAwardNode; }
    engine::CCLabelTTF* getAwardExplain() const { return awardExplain; }

    // Lays the doubled line's children 1 to 4 out left to right (x only; the running sum of
    // widths truncated after each), the background (0) and the line at the total width x 42.
    static void layOutDoubleLine(engine::CCNode* line);

protected:
    // `height` of the frame, `name` the panel name.
    bool initAward(const char* logLine);
    void layOutFrame(float height, const char* name);
    screenkit::PriorityChain m_chain;

    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* believerLabel = nullptr;
    engine::CCLabelTTF* meritLabel = nullptr;
    engine::CCNode* m_pDoubleAwardNode = nullptr;
    engine::CCLabelTTF* awardExplain = nullptr;
};

class TempleAwardOne : public TempleAwardBase {
public:
    static TempleAwardOne* create();
    ~TempleAwardOne() override;
    bool init() override;
    using TipLayer::init;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
};

class TempleAwardTwo : public TempleAwardBase {
public:
    static TempleAwardTwo* create();
    ~TempleAwardTwo() override;
    bool init() override;
    using TipLayer::init;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The award shown: its name, quality frame and icon ("item025_b.png" when the icon's frame
    // is not loaded); the second argument is not used.
    void setAwardData(AwardData* award, int unused = 0);
    // Opens the shown award's information (types without a pop-up open nothing).
    void callBackInfo(engine::CCObject* sender);

    int getAwardType() const { return m_awardType; }
    const std::string& getAwardId() const { return m_awardId; }
    engine::CCMenuItemImage* getIconBG() const { return m_sIconBG; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCLabelTTF* getName() const { return m_lName; }

private:
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_sIconBG = nullptr;
    engine::CCLabelTTF* m_lName = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    int m_awardType = 0;
    std::string m_awardId;
};

class TempleAwardOneLoader : public PanelLoader<TempleAwardOneLoader, TempleAwardOne> {};
class TempleAwardTwoLoader : public PanelLoader<TempleAwardTwoLoader, TempleAwardTwo> {};
