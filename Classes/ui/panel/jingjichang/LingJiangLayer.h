#pragma once
// The two award rows of the arena screen, both read from "ccb/LingJiangLayer": the point
// exchange's row (LingJiangLayer, list-cell kind 16: one award bought with arena points, as
// often as the points allow) and the rank award's row (RankAwardCell, kind 26: the top award,
// the two first-achievement awards and the rows of the rank-award table, each with a take
// button or a taken mark).  The picture's frame opens the award's info pop-up.
//
// Every fill writes the picture, its frame, the name and the count from the new row, so a
// reused row never keeps the picture of the row shown before; an award the tables cannot show
// hides the picture (logged).  Presses that are no tap (the list moved) do nothing.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class ArenaPointAward;

// The nine members and two selectors both rows read from the file.
class ArenaAwardRowBase : public TableCell {
public:
    ~ArenaAwardRowBase() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;

    // The take or exchange button, and the picture's frame.
    virtual void fun(engine::CCObject* sender) = 0;
    virtual void callBackIcon(engine::CCObject* sender) = 0;

    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getDescription() const { return m_pDes; }
    engine::CCLabelTTF* getCaption() const { return m_pCaption; }
    engine::CCSprite* getHead() const { return m_pHead; }
    engine::CCMenuItemImage* getIconFrame() const { return m_pIconBG; }
    engine::CCMenuItemImage* getButton() const { return m_pBtn; }
    engine::CCSprite* getTakenMark() const { return m_pGetSprite; }
    engine::CCSprite* getFragmentMark() const { return m_pFragment; }

protected:
    // The picture (a frame of the head sheets) and its quality frame; an empty picture name
    // hides the picture.
    void showPicture(const std::string& image, const std::string& qualityFrame);
    // The button's look: can act or cannot (both stay pressable).
    void setButtonEnabled(bool enabled);
    // Remembers the list's place on the arena screen before a command that redraws it.
    void saveListOffset();

    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pDes = nullptr;
    engine::CCSprite* m_pHead = nullptr;
    engine::CCLabelTTF* m_pCaption = nullptr;  // "fl1"
    engine::CCMenu* m_pMenu = nullptr;         // "m1"
    engine::CCMenuItemImage* m_pIconBG = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCSprite* m_pGetSprite = nullptr;
    engine::CCSprite* m_pFragment = nullptr;  // "fragmentSprite"
};

// The point exchange's row.
class LingJiangLayer : public ArenaAwardRowBase {
public:
    static LingJiangLayer* create();
    bool init() override;
    // The button reads text 657; the taken and fragment marks hidden.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is an ArenaPointAward; anything else leaves nothing to buy.
    void updateCell(engine::CCObject* record) override;

    // Toast 289 when the points are short; otherwise "ConvertArenaPoints <id>".
    void fun(engine::CCObject* sender) override;
    void callBackIcon(engine::CCObject* sender) override;

    ArenaPointAward* getAward() const { return m_pAward; }
    const std::string& getCount() const { return m_sCount; }
    int getAwardType() const { return m_nAwardType; }
    const std::string& getAwardId() const { return m_sAwardId; }
    int getImageKind() const { return m_nImageKind; }

private:
    void parseAward(const std::string& configText);

    ArenaPointAward* m_pAward = nullptr;  // borrowed from ArenaManager, which keeps its rows
    std::string m_sCount = "0";
    std::string m_sQuality = "0";
    std::string m_sIconCode = "0";
    int m_nImageKind = 1;
    bool m_bCompanion = false;
    int m_nAwardType = 0;
    std::string m_sAwardId;
    bool m_bShowFragment = false;
};

// The rank award's row; its record is an arena::RankAwardRow.
class RankAwardCell : public ArenaAwardRowBase {
public:
    static RankAwardCell* create();
    bool init() override;
    // The fragment mark hidden.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;

    // The top award: toast 268 unless it can be taken, else "TakeTopArenaAward"; the others:
    // toast 67 when taken, "RetrieveFirstAchievedArenaAward <27 | 28 | rowIndex - 2>" when
    // reached, toast 524 otherwise.
    void fun(engine::CCObject* sender) override;
    void callBackIcon(engine::CCObject* sender) override;

    int getRowIndex() const { return m_nRowIndex; }
    bool canTake() const { return m_bCanTake; }
    bool isTaken() const { return m_bTaken; }
    int getIconType() const { return m_nIconType; }
    const std::string& getIconId() const { return m_sIconId; }

private:
    void applyBaseLook();
    void applyTakenLook();
    void applyBitLook(int rowIndex);
    void showTemplate(bool companion, const std::string& templateId, int nameText, int descriptionText);

    int m_nRowIndex = -1;
    bool m_bCanTake = false;
    bool m_bTaken = false;
    int m_nIconType = 0;
    std::string m_sIconId;
    bool m_bShowFragment = false;
};

class LingJiangLayerLoader : public PanelLoader<LingJiangLayerLoader, LingJiangLayer> {};
class RankAwardCellLoader : public PanelLoader<RankAwardCellLoader, RankAwardCell> {};
