#pragma once
// The line-up screen (screen type 1, read from "ccb/diziListLayer" with the hub as owner): one
// member of the player's line-up at a time, its portrait in a paged view, level, name,
// potential, quality badge, four attributes and battle power, the six relation lines, the
// player's experience bar, and the member's three equipment slots, three magic weapon slots and
// mount slot.  The companion strip (DiziListLayer) under the top node and the pager choose the
// member; the shown index is kept as the line-up sub-page (GameInfo::setRenwuSubPage) and read
// again on entry.
//
// A worn slot opens its info pop-up; an empty one switches to the choice screen of its kind
// (26 equipment, 27 magic weapon, 28 mount) and hands it the slot and the member.  The info
// button and a tap on the portrait open the companion detail page ("UIShowNPCInfo"); the change
// button opens the arrangement (24) in replace mode.  The screen sends no command; it redraws
// on "UIUpdateNPC" and "UIQianghuaUpdate", and the guide's "UINewPlayerEquip" and
// "UINewPlayerMagic" press the first equipment slot and the second magic weapon slot.
//
// A redraw after a reply that shortened the line-up below the shown index shows member 0 and
// takes 0 as the shown index, so the arrangement and the detail page are handed the member on
// screen.  Every handler reads the member through memberAt(), which falls back to entry 0 as the
// display does, and answers null for an empty line-up (the handler then does nothing); the
// index the handlers hand on is shownIndex(), the same fall-back.  Main thread only.
#include <string>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCScrollView.h"
#include "Classes/ui/kit/Views.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
}  // namespace engine
class DiziListLayer;
class NPC;
class Person;

class RenwuPanel : public CCPanel,
                   public engine::CCBSelectorResolver,
                   public engine::CCNodeLoaderListener,
                   public extool::ScrollerDelegate {
public:
    static constexpr int kPagerTag = 300;
    static constexpr float kPageSize = 530;
    static constexpr int kPagerPriority = -512;
    static constexpr int kMenuPriority = -513;
    static constexpr int kMemberCount = 23;
    // More than this many points sideways makes a touch a drag, not a tap on the portrait.
    static constexpr int kTapSlop = 5;
    static constexpr const char* kSheet = "image/ui/zhenrong/zhenrong.plist";
    static constexpr const char* kSheetTexture = "image/ui/zhenrong/zhenrong.png";
    static constexpr const char* kPortraitFolder = "image/element/character/renwu/";
    static constexpr const char* kFallbackPortrait = "image/element/character/renwu/friend002_a.png";

    static RenwuPanel* create();
    ~RenwuPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // The mount pop-up's buttons: 1 the talents, 0 the change; other kinds nothing.
    void cellCallBack(int kind, void* data) override;
    // The strip chose member `index`: nothing when it is shown already.
    void updateDiziInfo(int index) override;
    void onPageChanged(int page) override;

    // The buttons.
    void zhuangbeiS(engine::CCObject* sender);
    void wugongS(engine::CCObject* sender);
    void callBackHorseBtn(engine::CCObject* sender);
    void ccbShowInfo(engine::CCObject* sender);
    void changePerson(engine::CCObject* sender);
    void showNpcInfo(engine::CCObject* sender);

    // Observers.
    void updatePanel(engine::CCObject* unused = nullptr);
    void refreshPages(engine::CCObject* unused = nullptr);
    void onNewPlayerEquip(engine::CCObject* unused);
    void onNewPlayerMagic(engine::CCObject* unused);

    // The line-up member the handlers act on: entry `index`, entry 0 for an index outside the
    // line-up, null for an empty line-up.
    NPC* memberAt(int index) const;
    // The index of the member shown: the stored index, or 0 when it lies outside the line-up.
    int shownIndex() const;

    int getDiziIndex() const { return m_nDiziIndex; }
    bool isTouchTap() const { return m_bTouchTap; }
    const std::string& getHorseId() const { return m_strHorseId; }
    DiziListLayer* getDiziList() const { return m_pDiziList; }
    extool::CCScrollView* getPager() const;
    engine::CCProgressTimer* getExpTimer() const { return m_pExpTimer; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getGradeLabel() const { return grade; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCLabelTTF* getPowerLabel() const { return bp; }
    engine::CCLabelTTF* getStatLabel(int i) const;
    engine::CCNode* getInfoNode() const { return infoNode; }
    engine::CCNode* getProgressNode() const { return progressNode; }
    engine::CCNode* getEquipNode() const { return wuqiNode; }
    engine::CCNode* getMagicNode() const { return magicNode; }
    engine::CCNode* getHorseNode() const { return horseNode; }
    engine::CCNode* getBattlePowerNode() const { return battlePowerNode; }
    engine::CCMenu* getMemberMenu() const { return mc1; }
    engine::CCSprite* getClassBadge() const { return nClass; }
    // The portrait file shown on page `index` ("" before it is built).
    std::string portraitFile(int index) const;

    // Screens alive at once; the last one to go unloads the screen's sheet.
    static int liveCount();

private:
    RenwuPanel() = default;
    friend RenwuPanel* panelCreate<RenwuPanel>();

    void selectDizi(int index);
    void scrollToPage(int page);
    void createPortraits();
    void updateInfoByIndex(int index);
    void updateBaseInfo(NPC* member);
    void updateExpBar();
    void updateRelations(NPC* member);
    void updateEquipSlots(NPC* member);
    void updateMagicSlots(NPC* member);
    void updateHorseSlot(NPC* member);
    // The companion detail page on the shown member.
    void openMemberInfo();
    // The mount choice list for the member, with the current mount ("" for none).
    void openHorseChoice(const std::string& currentHorseId);

    engine::CCLabelTTF* lv = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* bp = nullptr;
    engine::CCLabelTTF* gongCount = nullptr;
    engine::CCLabelTTF* fangCount = nullptr;
    engine::CCLabelTTF* xueCount = nullptr;
    engine::CCLabelTTF* neiCount = nullptr;
    engine::CCLabelTTF* grade = nullptr;
    engine::CCSprite* bgImg = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCNode* infoNode = nullptr;
    engine::CCNode* progressNode = nullptr;
    engine::CCNode* magicEffect = nullptr;
    engine::CCNode* wuqiEffect = nullptr;
    engine::CCNode* horseEffect = nullptr;
    engine::CCNode* nodeHead = nullptr;
    engine::CCNode* m_pScrollNode = nullptr;
    engine::CCNode* wuqiNode = nullptr;
    engine::CCNode* magicNode = nullptr;
    engine::CCNode* horseNode = nullptr;
    engine::CCNode* autoNode = nullptr;
    engine::CCNode* battlePowerNode = nullptr;
    engine::CCMenu* mc1 = nullptr;

    DiziListLayer* m_pDiziList = nullptr;           // a child of the top node
    engine::CCProgressTimer* m_pExpTimer = nullptr;  // a child of the progress node
    Person* m_pPerson = nullptr;                     // borrowed; taken again by updatePanel
    int m_nDiziIndex = 0;
    int m_nSlotIndex = 0;
    bool m_bTouchTap = false;
    float m_fTouchBeganX = 0;
    std::string m_strNpcId;
    std::string m_strHorseId;
    // The portraits' files, one per page, let go when the screen leaves.
    std::vector<std::string> m_portraits;
    screenkit::TextureLease m_portraitLease;
};

class RenwusPanelLoader : public PanelLoader<RenwusPanelLoader, RenwuPanel> {};
