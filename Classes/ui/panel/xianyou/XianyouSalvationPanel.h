#pragma once
// The salvation screen (screen type 22, read from "ccb/XianyouSalvationPanel", no owner): the
// free companions on the left (none in the line-up, none guarding), the player's souls on the
// right, two entries a row (cell kind 38).  Tapping entries selects them; two select-all
// buttons take every soul up to quality 2 ("callBackSelectAllLeft", mode 2) or 1
// ("callBackSelectAllRight", mode 1) as a switch; the merit of the selection shows in m_pCount.
// The right button sends the selection as one "ReleaseSoul <id>:<kind>:<count>,…" (companions
// in selection order, then the souls: in a select-all mode every soul of the mode's qualities
// in spirit-list order, else the tapped ones in selection order); the left one clears it.  The
// reply's "UIReleaseSoul" shows text 148 with the merit gained, clears the selection and
// rebuilds both lists.  The exit button goes back to the previous screen; the exchange button
// to the event hub's page 13.
//
// The selection holds instance ids as the server's decimal text, so a 64-bit id is never cut.
// The soul part of the command is built from the current selection and mode at every press, so
// a press that got an error notice instead of a reply, pressed again, sends the same entries.
// Main thread only.
#include <string>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;

class XianyouSalvationPanel : public CCPanel, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kMemberCount = 15;
    static constexpr int kCellKind = 38;
    static constexpr int kListPriority = -129;
    static constexpr int kMenuPriority = -256;
    static constexpr int kCountInfoZ = 1000;

    static XianyouSalvationPanel* create();
    ~XianyouSalvationPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    int getTotalGongdeValue() const { return m_nTotalGongdeValue; }
    void setTotalGongdeValue(int value);
    bool isHaveSelected() const { return m_bHaveSelected; }
    void setHaveSelected(bool selected);
    int getSelectAllType() const { return m_nSelectAllType; }
    void setSelectAllType(int type);
    int getNpcGongdeValue() const { return m_nNpcGongdeValue; }
    void setNpcGongdeValue(int value) { m_nNpcGongdeValue = value; }
    int getSoulGongdeValue() const { return m_nSoulGongdeValue; }
    void setSoulGongdeValue(int value) { m_nSoulGongdeValue = value; }
    void refreshPanel();

    // The cell's calls: an entry (its instance id as text; kind 0 companion, 1 soul) selected
    // or, for a companion, unselected; then its merit; a soul of several stones.
    void selectEntry(const std::string& id, int kind, bool add);
    void addGongdeValue(int merit, int kind, bool add);
    void showCountInfo(const std::string& typeId);

    // Buttons.
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);
    void callBackExit(engine::CCObject* sender);
    void callBackSelectAllLeft(engine::CCObject* sender);
    void callBackSelectAllRight(engine::CCObject* sender);
    void onExchange(engine::CCObject* sender);
    // "UIReleaseSoul": the payload (a CCString of the merit gained) is read, not kept.
    void updateReleaseSoul(engine::CCObject* payload);

    // The selection: companion ids in selection order, souls' ids and stone counts.
    const std::vector<std::string>& selectedNpcIds() const { return m_npcIds; }
    const std::vector<std::string>& selectedSoulIds() const { return m_soulIds; }
    bool hasLowSoul() const { return m_bHaveBing; }
    bool hasMiddleSoul() const { return m_bHaveYi; }
    CCTableViewLayer* getLeftTable() const { return m_pLeftTable; }
    CCTableViewLayer* getRightTable() const { return m_pRightTable; }
    engine::CCArray* getLeftRows() const { return m_pLeftRows; }
    engine::CCArray* getRightRows() const { return m_pRightRows; }
    engine::CCLabelTTF* getCountLabel() const { return m_pCount; }
    engine::CCLabelTTF* getCurrentValueLabel() const { return m_pCurrentValue; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenu* getSubMenu() const { return m_pSubMenu; }
    engine::CCMenu* getSelectAllMenu() const { return m_pSelectAllMenu; }
    engine::CCMenu* getExchangeMenu() const { return m_pExchangeMenu; }
    engine::CCSprite* getLeftMark() const { return c1; }
    engine::CCSprite* getRightMark() const { return c2; }
    engine::CCSprite* getExitFont() const { return m_pExitFont; }

private:
    XianyouSalvationPanel() = default;
    friend XianyouSalvationPanel* panelCreate<XianyouSalvationPanel>();

    void showButtonMode(int mode);
    void selectAll(int limit, bool available, int mode, int refusalText);
    void selectAllSouls(int limit);
    void clearSoulGongde();
    // Clears every soul's mark; `keepId` (a soul's instance id, or "") keeps its own.
    void reloadSoulList(const std::string& keepId = "");
    void reloadNpcList();
    void refreshLists();

    engine::CCLabelTTF* m_pExplainLabel = nullptr;
    engine::CCSprite* m_pLeftBtnFont = nullptr;
    engine::CCSprite* m_pRightBtnFont = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenu* m_pSubMenu = nullptr;
    engine::CCSprite* m_pExitFont = nullptr;
    engine::CCLabelTTF* m_pCountLabel = nullptr;
    engine::CCLabelTTF* m_pCount = nullptr;
    engine::CCSprite* m_pLine = nullptr;
    engine::CCMenu* m_pSelectAllMenu = nullptr;
    engine::CCSprite* c1 = nullptr;
    engine::CCSprite* c2 = nullptr;
    engine::CCMenuItemImage* m_pExchangeBtn = nullptr;
    engine::CCLabelTTF* m_pCurrentValue = nullptr;
    engine::CCMenu* m_pExchangeMenu = nullptr;

    CCTableViewLayer* m_pLeftTable = nullptr;   // a child
    CCTableViewLayer* m_pRightTable = nullptr;  // a child
    engine::CCArray* m_pLeftRows = nullptr;     // retained
    engine::CCArray* m_pRightRows = nullptr;    // retained
    engine::CCArray* m_pNpcList = nullptr;      // retained
    std::vector<std::string> m_npcIds;
    std::vector<std::string> m_soulIds;
    std::vector<int> m_soulCounts;
    int m_nTotalGongdeValue = 0;
    int m_nNpcGongdeValue = 0;
    int m_nSoulGongdeValue = 0;
    int m_nAddGongdeValue = 0;
    bool m_bHaveSelected = false;
    int m_nSelectAllType = 0;
    bool m_bHaveBing = false;  // a soul of quality 1 or less
    bool m_bHaveYi = false;    // a soul of quality 2 or less
};

class XianyouSalvationPanelLoader : public PanelLoader<XianyouSalvationPanelLoader, XianyouSalvationPanel> {};
