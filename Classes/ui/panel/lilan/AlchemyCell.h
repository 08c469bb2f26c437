#pragma once
// One recipe of the alchemy page's list (cell kind 46, read from "ccb/AlchemyCell"): the
// alchemy level the recipe needs (a lock plate with its digits while the player's level is
// below it), the experience it gives, its two ingredients with how many the player holds
// against how many are needed, and its product.  The build button sends
// "MakeAlchemist <recipe id>" when both ingredients suffice; otherwise it asks question 130,
// whose confirmation sends "GetCurrentTempleTask" (the temple run is where ingredients come
// from).  An item's icon opens the info pop-up of its award type.
//
// A recipe row with fewer than two ingredients or without a product shows what it has, hides
// the rest and cannot be built (one log line).  The cell stays alive while its question is
// open, so an answer after the list dropped the row still reaches it.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItem;
}  // namespace engine
class AlchemyData;
class AwardData;

class AlchemyCell : public TableCell, public MessageBoxCallBack {
public:
    static constexpr int kCellKind = 46;
    static constexpr int kQuestionText = 130;
    // "btnNode"'s children: the build control and the lock plate, whose child 0 holds the digits.
    static constexpr int kBuildTag = 0;
    static constexpr int kLockTag = 1;
    static constexpr int kLockDigitsHolderTag = 0;
    // The title row: the label before the experience digits, the digits, the label after them.
    static constexpr int kTitleLeadTag = 0;
    static constexpr int kTitleDigitsTag = 1;
    static constexpr int kTitleTailTag = 2;
    // An item node's children.
    static constexpr int kItemMenuTag = 0;
    static constexpr int kItemIconTag = 1;
    static constexpr int kItemCountBackTag = 2;
    static constexpr int kItemCountTag = 3;
    static constexpr int kItemNameTag = 4;
    // The count colours of an ingredient.
    static constexpr unsigned char kEnoughGreen[3] = {141, 240, 0};

    // One item of the row: ingredients 0 and 1, product 2.
    struct Slot {
        std::string templateId;
        int type = 7;
        int needed = 0;
        bool present = false;
    };

    static AlchemyCell* create();
    ~AlchemyCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows an AlchemyData row; anything else empties the row and leaves nothing to build.
    void updateCell(engine::CCObject* record) override;

    void callBackBuild(engine::CCObject* sender);
    void callBackItemOne(engine::CCObject* sender);
    void callBackItemTwo(engine::CCObject* sender);
    void callBackItemThree(engine::CCObject* sender);
    // Opens the info pop-up of an award type and template id (logged).
    void showBaseInfo(int type, const std::string& templateId);

    // Question 130's answers: confirm sends "GetCurrentTempleTask"; cancel and close nothing.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override { releaseForBox(); }
    void msgBoxCallBackClose(engine::CCObject*) override { releaseForBox(); }

    // How many of the item with this template id the player holds (0 without one).
    static int heldCount(const std::string& templateId);
    // Whether the player holds at least `needed` of the item (a need of 0 or less always is).
    static bool hasEnough(const std::string& templateId, int needed);
    // The x of each digit sprite of a lock number of `digits` digits, each `width` wide, left
    // to right: one digit at 0, two at -(w/2 - 3) and w/2 - 3, more spread the same way.
    static float digitX(int index, int digits, float width);

    const Slot& slot(int index) const { return m_slots[index < 0 ? 0 : index > 2 ? 2 : index]; }
    bool canBuild() const { return m_bComplete; }
    bool isOpen() const { return m_bOpen; }
    AlchemyData* recipe() const { return m_pRecipe; }
    engine::CCNode* itemNode(int index) const;
    engine::CCNode* titleNode() const { return m_pTitleNode; }
    engine::CCNode* buttonNode() const { return btnNode; }

private:
    void press(int slotIndex);
    bool pressIgnored();
    void showTitle(const std::string& experience);
    void showLock(int neededLevel);
    // Fills an item node; a null award hides it.
    void showItem(engine::CCNode* node, AwardData* award, bool ingredient);
    void holdForBox();
    void releaseForBox();

    engine::CCNode* m_pTitleNode = nullptr;
    engine::CCNode* m_pContentNode = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCNode* m_pItemNode0 = nullptr;
    engine::CCNode* m_pItemNode1 = nullptr;
    engine::CCNode* m_pItemNode2 = nullptr;
    engine::CCNode* btnNode = nullptr;
    AlchemyData* m_pRecipe = nullptr;  // retained: the row the buttons act on
    Slot m_slots[3];
    bool m_bComplete = false;
    bool m_bOpen = false;
    bool m_bHeldByBox = false;
};

class AlchemyCellLoader : public PanelLoader<AlchemyCellLoader, AlchemyCell> {};
