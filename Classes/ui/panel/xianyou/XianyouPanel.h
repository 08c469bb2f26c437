#pragma once
// The companion screen (screen type 12), built in code: five tabs over one list host, the
// player's companions (XianyouCell, kind 13), their soul stones (XianyouSoulCell, kind 14, under
// a hint), the companions that can be transformed now (XianyouHuashenCell, kind 15) and the
// combination recipes on offer (XianyouFitCell, kind 19); the fifth tab leaves for the salvation
// screen (22).  A companion row leads to the advancement screen (20), or, at its top grade, asks
// whether to lower its rank ("ReduceActorRank <id>"); a transformation row to the
// transformation screen (21), a recipe row to the combination screen (23).  Before leaving it
// remembers the list's offset and the tab, so the next companion screen opens there once.
//
// The lists hold the model's own records and are rebuilt in place on "UIUpdateSoulNPCList",
// "UIReduceActor" and "UIEvolveLevel"; in tutorial mode "UINewPlayerXianyou" ("1") hands the
// first companion that is not the main character to the transformation screen.  The question
// keeps the companion's instance id, never its record.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"

namespace engine {
class CCArray;
}  // namespace engine
class CCTableViewLayer;

class XianyouPanel : public CCPanel {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kCompanionKind = 13;
    static constexpr int kSoulKind = 14;
    static constexpr int kHuashenKind = 15;
    static constexpr int kFitKind = 19;
    static constexpr float kCellWidth = 624;
    static constexpr float kCellHeight = 178;
    static constexpr int kListPriority = -129;
    static constexpr int kHintLabelTag = 10088;
    static constexpr int kHintBackTag = 10089;
    // Cell codes.
    static constexpr int kCodeHuashen = 0;
    static constexpr int kCodeCombine = 1;
    static constexpr int kCodeCompanion = 2;
    static constexpr const char* kSheet = "image/ui/xianyou/xianyouRes.plist";
    static constexpr const char* kSheetTexture = "image/ui/xianyou/xianyouRes.png";
    static constexpr const char* kHintImage = "image/ui/common/disable/bg_055.png";

    static XianyouPanel* create();
    XianyouPanel();
    ~XianyouPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // 2 a companion row (its NPC), 1 a recipe row, 0 a transformation row (both having handed
    // the companion over through GameInfo::setSelectedNpcId); any other code does nothing.
    void cellCallBack(int code, void* record) override;
    void msgBoxCallBackOK(engine::CCObject*) override;
    void callBackReturn(engine::CCObject*) override;

    // Rebuilds the four lists from the player model, in place.
    void refreshLists();
    // Shows tab 0 … 3 in the list (tab 4 leaves for the salvation screen).
    void showTab(int tab);
    // The list head's tab selector (the pressed tab's tag).
    void onTabSelected(engine::CCObject* sender);

    void onSoulListChanged(engine::CCObject*);
    void onNewPlayerGuide(engine::CCObject* payload);
    void onEvolveLevel(engine::CCObject*);
    void onReduceActor(engine::CCObject*);

    int getShownTab() const { return m_nShownTab; }
    CCTableViewLayer* getTableLayer() const { return m_tableLayer; }
    engine::CCArray* getNpcList() const { return m_npcList; }
    engine::CCArray* getSoulList() const { return m_soulList; }
    engine::CCArray* getHuashenList() const { return m_huashenList; }
    engine::CCArray* getCombineList() const { return m_combineList; }
    const std::string& getReduceNpcId() const { return m_reduceNpcId; }

private:
    void showSoulHint(bool shown);
    void leaveFor(int type, const std::string& advanceNpcId);

    engine::CCArray* m_npcList = nullptr;      // retained
    engine::CCArray* m_soulList = nullptr;     // retained
    engine::CCArray* m_huashenList = nullptr;  // retained
    engine::CCArray* m_combineList = nullptr;  // retained
    CCTableViewLayer* m_tableLayer = nullptr;  // a child
    bool m_bFirstTab = true;
    bool m_bGuideObserved = false;
    bool m_bObserving = false;
    int m_nShownTab = -1;
    std::string m_reduceNpcId;
    screenkit::ListOffsetKeeper m_keeper;
};
