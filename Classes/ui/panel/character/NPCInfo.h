#pragma once
// The companion detail page (the hub's NpcInfo pop-up, read from "ccb/NPCInfo" in the common
// frame): portrait on its ground effect, name and potential, class frame, level, the four
// combat values, description, battle power, an experience bar, the genius magic weapon with
// up to three attribute rows, and, in a scrolling area under the body, the relation lines and
// the arcane talent lines.
//
// Four ways to fill it, one per page:
// - showLineupNpc(position): a member of the player's line-up, with the two action buttons
//   (left: the arrangement for a companion, the transformation for the main character; right:
//   the advancement), each greyed but still answering with its toast when it cannot act;
// - showNpc(record): an owned companion; showNpcTemplate(record): a template preview;
//   showViewedNpc(record): a companion of a viewed player's line-up; close only.
// The page retains the record it stores (the hub deletes template records right after the
// show, and replies rebuild the companions); the viewed page stores none and resolves its
// weapon in the viewed lists at the press.  The action buttons read the line-up member at the
// page's position at the press through lineupMember(), which answers null when a reply has
// shortened the line-up (the press then does nothing).  It sends no command.  Main thread only.
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/math/CCGeometry.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCLayer;
class CCMenu;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCScrollView;
}  // namespace extension
}  // namespace engine
class Character;
class CommonInfo;
class MagicWeapon;
class NPC;

class NPCInfo : public TipLayer,
                public engine::CCBMemberVariableAssigner,
                public engine::CCBSelectorResolver,
                public engine::CCNodeLoaderListener,
                public NpcInfoPort {
public:
    static constexpr int kMemberCount = 28;
    static constexpr int kScrollTag = 10087;
    static constexpr int kBodyTag = 10;
    static constexpr int kRelationBlockTag = 11;
    static constexpr int kTalentBlockTag = 13;
    static constexpr int kExpBarTag = 201;
    static constexpr int kTouchPriority = -2038;
    static constexpr int kScrollPriority = -9103;
    static constexpr float kViewHeight = 650;
    static constexpr float kBlockWidth = 596;
    static constexpr int kRowStep = 35;
    static constexpr const char* kPortraitFolder = "image/element/character/renwu/";

    static NPCInfo* create();
    ~NPCInfo() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    // The page at p; its frame, menu and scroll view at p - 1.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // NpcInfoPort (the second argument is not read).
    void showLineupNpc(int position, int mode) override;
    void showNpc(NPC* companion, int mode) override;
    void showNpcTemplate(Character* record, int mode) override;
    // A companion of the viewed player's line-up (PlayerInfo calls it directly).
    void showViewedNpc(NPC* companion);

    // 0 the middle button only; 1 a companion's buttons; 2 the main character's.
    void setButtonMode(int mode);
    int getButtonMode() const { return m_nBtnMode; }
    // The main character can transform: a next form, not owned yet, and the level it needs.
    bool canTransform() const;

    void onCloseButton(engine::CCObject* sender);
    void onLeftButton(engine::CCObject* sender);
    void onRightButton(engine::CCObject* sender);
    void callBackMagicInfo(engine::CCObject* sender);

    int getContentHeight() const { return m_nContentHeight; }
    void setContentHeight(int height) { m_nContentHeight = height; }
    int getRelationHeight() const { return m_nRelationHeight; }
    void setRelationHeight(int height) { m_nRelationHeight = height; }
    int getTalentHeight() const { return m_nTalentHeight; }
    void setTalentHeight(int height) { m_nTalentHeight = height; }

    // The relation and talent lines under the body.
    void buildRelationBlock(Character* record);
    void buildTalentBlock(Character* record);
    void setRelationLine(engine::CCLabelTTF* label, const std::string& name, const std::string& description,
                         bool active);
    void setTalentLine(engine::CCLabelTTF* label, const std::string& name, const std::string& description, bool active,
                       int rank);
    void layoutScrollContent();

    // The line-up member at the page's position, or null (no such member any more).
    NPC* lineupMember() const;

    Character* getRecord() const { return m_pNpc; }
    int getLineupPosition() const { return m_nPosition; }
    bool isViewed() const { return m_bViewed; }
    bool isTemplateMagic() const { return m_bTemplateMagic; }
    const std::string& getMagicId() const { return m_strMagicId; }
    const std::string& getMagicTypeId() const { return m_strMagicTypeId; }
    const std::string& getPortraitFile() const { return m_strPortrait; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getGradeLabel() const { return grade; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLv; }
    engine::CCLabelTTF* getExpLabel() const { return m_pExpLabel; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pXianliValue; }
    engine::CCLabelTTF* getWeaponName() const { return m_pWeaponName; }
    // 0 attack, 1 defence, 2 hit points, 3 magic.
    engine::CCLabelTTF* getStatLabel(int i) const;
    engine::CCSprite* getRowImage(int row) const;
    engine::CCLabelTTF* getRowText(int row) const;
    engine::CCProgressTimer* getExpBar() const;
    engine::extension::CCScrollView* getScrollView() const;
    engine::CCMenu* getInfoMenu() const { return m_pInfoMenu; }

private:
    NPCInfo() = default;

    // Retains the record the page keeps (null keeps none).
    void keepRecord(Character* record);
    enum class Kind { Lineup, Owned, Template, Viewed };
    // The body for one record; `npc` is null for a template record.
    void fillBody(Character* record, NPC* npc, Kind kind);
    void showMagicWeapon(MagicWeapon* weapon, bool fromTemplate);
    void showExp(const std::string& current, const std::string& maximum);
    void showPortrait(const std::string& code);
    // The left or right frame button looks unable to act (it still answers).
    void greyButton(int kind);
    void close();

    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pExpSprite = nullptr;
    engine::CCSprite* m_pClass = nullptr;
    engine::CCLabelTTF* m_pAttack = nullptr;
    engine::CCLabelTTF* m_pDefense = nullptr;
    engine::CCLabelTTF* m_pHp = nullptr;
    engine::CCLabelTTF* m_pMagic = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pLv = nullptr;
    engine::CCLabelTTF* m_pExpLabel = nullptr;
    engine::CCLabelTTF* m_pWeaponName = nullptr;
    engine::CCSprite* m_pAttackType = nullptr;
    engine::CCLabelTTF* m_pDes = nullptr;
    engine::CCLabelTTF* m_pXianliValue = nullptr;
    engine::CCSprite* m_pWeaponIconBG = nullptr;
    engine::CCSprite* m_pWeaponIcon = nullptr;
    engine::CCSprite* m_sAttackSprite = nullptr;
    engine::CCSprite* m_sBuffSprite = nullptr;
    engine::CCSprite* m_sMagicAttackSprite = nullptr;
    engine::CCLabelTTF* m_lAttackFont = nullptr;
    engine::CCLabelTTF* m_lBuffFont = nullptr;
    engine::CCLabelTTF* m_lMagicAttackFont = nullptr;
    engine::CCLayer* content = nullptr;
    engine::CCLabelTTF* grade = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* nodeSubHead = nullptr;
    engine::CCMenu* m_pInfoMenu = nullptr;
    engine::CCNode* groundImg = nullptr;

    int m_nContentHeight = 500;
    int m_nRelationHeight = 0;
    int m_nTalentHeight = 0;
    Character* m_pNpc = nullptr;  // retained
    float m_fLineWidth = 520;
    int m_nBtnMode = 0;
    engine::CCPoint m_tStatIconPos;
    engine::CCPoint m_tStatTextPos;
    int m_nPosition = 0;
    std::string m_strMagicTypeId;
    std::string m_strMagicId;
    bool m_bTemplateMagic = false;
    bool m_bViewed = false;
    std::string m_strPortrait;
};

class NPCInfoLoader : public engine::CCNodeLoaderFor<NPCInfoLoader, NPCInfo> {};
