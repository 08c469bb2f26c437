#pragma once
// The magic weapon level-up screen (screen type 19), read by the hub from "ccb/MagicLevelUpPanel":
// the weapon handed over with GameInfo::setMagicLevelUpId (name, level, quality, icon, scope,
// up to three attribute rows, the experience bar) above a table of the weapons that may feed it
// (unworn, slot "0", quality 0 to 2), four to a row (kind 37, MagicLevelUpCell).  The player
// marks materials one by one (the mark is the weapon record's own selection flag, so it stays
// across visits) or takes every material up to a grade with "swallowAll" (grades 0-1, mode 1)
// or "swallowPart" (grades 0-2, mode 2); the screen previews the level, the experience and the
// attribute values the weapon would reach.  OK sends "LvUpMagic <id> <a,b,c>" (mode 0, the
// marked ids in list order) or "LvUpMagicAll <id> <mode>"; the reply ("UIMagicWeaponExpAward")
// refreshes the same weapon in place.  Exit rebuilds the screen shown before ("uiBackPanel").
//
// The preview never passes the experience table's last level: reaching it (or starting on it)
// shows that level with toast 243 once; a quality the table does not know stops the preview at
// the current level.  A handed-over id that names no weapon of the player leaves the loaded
// blanks and an empty table; OK, Cancel and the swallow buttons then do nothing (logged).
// The weapon is looked up by its id at each use, never kept across a reply.  Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class CCTableViewLayer;
class MagicWeapon;

class MagicNewLvUpPanel : public CCPanel,
                          public MagicLevelUpHost,
                          public engine::CCBSelectorResolver,
                          public engine::CCNodeLoaderListener {
public:
    static constexpr int kCellKind = 37;
    static constexpr int kPerRow = 4;
    static constexpr int kTopLevel = 200;
    static constexpr int kMenuPriority = -256;
    static constexpr int kListPriority = -129;
    static constexpr int kRowStep = 28;
    // With more materials than this the table keeps its offset when rebuilt.
    static constexpr int kKeepOffsetAbove = 11;

    MagicNewLvUpPanel() = default;
    static MagicNewLvUpPanel* create();
    ~MagicNewLvUpPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void callBackOK(engine::CCObject* sender);
    void callBackCancel(engine::CCObject* sender);
    void callBackExit(engine::CCObject* sender);
    void swallowAll(engine::CCObject* sender);
    void swallowPart(engine::CCObject* sender);
    // A material row toggled a mark: recount the marked materials (mode 0).
    void refreshSelection() override;
    // The weapon by its instance id (none: the blanks stay).
    void setMagicId(const std::string& id);

    // What the screen shows now.
    const std::string& getMagicId() const { return m_magicId; }
    MagicWeapon* currentMagic() const;
    int getSwallowMode() const { return m_nSwallowMode; }
    int getPreLevel() const { return m_nPreLevel; }
    int64_t getAddExp() const { return m_nAddExp; }
    const std::vector<std::string>& getSelectIds() const { return m_selectIds; }
    engine::CCArray* getMaterialRows() const { return m_pMaterialRows; }
    CCTableViewLayer* getTableLayer() const { return m_pTableLayer; }
    engine::CCProgressTimer* getProgress() const { return m_pProgress; }
    engine::CCLabelTTF* getProgressLabel() const;
    engine::CCLabelTTF* getPreviewLabel(int row) const { return (row >= 0 && row < 3) ? m_va[row] : nullptr; }
    engine::CCLabelTTF* getValueLabel(int row) const { return (row >= 0 && row < 3) ? m_vb[row] : nullptr; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pPreLvLabel; }
    engine::CCSprite* getMark(int mode) const { return mode == 1 ? c1 : (mode == 2 ? c2 : nullptr); }
    engine::CCSprite* getNextSprite() const { return m_sNextSprite; }
    engine::CCMenu* getNormalMenu() const { return m_pMenuNormal; }
    engine::CCMenu* getSelectedMenu() const { return m_pMenuSelected; }
    engine::CCMenu* getSelectAllMenu() const { return m_pSelectAllMenu; }

private:
    void onExpAward(engine::CCObject* record);
    void refreshMagicInfo();
    void refreshMaterialList();
    void reloadKeepingOffset();
    void clearMarks();
    void previewSwallow(int highestQuality);
    void previewLevel(bool swallowChoice);
    void setSwallowMode(int mode);
    void setButtonMode(int mode);
    void setExpProgress(int64_t exp, int64_t threshold);
    void setValueLabel(engine::CCLabelTTF* label, const std::string& base, const std::string& growth, int level,
                       bool plus, bool percent);
    void showLevel(int level);
    void swallow(int mode, int highestQuality, int noneText);
    // The weapon, or null with one log line naming the press.
    MagicWeapon* magicForPress(const char* press);
    static int64_t materialExp(MagicWeapon* material);

    // Bound members (retained).
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pPreLvLabel = nullptr;
    engine::CCSprite* m_sIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_progressNode = nullptr;
    engine::CCSprite* m_s[3] = {};
    engine::CCLabelTTF* m_vb[3] = {};
    engine::CCLabelTTF* m_va[3] = {};
    engine::extension::CCScale9Sprite* m_backImg = nullptr;
    engine::CCSprite* m_pType = nullptr;
    engine::CCSprite* m_pType2 = nullptr;
    engine::CCSprite* c1 = nullptr;
    engine::CCSprite* c2 = nullptr;
    engine::CCSprite* m_pLeftFont = nullptr;
    engine::CCSprite* m_pRightFont = nullptr;
    engine::CCSprite* m_pExitFont = nullptr;
    engine::CCSprite* m_sNextSprite = nullptr;
    engine::CCMenu* m_pMenuNormal = nullptr;
    engine::CCMenu* m_pMenuSelected = nullptr;
    engine::CCNode* nodeHead = nullptr;
    engine::CCMenu* m_pSelectAllMenu = nullptr;

    std::string m_magicId;
    engine::CCArray* m_pMaterials = nullptr;     // retained: this screen's copy of the materials
    engine::CCArray* m_pMaterialRows = nullptr;  // retained
    std::vector<std::string> m_selectIds;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    engine::CCProgressTimer* m_pProgress = nullptr;
    engine::CCPoint m_rowPos[3];
    bool m_bShowPower = false;
    bool m_bShowBuff = false;
    bool m_bShowMagicPower = false;
    int m_nSwallowMode = 0;
    int64_t m_nAddExp = 0;
    int m_nPreLevel = 0;
    int64_t m_nExp = 0;
    bool m_bObserving = false;
};

class MagicNewLvUpPanelLoader : public PanelLoader<MagicNewLvUpPanelLoader, MagicNewLvUpPanel> {};
