#pragma once
// One row of the fate collection (a TianyuanCollectData, a set of up to eight companions with
// an award), built in code: the touch area over the row, the row frame (wide while the award
// can be or was taken, narrow otherwise), the first companion's picture, the set's name, the
// owned count over the needed count, the take button or the taken mark, and the selection
// frame the list shows on the row whose entry panel is open.
//
// A tap on the row posts "UIShowTianyuanInfo" with a CCString of the row's tag, retained once
// more for the receiver (the list), which releases it.  The take button sends
// "TakeTianYuanAward <set id>" while the server allows it, else toasts text 505.
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace extool {
class CCSpriteEx;
}  // namespace extool
class TianyuanCollectData;

class TianyuanCell : public TableCell {
public:
    static constexpr const char* kShowInfo = "UIShowTianyuanInfo";
    static constexpr int kNotYetToast = 505;

    static TianyuanCell* create();
    ~TianyuanCell() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Shows a TianyuanCollectData; another object leaves the row as it was.
    void updateCell(engine::CCObject* record) override;

    // The list's scroll view, for the row's tap test and its touch area.
    void setScrollView(engine::extension::CCScrollView* view);
    // Shows or hides the selection frame.
    void setMarkVisible(bool visible);
    void onRowTouched(engine::CCObject* sender);
    void onTakeAward(engine::CCObject* sender);

    TianyuanCollectData* set() const { return m_set; }
    extool::CCSpriteEx* touchArea() const { return m_touchArea; }
    engine::extension::CCScale9Sprite* rowFrame() const { return m_rowFrame; }
    engine::extension::CCScale9Sprite* selectFrame() const { return m_selectFrame; }
    engine::CCSprite* qualityFrame() const { return m_qualityFrame; }
    engine::CCSprite* portrait() const { return m_portrait; }
    engine::CCLabelTTF* nameLabel() const { return m_nameLabel; }
    engine::CCLabelTTF* countLabel() const { return m_countLabel; }
    engine::CCMenuItemImage* takeButton() const { return m_takeButton; }
    engine::CCLabelTTF* caption() const { return m_caption; }
    engine::CCSprite* takenMark() const { return m_takenMark; }
    // The file of the row frame's last image.
    const char* rowFrameFile() const { return m_rowFrameFile; }

private:
    void showPicture();

    // The row's nodes, children of the row (held through the tree).
    extool::CCSpriteEx* m_touchArea = nullptr;
    engine::extension::CCScale9Sprite* m_rowFrame = nullptr;
    engine::CCSprite* m_qualityFrame = nullptr;
    engine::CCSprite* m_portrait = nullptr;
    engine::CCLabelTTF* m_nameLabel = nullptr;
    engine::extension::CCScale9Sprite* m_selectFrame = nullptr;
    engine::CCLabelTTF* m_countLabel = nullptr;
    engine::CCMenu* m_menu = nullptr;
    engine::CCMenuItemImage* m_takeButton = nullptr;
    engine::CCLabelTTF* m_caption = nullptr;
    engine::CCSprite* m_takenMark = nullptr;
    TianyuanCollectData* m_set = nullptr;  // the list's, not retained
    const char* m_rowFrameFile = "";
};
