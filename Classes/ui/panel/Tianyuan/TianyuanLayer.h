#pragma once
// The fate collection pop-up: the common frame (read from "ccb/CommonInfo" with
// TianyuanLayerLoader) holding a scrolling list of the fate sets, one TianyuanCell per set,
// and the entry panel (TianyuanInfo) opened under the row tapped last.  Tapping the open row
// again closes the panel and brings the list back to where it was; tapping another row moves
// the panel there.  Each entry into the scene asks for "GetTianYuanList"; each
// "UIGetTianYuanList" rebuilds the rows and lays the list out again, keeping the open state and
// the current index (after a re-sort the panel shows the set that now has that index).
//
// A current index beyond the list (a shorter list than the one tapped) is ignored with one log
// line: the panel stays closed until a row is tapped.
#include "Classes/PanelFactory.h"
#include "Classes/ui/panel/common/CommonInfo.h"

namespace engine {
class CCLayer;
namespace extension {
class CCScrollView;
}  // namespace extension
}  // namespace engine
class TianyuanInfo;

class TianyuanLayer : public CommonInfo {
public:
    static constexpr const char* kSheet = "image/ui/homepage/TianyuanRes.plist";
    static constexpr const char* kSheetTexture = "image/ui/homepage/TianyuanRes.png";
    static constexpr int kInfoTag = 10086;
    static constexpr float kRowHeight = 152;
    static constexpr float kInfoHeight = 472;
    static constexpr float kMinHeight = 700;

    static TianyuanLayer* create();
    ~TianyuanLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    virtual engine::CCPoint getSavedOffset() { return m_savedOffset; }
    virtual void setSavedOffset(engine::CCPoint offset) { m_savedOffset = offset; }
    virtual bool isInfoShown() { return m_bInfoShown; }
    virtual void setInfoShown(bool shown) { m_bInfoShown = shown; }
    virtual int getCurrentTag() { return m_nCurrentTag; }
    virtual void setCurrentTag(int tag) { m_nCurrentTag = tag; }

    // "UIGetTianYuanList": the rows again from TaskManager's list, then the layout.
    void updateList(engine::CCObject* object = nullptr);
    // "UIShowTianyuanInfo": a CCString of a row's tag (its extra reference released here).
    void onShowInfo(engine::CCObject* object);
    // Lays the list out with the panel open under row `index` or closed.
    void showInfoByIndex(int index);
    void closeLayer(engine::CCObject* sender);

    engine::extension::CCScrollView* scrollView() const { return m_pScrollView; }
    engine::CCLayer* container() const { return m_pContainer; }
    float contentHeight() const { return m_fContentHeight; }
    int entryCount() const { return m_nEntryCount; }
    TianyuanInfo* infoPanel() const;

private:
    void setListOffset(engine::CCPoint offset);

    engine::CCPoint m_savedOffset{0, 0};
    bool m_bInfoShown = false;
    int m_nCurrentTag = 0;
    float m_fInfoHeight = kInfoHeight;
    float m_fContentHeight = kMinHeight;
    float m_fRowHeight = kRowHeight;
    int m_nEntryCount = 0;
    engine::CCLayer* m_pContainer = nullptr;                  // a child of the scroll view
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // a child
    bool m_bFirstUpdate = true;
};

class TianyuanLayerLoader : public PanelLoader<TianyuanLayerLoader, TianyuanLayer> {};
