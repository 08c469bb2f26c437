#pragma once
// The opening pop-up of a held chest or pack: its icon, name, description and held count, a
// preview of up to five of its awards, and one button that opens one piece and, for items
// whose canOpenBatch is set, one that opens up to ten at once.  An item that needs a key
// (consumeItemId) shows under each button how many keys are held or what the missing keys
// cost in gold; before an open is sent the player's level and gold are checked, and gold too
// short offers the top-up screens.
//
// Read from "ccb/BagOpen" in the common frame by the bag row and the item details.  It keeps
// only the shown stack's instance id: every action and every bag update ("uiUpdataBag",
// observed from construction to destruction) looks the record up again; when the stack has
// left the bag the pop-up closes.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient
class CommonInfo;

class BagOpen : public TipLayer,
                public engine::CCBMemberVariableAssigner,
                public engine::CCBSelectorResolver,
                public engine::CCNodeLoaderListener,
                public MessageBoxCallBack {
public:
    // At most this many pieces open at once, and the award slots shown.
    static constexpr int kBatchLimit = 10;
    static constexpr int kAwardSlots = 5;
    // The digit sprites' tags.
    static constexpr int kSingleDigitTag = 909;
    static constexpr int kLeftDigitTag = 910;
    static constexpr int kBatchDigitTag = 911;
    static constexpr int kTensDigitTag = 912;

    static BagOpen* create();
    ~BagOpen() override;

    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Shows a held record (its instance id is kept): header, awards, buttons and costs.
    void setItem(sClient::Item* item);

    void onOpenOne(engine::CCObject* sender);
    void onOpenBatch(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);
    void callBackIcon(engine::CCObject* sender);
    // "uiUpdataBag": shown again from the kept id, or closed when the stack is gone.
    void onBagUpdate(engine::CCObject* object);

    // The top-up question: OK posts "UIShowRechargeInActivity" and closes the pop-up.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The held stack shown, looked up by its id (null when it has left the bag).
    sClient::Item* shownItem() const;
    const std::string& getInstanceId() const { return m_instanceId; }
    // The open count of a held count: at most kBatchLimit, never below 0.
    static int openCount(const std::string& heldCount);
    engine::CCArray* getAwards() const { return m_pAwards; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCNode* getIconNode() const { return m_iconNode; }
    engine::CCNode* getAwardNode() const { return m_awardNode; }
    engine::CCNode* getButtonNode() const { return m_btnNode; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCSprite* getIconBackground() const { return m_sIconBG; }
    engine::CCSprite* digit(int tag) const;
    // The text of cost row 0 (single) or 1 (batch), "" without one.
    std::string costText(int row) const;

    // Whether an open must stop (a refusal or the top-up question shown).
    bool optError(bool batch);

private:
    BagOpen();
    void fillHeader(sClient::Item* item);
    void fillAwards(sClient::Item* item);
    void refreshButtons(sClient::Item* item);
    // A cost row (0 single, 1 batch): its text and icon, laid out from x = 0.
    void layoutCostRow(int row, const std::string& text, const std::string& iconFrame, float scale);
    void showDigit(engine::CCSprite* sprite, int tag, const std::string& frame, const engine::CCPoint& at);
    // The gold an open of `n` pieces needs for its keys (0 without a key).
    int64_t keyCost(sClient::Item* item, bool batch, int n) const;

    engine::CCNode* m_iconNode = nullptr;
    engine::CCNode* m_awardNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCSprite* m_sIconBG = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* m_pSingleDigit = nullptr;  // children of the pop-up
    engine::CCSprite* m_pLeftDigit = nullptr;
    engine::CCSprite* m_pBatchDigit = nullptr;
    engine::CCSprite* m_pTensDigit = nullptr;
    std::string m_instanceId;
    engine::CCArray* m_pAwards = nullptr;  // retained; the array owns its records
    screenkit::PriorityChain m_chain;
    screenkit::QuestionMap m_questions{this};
};

class BagOpenLoader : public engine::CCNodeLoaderFor<BagOpenLoader, BagOpen> {};
