#pragma once
// The duel hall's worship page of the trials hub (page kind 6, read from "ccb/PVPCanbaiPanel"
// with PVPCanbaiPanelLoader, the hub as owner), shown while the duel cannot be fought: the
// player everybody may worship now (name, level, full figure), the time left until the hall
// opens again (text 222 with hours, minutes and seconds; whole days are dropped) and the
// worship button.
//
// The page keeps no state of its own beyond its countdown: it redraws from the shared status
// record (LundaoManager) on entry and when the hub calls updateView on "UIUpdateLundao".
// Worshipping sends "AdmireLundao" and clears the record's may-worship flag at once, so a second
// tap before the answer toasts 131 instead of sending again; the button's look follows
// "UIUpdateAdmireLundao".  The countdown lives in the record: each second it shows the time
// left and stores one second less; the tick that leaves nothing shows 0, stops and sends
// "GetLundaoStatus".
#include <cstdint>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/Views.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class LundaoStatusData;

class PVPCanbaiPanel : public PanelCell, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kPageType = 6;
    static constexpr int kRefusedText = 131;
    static constexpr int kTimeText = 222;
    static constexpr int kNameTag = 0;
    static constexpr int kLevelTag = 1;

    static PVPCanbaiPanel* create();
    ~PVPCanbaiPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    // Shows a time left of 0.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Redraws the page from the status record and starts the countdown when time is left.
    void updateView();
    // The worship button and the button over the figure (which does nothing).
    void callBackCanbaiBtn(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject*) {}

    // The countdown text: text 222 with the hour, minute and second of the UTC breakdown of
    // `seconds` (below 0 reads 0).
    static std::string timeText(int64_t seconds);

    engine::CCLabelTTF* getTimeLabel() const { return m_lHourLabel; }
    engine::CCLabelTTF* getNameLabel() const;
    engine::CCLabelTTF* getLevelLabel() const;
    engine::CCMenuItemImage* getAdmireButton() const { return m_pAdmireBtn; }
    engine::CCSprite* getCaption() const { return m_sBtnFont; }
    engine::CCSprite* getFigure() const { return m_sIconSprite; }
    engine::CCNode* getNameNode() const { return nameNode; }
    const std::string& getFigureFile() const { return m_sFigureFile; }
    bool isCountingDown() const { return m_bCountdown; }

private:
    void showName(const std::string& name, const std::string& level);
    void showFigure(int64_t actorTemplateId);
    void setAdmireState(bool mayWorship);
    void showTime(int64_t seconds);
    void countDown(float dt);
    void onAdmireUpdated(engine::CCObject*);

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCMenuItemImage* m_pAdmireBtn = nullptr;
    engine::CCSprite* m_sIconSprite = nullptr;
    engine::CCLabelTTF* m_lHourLabel = nullptr;
    engine::CCNode* nameNode = nullptr;
    engine::CCSprite* m_sBtnFont = nullptr;
    bool m_bCountdown = false;
    LundaoStatusData* m_pStatusData = nullptr;  // LundaoManager's record, which lives for the run
    std::string m_sFigureFile;
    screenkit::TextureLease m_figure;  // at most one figure texture in the cache
};

class PVPCanbaiPanelLoader : public PanelLoader<PVPCanbaiPanelLoader, PVPCanbaiPanel> {};
