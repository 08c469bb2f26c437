#pragma once
// A row of both salvation lists (cell kind 38, "ccb/XianyouSalvationCell"): up to two entries,
// free companions on the left list, souls on the right.  Each entry node shows, by child tag,
// 1 the quality background, 2 the icon, 4 the soul plate (souls only), 5 the quality frame,
// 6 the selected mark, 7 the name, 8 the stones left (souls only); its button is tagged 100
// (entry 0) or 101 (entry 1).
//
// A tap on a companion toggles its selection; on a soul of one stone it selects it (further
// taps do nothing); on a soul of several stones it opens the panel's count pop-up.  The shown
// state follows the records' selected flags, so a row scrolled away and back keeps its marks.
//
// The cell copies each entry's instance id (as the server's decimal text) and merit at the
// fill.  It keeps itself alive while it calls the panel and reads nothing of itself after the
// call: the panel may rebuild the list (this cell included) inside it.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
}  // namespace engine

class XianyouSalvationCell : public TableCell {
public:
    static constexpr int kMemberCount = 2;
    static constexpr int kFirstButtonTag = 100;

    static XianyouSalvationCell* create();
    ~XianyouSalvationCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // `record` is a row: a CCArray of one or two companions or souls.
    void updateCell(engine::CCObject* record) override;
    void callBackBtn(engine::CCObject* sender);

    engine::CCNode* entryNode(int index) const;
    const std::string& entryId(int index) const { return m_ids[index == 1 ? 1 : 0]; }
    int entryRemain(int index) const { return m_remain[index == 1 ? 1 : 0]; }
    int entryMerit(int index) const { return m_merit[index == 1 ? 1 : 0]; }

private:
    XianyouSalvationCell() = default;
    void fillEntry(engine::CCNode* node, engine::CCObject* entry, int index);

    engine::CCNode* m_pCell0 = nullptr;
    engine::CCNode* m_pCell1 = nullptr;
    engine::CCArray* m_pDataArray = nullptr;  // the panel's row array holds it
    int m_remain[2] = {1, 1};
    std::string m_ids[2] = {"0", "0"};
    int m_merit[2] = {0, 0};
};

class XianyouSalvationCellLoader : public engine::CCNodeLoaderFor<XianyouSalvationCellLoader, XianyouSalvationCell> {};
