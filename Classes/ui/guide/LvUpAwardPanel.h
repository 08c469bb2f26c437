#pragma once
// The pop-up shown after a level-up of the player (kind 1), the temple (kind 2) or the alchemy
// (kind 3): two lines of facts about the new level, the VIP line (the next VIP level worth
// having and the bonus it gives on the level's "40002" award) and the level's first four
// awards.  The hub reads it from "ccb/LvUpAwardPanel" with LvUpAwardPanelLoader and calls
// setLevel once before showing it; only its close button ends it, every touch it gets is
// swallowed.
//
// An award list shorter than four leaves the spare slots hidden (button, icon and text), and
// a press on a hidden slot does nothing; a level without a table row shows the fact lines and
// no awards (one log line).
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardData;

class LvUpAwardPanel : public TipLayer,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver,
                       public engine::CCNodeLoaderListener,
                       public LevelUpAwardPort {
public:
    static constexpr int kSlots = 4;

    static LvUpAwardPanel* create();
    ~LvUpAwardPanel() override;

    bool init() override;
    using TipLayer::init;
    // Logs its priority and takes the touch.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Its own touch at p, both menus at p - 1.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Kind 1 to 3: the fact lines, the VIP line and the awards of that level-up.
    void setLevel(int kind) override;

    // "close": announces the end (the new-function pop-up, the VIP rewards screen), then
    // removes the pop-up.
    void close(engine::CCObject* sender);
    // An award button: the information of the award in that slot.
    void callBackIcon(engine::CCObject* sender);

    int getLvUpType() const { return m_nLvUpType; }
    engine::CCArray* getAwardArray() const { return m_pAwardArray; }
    engine::CCNode* getExplainNode() const { return explainNode; }
    engine::CCNode* getInfoLine(int line) const { return line == 1 ? node1 : node2; }
    engine::CCMenuItemImage* getItemBg(int slot) const;
    engine::CCSprite* getItemIcon(int slot) const;
    engine::CCLabelTTF* getItemName(int slot) const;
    engine::CCLabelTTF* getVipLabel() const { return vip; }
    engine::CCLabelTTF* getBonusLabel() const { return jiangli; }

    // The advertised VIP level and bonus per cent for a player at `vipLevel`.
    static void vipOffer(int vipLevel, int* level, int* bonus);
    // A "40002" count after the VIP bonus of `vipLevel` (truncated toward zero).
    static int bonusCount(int count, int vipLevel);

private:
    void initExplain(int kind);
    void layoutExplain();
    void setInfoLine(engine::CCNode* line, const std::string& title, const std::string& value, bool showValue);
    void initAwards(int kind);
    void setAwardItem(int slot, AwardData* award);
    void hideSlot(int slot);

    engine::CCNode* awardNode = nullptr;
    engine::CCMenu* m1 = nullptr;
    engine::CCNode* explainNode = nullptr;
    engine::CCMenuItemImage* itemBg[kSlots] = {};
    engine::CCSprite* itemIcon[kSlots] = {};
    engine::CCLabelTTF* names[kSlots] = {};
    engine::CCLabelTTF* vip = nullptr;
    engine::CCLabelTTF* jiangli = nullptr;
    engine::CCMenu* m2 = nullptr;
    engine::CCNode* node1 = nullptr;
    engine::CCNode* node2 = nullptr;
    int m_nLvUpType = 0;
    engine::CCArray* m_pAwardArray = nullptr;  // retained
};

class LvUpAwardPanelLoader : public engine::CCNodeLoaderFor<LvUpAwardPanelLoader, LvUpAwardPanel> {};
