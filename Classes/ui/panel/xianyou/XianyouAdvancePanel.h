#pragma once
// The advancement screen (screen type 20, read from "ccb/XianyouAdvancePanel"): one companion
// raised by one grade.  It shows the companion's full figure, its name, grade and four figures
// now and at the next grade (the XNpcStrengthen step of its quality added), the talent the next
// grade brings (text 353 for a talent, 383 for a skill) and up to three materials of the next
// grade, each with its quality frame, icon and held/needed count (green when enough, red when
// not).  A requirement of no entry hides the three slots; one of more than three shows its first
// three; the advance button weighs every entry.
//
// Advance sends "upgradeActorRank <id> false" when nothing is missing; otherwise it asks: below
// VIP 5 texts 313 + 71, whose OK opens the market on page 1; from VIP 5 texts 313 + 79 with the
// price of what is missing (XItem "dollar" each), whose OK sends "upgradeActorRank <id> true"
// when the player's dollar covers the price and otherwise asks 270 (OK to the market).  With no
// XNpcStrengthen row for the next grade the next figures read "--" and the button refuses (logged,
// nothing sent).  A material's icon posts "UIShowTemplateItemInfo" with its template id.
//
// The screen keeps the companion's instance id and looks the companion up at each use.  On
// "UI_AdvanceResult" it opens the result pop-up, unless the reply's flag (a CCBool) says the
// advancement failed: then it refreshes itself from the model, and the server's notice tells the
// player why.  "UI_AdvancePanelRefresh" refreshes it.  Main thread only.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCNode;
}  // namespace engine
class AwardData;
class NPC;

class XianyouAdvancePanel : public CCPanel, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kPortraitTag = 300;
    static constexpr int kSlotCount = 3;
    static constexpr int kPayVip = 5;
    // Question codes.
    static constexpr int kAskPay = 0;
    static constexpr int kAskMarket = 1;
    static constexpr const char* kFigureFolder = "image/element/character/renwu/";

    static XianyouAdvancePanel* create();
    ~XianyouAdvancePanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows an NPC (the companion panel hands it over); anything else changes nothing.
    void refreshData(void* npc) override;
    void msgBoxCallBackOK(engine::CCObject*) override;

    void onClose(engine::CCObject* sender);
    void onAdvance(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);
    void onAdvanceResult(engine::CCObject* success);
    void onPanelRefresh(engine::CCObject*);

    // The companion shown, looked up by its instance id; null when the player no longer owns it.
    NPC* getNpc() const;
    const std::string& getNpcId() const { return m_npcId; }
    engine::CCArray* getNeedArray() const { return m_needArray; }
    int getNeedDollar() const { return m_needDollar; }
    bool hasNextGradeRow() const { return m_bNextRow; }
    engine::CCNode* getNeedNode() const { return m_needNode; }
    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getImageNode() const { return m_imgNode; }
    engine::CCLabelTTF* getInbornLabel() const { return m_inbornLabel; }

private:
    XianyouAdvancePanel() = default;
    friend XianyouAdvancePanel* panelCreate<XianyouAdvancePanel>();

    void showPortrait(const NPC& npc);
    void setInfoNode(engine::CCNode* group, const NPC& npc, bool isNext);
    void refreshInbornLabel(const NPC& npc);
    void refreshNeedNode();
    bool setNeedItem(engine::CCNode* slot, AwardData& award);
    // The missing materials as (template id, count missing), in requirement order.
    engine::CCArray* collectMissingItems() const;

    engine::CCNode* m_needNode = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_imgNode = nullptr;
    engine::CCLabelTTF* m_inbornLabel = nullptr;
    engine::CCArray* m_needArray = nullptr;  // retained
    std::string m_npcId;
    int m_needDollar = 0;
    bool m_bNextRow = true;
    bool m_bObserving = false;
};

class XianyouAdvancePanelLoader : public engine::CCNodeLoaderFor<XianyouAdvancePanelLoader, XianyouAdvancePanel> {};
