#pragma once
// The treasure award page of the event hub (page kind 13): the treasure event's live "time
// left" and the list of its exchange rules (ShopXianbaoCell rows, cell kind 40).  Each rule
// gives a new item for up to two cost items and may be taken a limited number of times.  Read
// from "ccb/ShopXianbao.ccbi".
#include <cstdint>
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/activitys/EventPage.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
namespace engine::extension {
class CCScale9Sprite;
}  // namespace engine::extension
class AwardV;
class CCTableViewLayer;
class XianbaoData;

class ShopXianbao : public EventPage {
public:
    static ShopXianbao* create();
    ShopXianbao();
    ~ShopXianbao() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "UIGet_GetTreasureAwardsList": the countdown and the rules.
    void onTreasureAwardsList(engine::CCObject* object = nullptr);
    void refreshList();

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }
    engine::CCLabelTTF* timeLabel() const { return m_timeLabel; }

protected:
    void queryOnEnter() override;
    void addObservers() override;

private:
    engine::CCLabelTTF* m_timeLabel = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
};

class ShopXianbaoCell : public TableCell, public MessageBoxCallBack {
public:
    // An award node's parts, by tag.
    static constexpr int kFrameTag = 0;
    static constexpr int kIconMenuTag = 1;
    static constexpr int kHeldTag = 2;
    static constexpr int kNeededTag = 3;
    static constexpr int kFragmentTag = 4;
    static constexpr int kBackingTag = 5;

    static ShopXianbaoCell* create();
    ~ShopXianbaoCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a XianbaoData; anything else empties the row.
    void updateCell(engine::CCObject* record) override;

    void onInfo(engine::CCObject* sender);
    void onLingqu(engine::CCObject* sender);
    // The row's own box never calls back here (see the source); these do nothing.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    // How much of an award the player holds, as the take check counts it.
    static int64_t getOwnedCount(int type, const std::string& templateId);
    // The held and needed numbers of a cost item, shortened with their units.
    static void showOwnedAndNeeded(engine::CCLabelTTF* held, engine::CCLabelTTF* needed,
                                   engine::extension::CCScale9Sprite* backing, int64_t heldCount,
                                   int64_t neededCount);
    // A number shortened for the cost nodes: from 10000 up in ten-thousands with text 377, from
    // 1000 up in thousands with text 10; the suffix goes to `suffix`.
    static int64_t shorten(int64_t count, std::string* suffix);

    XianbaoData* rule() const { return m_pData; }
    bool canTake() const { return m_bCanTake; }
    engine::CCNode* firstCost() const { return m_firstNode; }
    engine::CCNode* secondCost() const { return m_secondNode; }
    engine::CCNode* newItem() const { return m_finalNode; }
    engine::CCMenuItemImage* takeButton() const { return m_1; }
    engine::CCLabelTTF* takeCaption() const { return m_s1; }
    engine::CCLabelTTF* countLabel() const { return m_lcount; }
    // The icon button of an award node (the first item of its menu), or null.
    static engine::CCMenuItemImage* iconButton(engine::CCNode* awardNode);

private:
    void showAward(AwardV* view, engine::CCNode* node);

    engine::CCNode* m_firstNode = nullptr;
    engine::CCNode* m_secondNode = nullptr;
    engine::CCNode* m_finalNode = nullptr;
    engine::CCMenuItemImage* m_1 = nullptr;
    engine::CCLabelTTF* m_lcount = nullptr;
    engine::CCLabelTTF* m_s1 = nullptr;
    bool m_bCanTake = false;
    XianbaoData* m_pData = nullptr;  // retained
    AwardV* m_pAwardV = nullptr;
    AwardV* m_pCostAwardV1 = nullptr;
    AwardV* m_pCostAwardV2 = nullptr;
};
