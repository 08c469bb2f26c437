#pragma once
// One row of the VIP list of the top-up screen (cell kind 21, "ccb/VIPCell"): a title with the
// level in digit sprites, up to five numbered privilege lines from the level's description and
// the button of the level's VIP gift, which opens the gift's award list ("UIVIPAwardList").
// Once the player bought the gift, a mark stands in place of the button.
//
// A description of more than five parts shows its first five.  The row keeps a reference to
// the table row it shows; a gift button of a row that was never given one does nothing.
#include <array>
#include <string>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class VIPData;

class VIPCell : public TableCell {
public:
    static constexpr int kLineCount = 5;
    // The line text of a hidden line.
    static constexpr int kEmptyLine = 10086;

    static VIPCell* create();
    ~VIPCell() override;

    // Every line empty.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Logs the row's priority, then registers as every list row does.
    void registerWithTouchDispatcher() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is a VIPData; anything else forgets the row and leaves the view.
    void updateCell(engine::CCObject* record) override;
    // The row one behind the list, its menu two.
    void setCellExtra2(int priority) override;

    // The gift button: a tap posts "UIVIPAwardList" with the gift item's award text.
    void callBackBtn(engine::CCObject* sender);

    // The parts of a description: split at "|", a run of separators counting as one and no
    // part before the first or after the last separator.
    static std::vector<std::string> privilegeParts(const std::string& description);
    // The five line texts of a description: "1.<part>" to "5.<part>" for its first five
    // parts, the empty-line mark for the rest.
    static std::array<std::string, kLineCount> privilegeLines(const std::string& description);

    VIPData* getRow() const { return m_pRow; }
    const std::array<std::string, kLineCount>& lineTexts() const { return m_lines; }
    engine::CCLabelTTF* getLine(int index) const;
    engine::CCNode* getTitleNode() const { return m_titleNode; }
    engine::CCMenuItemImage* getGiftButton() const { return m_pBtn; }
    engine::CCSprite* getBoughtMark() const { return m_sBtnFont; }
    engine::CCSprite* getButtonLabel() const { return m_btnFlipLabel; }
    engine::CCMenu* getMenu() const { return m_pMenu; }

private:
    void layoutTitle(const std::string& level);
    void setPrivilegeLabel(int index);

    std::array<engine::CCLabelTTF*, kLineCount> m_labels{};
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCSprite* m_sBtnFont = nullptr;
    engine::CCNode* m_titleNode = nullptr;
    engine::CCSprite* m_btnFlipLabel = nullptr;
    std::array<std::string, kLineCount> m_lines;
    VIPData* m_pRow = nullptr;  // retained
};

class VIPCellLoader : public PanelLoader<VIPCellLoader, VIPCell> {};
