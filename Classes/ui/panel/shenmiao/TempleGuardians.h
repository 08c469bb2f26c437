#pragma once
// The temple's guardians: eight slots for companions outside the line-up whose presence counts
// for the line-up members' relations.  The guardians screen (read from "ccb/TempleRun_protect",
// z 550 on the temple screen) draws the slots from "UITempleAssistants" (locked by temple
// level, open and blinking, or occupied), lists the line-up members' inactive relations (cell
// kind 36, "ccb/TempleUnActiveCell") and, for a tapped open or occupied slot, opens the choice
// panel (TempleTeamPanel, z 100), whose confirm sends "SetAssistant <slot index> <companion id>".
//
// The body goes through the bounded parser: one that does not parse changes nothing.  Only the
// first eight ids are drawn; further ids are logged once and ignored.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/AutoLayer.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCMenuItemSprite;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;
class NPC;
class PerfectMatchActiveData;

class TempleRun_protect : public AutoLayer,
                          public engine::CCBSelectorResolver,
                          public engine::CCNodeLoaderListener {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kCellKind = 36;
    static constexpr int kTouchPriority = -550;
    static constexpr int kMenuPriority = -551;

    static TempleRun_protect* create();
    TempleRun_protect();
    ~TempleRun_protect() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool onAssignCCBCustomProperty(engine::CCObject*, const char*, engine::CCBValue*) override { return false; }
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

    void onClick(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void updateAssistants(engine::CCObject* msg);
    // Mode 0 locked, 1 open and empty (blinking), 2 occupied by a companion of `quality` and
    // character `code`.
    void setSlot(int mode, const std::string& quality, const std::string& code, engine::CCMenuItemSprite* button,
                 engine::CCNode* holder, int index);
    void runSlotBlink(engine::CCNode* node);
    static int getOpenSlotCount(int templeLevel);
    static int getSlotOpenLevel(int index);
    // "SetAssistant <last tapped slot index> <companion id>"; the template id is not used.
    void sendSetAssistant(const std::string& companionId, const std::string& templateId);

    static int selectedSlotTag();
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCNode* getIconNode() const { return m_iconNode; }
    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    engine::CCArray* getRelations() const { return m_pRelationArray; }

private:
    engine::CCNode* baseInfoNode = nullptr;
    engine::CCSprite* name = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenu* m_quitMenu = nullptr;
    engine::CCSprite* closeFont = nullptr;
    engine::CCNode* m_iconNode = nullptr;
    engine::CCNode* tableViewNode = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child of tableViewNode
    int m_cellWidth = 320;
    int m_cellHeight = 76;
    engine::CCArray* m_pRelationArray = nullptr;  // retained
};

class TempleUnActiveCell : public TableCell {
public:
    static TempleUnActiveCell* create();
    ~TempleUnActiveCell() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    void updateCell(engine::CCObject* record) override;
    engine::CCLabelTTF* getNameLabel() const { return npcNameLabel; }
    engine::CCLabelTTF* getRelationLabel() const { return talentNameLabel; }

private:
    engine::CCLabelTTF* npcNameLabel = nullptr;
    engine::CCLabelTTF* talentNameLabel = nullptr;
};

class TempleTeamCell : public TableCell {
public:
    static TempleTeamCell* create();
    TempleTeamCell();
    ~TempleTeamCell() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;
    void setCellExtra(int) override;
    void setCellExtra2(int priority) override;
    void setMatchNode(engine::CCNode* node, PerfectMatchActiveData* entry);
    void callBackIconBtn(engine::CCObject* sender);

    NPC* getNpc() const { return m_pNpc; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCNode* getMatchNode(int i) const { return i == 0 ? perfectMatchNode1 : perfectMatchNode2; }

private:
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCNode* perfectMatchNode1 = nullptr;
    engine::CCNode* perfectMatchNode2 = nullptr;
    NPC* m_pNpc = nullptr;                      // not owned
    engine::CCArray* m_pMatchEntries = nullptr;  // retained
};

class TempleTeamPanel : public CCPanel {
public:
    static constexpr int kScrollTag = 101;
    static constexpr float kRowStep = 158;

    static TempleTeamPanel* create();
    TempleTeamPanel();
    ~TempleTeamPanel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void initView();
    void onCellTouched(engine::CCObject* sender);
    void onConfirm(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);
    void sortCallBack(engine::CCObject* sender, engine::CCString* order) override;
    void showEmptyTip();

    engine::CCArray* getCandidates() const { return m_pCandidates; }
    NPC* getSelectedNpc() const { return m_pSelectedNpc; }
    TempleTeamCell* rowAt(int index);
    engine::CCNode* touchSpriteAt(int index);

private:
    NPC* m_pSelectedNpc = nullptr;            // not owned
    engine::CCArray* m_pCandidates = nullptr;  // retained
    int m_nSelected = -1;
};

class TempleRun_protectLoader : public PanelLoader<TempleRun_protectLoader, TempleRun_protect> {};
class TempleUnActiveCellLoader : public PanelLoader<TempleUnActiveCellLoader, TempleUnActiveCell> {};
class TempleTeamCellLoader : public PanelLoader<TempleTeamCellLoader, TempleTeamCell> {};
