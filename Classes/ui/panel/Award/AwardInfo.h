#pragma once
// The award pop-ups every screen shares.
//
// AwardInfoOne (read from "ccb/AwardInfoOne" in the common frame, pop-up kind SingleAward):
// one award's icon on its quality frame, the fragment mark of a soul, its name and description
// and a sub-title saying what and how much was awarded.  A tap on the icon opens the awarded
// thing's information pop-up.  It copies what it needs from the record it is handed and keeps
// no record.
//
// AwardInfoAll (the common frame "ccb/CommonInfo" read with its own loader, pop-up kind
// AwardList): a list of awards, one AwardCell row each (cell kind 22), with an optional notice
// strip over the list.  It keeps the list it is handed; each row keeps the record it shows, so
// a list replaced while shown never leaves a row with a freed record.
//
// The sub-titles are language texts used as formats: they go through LangMgr::formatText with
// exactly the arguments each award type passes, so a text of the wrong form shows unformatted.
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class AwardData;
class CCTableViewLayer;

namespace awardinfo {

// The cell kind of the award rows.
constexpr int kAwardCellKind = 22;
// The longest sub-title, terminator included.
constexpr size_t kSubTitleBytes = 100;
// The folder the icon names are looked up under.
inline constexpr const char* kIconFolder = "image/element/character/renwu/";

// The sub-title of an award of `type` with its name and count: the type's language text
// formatted with them ("" for a type without one).
std::string subTitle(int type, const std::string& name, const std::string& count);
// The language text id of a type's sub-title and the kinds of its arguments ("ss": name and
// count, "s" name, "c": count alone, given to formatText as "s"); 0 for a type without one.
int subTitleText(int type, const char** arguments);

// The icon kind of a record, read as a decimal number; text that is no number reads 0.
int iconKind(const AwardData& award);

}  // namespace awardinfo

// Shows or hides `popup`'s dim layer; nothing for a null pop-up or one without a dim layer.
void setNodeChildVisible(TipLayer* popup, bool visible);

class AwardInfoOne : public TipLayer,
                     public engine::CCBMemberVariableAssigner,
                     public engine::CCBSelectorResolver,
                     public engine::CCNodeLoaderListener,
                     public SingleAwardPort {
public:
    static AwardInfoOne* create();
    ~AwardInfoOne() override;

    // No dim of its own (the frame brings one); touch on, one touch at a time.
    bool init() override;
    using TipLayer::init;
    // The plain layer's enter and exit: the pop-up's touch priority comes only from the host.
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The layer at `priority`, the frame and the icon's menu one in front of it.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Shows `award` (mode 0: the middle and close buttons close); copies the type and template
    // id for the icon's tap.  A null award changes nothing.
    void setAwardData(AwardData* award, int mode) override;

    // The icon's tap: the information pop-up of the copied type and template id.
    void callBackInfo(engine::CCObject* sender);
    // The middle and close buttons: removes the pop-up.
    void callBackClose(engine::CCObject* sender);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getSubTitle() const { return m_lSubTitle; }
    engine::CCLabelTTF* getNameLabel() const { return m_lItemName; }
    engine::CCLabelTTF* getDescription() const { return m_lDes; }
    engine::CCSprite* getIcon() const { return m_sIconSprite; }
    engine::CCSprite* getIconFrame() const { return m_sIconSpriteBG; }
    engine::CCSprite* getFragmentMark() const { return m_fragmentSprite; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    int getMode() const { return m_nMode; }
    int getAwardType() const { return m_nType; }
    const std::string& getTemplateId() const { return m_templateId; }

private:
    void initButtons();

    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* m_lSubTitle = nullptr;
    engine::CCLabelTTF* m_lItemName = nullptr;
    engine::CCLabelTTF* m_lDes = nullptr;
    engine::CCSprite* m_sIconSprite = nullptr;
    engine::CCSprite* m_sIconSpriteBG = nullptr;
    engine::CCSprite* m_fragmentSprite = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    screenkit::PriorityChain m_chain;
    int m_nMode = 0;
    int m_nType = 0;
    std::string m_templateId;
};

class AwardInfoOneLoader : public PanelLoader<AwardInfoOneLoader, AwardInfoOne> {};

class AwardInfoAll : public CommonInfo, public AwardListPort {
public:
    static constexpr float kCellWidth = 570;
    static constexpr float kCellHeight = 154;
    // Fewer awards than this are aligned to the top of the view; from it on the list scrolls.
    static constexpr unsigned int kScrollingCount = 4;

    static AwardInfoAll* create();
    ~AwardInfoAll() override;

    bool init() override;
    using CommonInfo::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Remembers `priority`; the layer and the frame menu two in front of it, the list ten in
    // front; then the list is reloaded.
    void setLayerPriority(int priority) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Either frame button removes the pop-up.
    void callBackBtn(engine::CCObject* sender) override;

    // AwardListPort.  A list that is not a CCArray is ignored; the list is kept (retained) and
    // the rows reloaded, keeping the offset where the new content allows it.
    void setAwardList(engine::CCArray* list) override;
    void setTitle(const char* frameName, bool visible) override { CommonInfo::setTitle(frameName, visible); }
    void setSubTitle(const char* text, bool visible) override { CommonInfo::setSubTitle(text, visible); }
    // The notice strip and its text together.
    void setButtonsVisible(bool visible) override;
    // The same for any object; anything but a CCArray is ignored.
    void setAwardObject(engine::CCObject* list);

    engine::CCArray* getAwardList() const { return m_pAwardList; }
    CCTableViewLayer* getTable() const { return m_pTable; }
    engine::extension::CCScale9Sprite* getNoticeBar() const { return m_pNoticeBar; }
    engine::CCLabelTTF* getNoticeText() const { return m_pNoticeText; }

private:
    void reload();

    engine::CCArray* m_pAwardList = nullptr;  // retained
    CCTableViewLayer* m_pTable = nullptr;     // a child
    engine::extension::CCScale9Sprite* m_pNoticeBar = nullptr;
    engine::CCLabelTTF* m_pNoticeText = nullptr;
};

class AwardInfoAllLoader : public PanelLoader<AwardInfoAllLoader, AwardInfoAll> {};

// One row of the award list (cell kind 22, "ccb/AwardCell").
class AwardCell : public TableCell {
public:
    static AwardCell* create();
    ~AwardCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is an AwardData (kept until the row shows another); anything
    // else changes nothing.
    void updateCell(engine::CCObject* record) override;
    // The row three behind the list, its menu four.
    void setCellExtra2(int priority) override;

    // The icon: a tap (not a drag, inside the list) opens the award's information pop-up.
    void callBackIcon(engine::CCObject* sender);

    AwardData* getAward() const { return m_pAward; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconBG; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCLabelTTF* getNameLabel() const { return m_lName; }
    engine::CCLabelTTF* getCountCaption() const { return m_lCount; }
    engine::CCLabelTTF* getValueLabel() const { return m_lValue; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCSprite* getFragmentMark() const { return m_fragmentSprite; }

private:
    engine::CCMenuItemImage* m_sIconBG = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCLabelTTF* m_lName = nullptr;
    engine::CCLabelTTF* m_lCount = nullptr;
    engine::CCLabelTTF* m_lValue = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_fragmentSprite = nullptr;
    AwardData* m_pAward = nullptr;  // retained
};

class AwardCellLoader : public PanelLoader<AwardCellLoader, AwardCell> {};
