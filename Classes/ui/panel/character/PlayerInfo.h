#pragma once
// The player line-up pop-up (the hub's PlayerInfo pop-up on "UIViewTeam", read from
// "ccb/PlayerInfo" in the common frame): another player's line-up, read only.  One page per
// viewed companion: its portrait on a horizontal pager, a strip of heads to pick it, level and
// battle power in digits, name and potential, quality badge, four attributes, six relation
// lines, three equipment, three magic weapon and one mount slot, and the viewed player's
// experience bar.
//
// A filled slot opens its detail pop-up in the view layout (magic weapon mode 0, equipment and
// mount type 1); an empty one does nothing and no slot hint ever shows.  A tap on the portrait
// (not a drag of more than 5 points) opens the companion detail page on the viewed companion.
// The pop-up sends nothing, observes nothing and keeps no copy of the viewed team: every
// refresh and tap reads ArenaManager's viewed lists through viewedCompanion(), which answers
// null beyond the current list (a later reply may have shortened it under an open pop-up);
// a null companion leaves the loaded blanks and makes the tap do nothing.
//
// Every enter shows companion 0.  The head strip is built at the first enter with the
// companions of that moment and kept.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/CCScrollView.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCScrollView;
}  // namespace extension
}  // namespace engine
class CommonInfo;
class NPC;

class PlayerInfo : public TipLayer,
                   public engine::CCBMemberVariableAssigner,
                   public engine::CCBSelectorResolver,
                   public engine::CCNodeLoaderListener,
                   public extool::ScrollerDelegate {
public:
    static constexpr int kMemberCount = 21;
    static constexpr int kPagerTag = 300;
    static constexpr int kPageWidth = 362;
    static constexpr float kPageScale = 0.75f;
    static constexpr int kPageHeight = static_cast<int>(kPageScale * 415);
    static constexpr int kHeadStep = 120;
    static constexpr int kHeadContentTag = 100;
    // More than this many points sideways makes a touch a drag, not a tap on the portrait.
    static constexpr int kTapSlop = 5;
    static constexpr const char* kSheet = "image/ui/zhenrong/zhenrong.plist";
    static constexpr const char* kSheetTexture = "image/ui/zhenrong/zhenrong.png";
    static constexpr const char* kPortraitFolder = "image/element/character/renwu/";
    static constexpr const char* kFallbackPortrait = "image/element/character/renwu/friend002_a.png";

    static PlayerInfo* create();
    ~PlayerInfo() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Targeted at the layer's own priority, not swallowing: the pager, the strip and the menus
    // under the pop-up receive the same touch.
    void registerWithTouchDispatcher() override;
    // The pop-up at p - 13, heads p - 11, strip and pager p - 10, slot menus and the frame's menu
    // p, frame and portrait menu p + 1.  Parts not made yet are skipped.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void onPageChanged(int page) override;

    // Refills pages, portraits and info of the shown companion, and builds the strip once.
    void updatePanel();
    void refreshPages();
    void scrollToPage(int page);
    void createPortraits();
    void createDiziList();
    // A head chose `index`: a different one refills everything; the head is shaded.
    void updateDiziInfo(int index);
    void updateInfoByIndex(int index);
    void scrollDiziList(int index);
    void selectDizi(int index);
    void markDizi(int index);

    // Buttons and taps.
    void wugongS(engine::CCObject* sender);
    void zhuangbeiS(engine::CCObject* sender);
    void callBackHorseBtn(engine::CCObject* sender);
    void showNpcInfo(engine::CCObject* sender);
    void onDiziClick(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    // Viewed companion `index` of the current lists, or null beyond them.
    static NPC* viewedCompanion(int index);
    static int viewedCount();

    int getDiziIndex() const { return m_nDiziIndex; }
    bool isTouchTap() const { return m_bTouchTap; }
    extool::CCScrollView* getPager() const;
    engine::CCMenu* getPortraitMenu() const;
    engine::extension::CCScrollView* getDiziScroll() const { return m_pDiziScroll; }
    int getHeadCount() const;
    engine::CCSprite* headAt(int index) const;
    engine::CCProgressTimer* getExpTimer() const { return m_pExpTimer; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getGradeLabel() const { return grade; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCLabelTTF* getPowerLabel() const { return bp; }
    // 0 attack, 1 defence, 2 hit points, 3 magic.
    engine::CCLabelTTF* getStatLabel(int i) const;
    engine::CCSprite* getClassBadge() const { return nClass; }
    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getEquipNode() const { return m_wuqiNode; }
    engine::CCNode* getMagicNode() const { return m_magicNode; }
    engine::CCNode* getHorseNode() const { return m_horseNode; }
    engine::CCNode* getEquipEffect() const { return m_wuqiEffect; }
    engine::CCNode* getMagicEffect() const { return m_magicEffect; }
    engine::CCNode* getHorseEffect() const { return m_horseEffect; }
    engine::CCNode* getProgressNode() const { return m_progressNode; }
    engine::CCNode* getBattlePowerNode() const { return battlePowerNode; }
    // The portrait file shown on page `index` ("" before it is built).
    std::string portraitFile(int index) const;

    // Pop-ups alive at once (the last one with no line-up screen left unloads the sheet).
    static int liveCount();

private:
    PlayerInfo() = default;

    void updateBaseInfo(NPC* companion);
    void updateEquipSlots(NPC* companion);
    void updateMagicSlots(NPC* companion);
    void updateHorseSlot(NPC* companion);
    void updateExpBar();

    engine::CCLabelTTF* lv = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* bp = nullptr;
    engine::CCLabelTTF* gongCount = nullptr;
    engine::CCLabelTTF* fangCount = nullptr;
    engine::CCLabelTTF* xueCount = nullptr;
    engine::CCLabelTTF* neiCount = nullptr;
    engine::CCLabelTTF* grade = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_magicNode = nullptr;
    engine::CCNode* m_wuqiNode = nullptr;
    engine::CCNode* m_horseNode = nullptr;
    engine::CCNode* m_titleNode = nullptr;
    engine::CCNode* m_magicEffect = nullptr;
    engine::CCNode* m_wuqiEffect = nullptr;
    engine::CCNode* m_horseEffect = nullptr;
    engine::CCNode* m_pScrollNode = nullptr;
    engine::CCNode* m_progressNode = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* battlePowerNode = nullptr;

    int m_nDiziIndex = 0;
    engine::extension::CCScrollView* m_pDiziScroll = nullptr;  // a child of the title node
    engine::CCArray* m_pDiziArray = nullptr;                   // retained
    engine::CCProgressTimer* m_pExpTimer = nullptr;            // a child of the progress node
    bool m_bTouchTap = false;
    float m_fTouchBeganX = 0;
    // Found once the file is read: the slot menus (children of the bound slot holders).
    engine::CCMenu* m_slotMenus[3] = {nullptr, nullptr, nullptr};
    screenkit::PriorityChain m_chain;
    std::vector<std::string> m_portraits;
    screenkit::TextureLease m_portraitLease;
};

class PlayerInfoLoader : public engine::CCNodeLoaderFor<PlayerInfoLoader, PlayerInfo> {};
