// The demo "toolkit-lists": the toolkit's lists and hosts on the client's design size over
// the game bundle.  A text area at the top (it takes the keyboard at once), a 100-row list
// below it built by the table-view host from a demo cell kind, and at frame 35 two
// overlapping pop-ups in the pop-up host, the later one on top.  A tap on a row logs
// "toolkit demo: row N tapped"; the pop-ups' priorities are logged once both are in.  The
// typed text is never logged.
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// The demo's cell kind: 25, not panel-linked, read from "ccb/RobbyInfoCell.ccbi" of the
// demo's bundle folder.
constexpr int kDemoKind = 25;
constexpr int kRows = 100;
const ccColor3B kRowZero = {220, 60, 40};
const ccColor3B kRowEven = {60, 90, 140};
const ccColor3B kRowOdd = {40, 120, 100};

class DemoListCell : public TableCell {
public:
    static DemoListCell* create() {
        auto* cell = new DemoListCell();
        cell->init();
        cell->autorelease();
        return cell;
    }
    void updateCell(CCObject* record) override {
        auto* text = dynamic_cast<CCString*>(record);
        const int index = getCellIndex();
        if (auto* back = dynamic_cast<CCLayerColor*>(getChildByTag(1))) {
            back->setColor(index == 0 ? kRowZero : (index % 2 == 0 ? kRowEven : kRowOdd));
        }
        if (auto* label = dynamic_cast<CCLabelTTF*>(getChildByTag(2))) label->setString(text != nullptr ? text->getCString() : "");
    }
    void setCellExtra3() override { CCLog("toolkit demo: row %d tapped", getCellIndex()); }
};

class DemoListCellLoader : public CCNodeLoaderFor<DemoListCellLoader, DemoListCell> {};

class ToolkitListsDemo : public CCNode {
public:
    ~ToolkitListsDemo() override {
        if (m_rows != nullptr) m_rows->release();
    }

    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        // The game bundle for the pictures and the common frame, the demo folder for the row.
        CCFileUtils::sharedFileUtils()->setSearchPaths({"demo/", ""});
        SmartRes::getInstance()->initResolution();
        LangMgr::getInstance()->loadLangFile();  // the text area's placeholder
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        if (!ToolkitRegistry::hasCellKind(kDemoKind) &&
            !ToolkitRegistry::registerCellKind(kDemoKind, toolkit::loaderOf<DemoListCellLoader>,
                                               toolkit::isA<DemoListCell>)) {
            return false;
        }
        addChild(CCLayerColor::createWithSize(ccc4(24, 24, 32, 255), 640, 1136), -1);

        // The text area at the top; it stands centred on its own origin.
        KeTextFieldTTF* field = KeTextFieldTTF::create(CCSize(560, 70), "image/ui/common/disable/bg_023.png");
        if (field == nullptr) return false;
        field->setPosition(CCPoint(320, 905));
        addChild(field, 1);

        // The list: rows 80 high in a 600 x 580 view from y 290 (the host lifts its table 20).
        m_rows = CCArray::createWithCapacity(kRows);
        m_rows->retain();
        for (int i = 0; i < kRows; ++i) m_rows->addObject(CCString::createWithFormat("%d", i));
        CCTableViewLayer* list = CCTableViewLayer::create();
        if (list == nullptr) return false;
        addChild(list, 2);
        list->setTouchPriority(-140);
        list->setTableInfo(CCSize(600, 580), CCPoint(20, 270), CCSize(600, 80), kDemoKind);
        list->reloadTable(m_rows, kDemoKind, true);
        list->scrollToEdge(false);

        // This node plays the hub: the pop-up host on it at z-order 800.
        TipManager::getInstance()->releaseTipLayer();
        addChild(TipManager::getInstance()->getTipLayer(), 800);
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        if (++m_frames != 35) return;
        TipLayer* first = popup(ccc4(200, 150, 40, 255), CCPoint(250, 450));
        TipLayer* second = popup(ccc4(150, 60, 190, 255), CCPoint(390, 380));
        CCLog("toolkit demo: priorities %d %d", first->getLayerPriority(), second->getLayerPriority());
    }

private:
    // A 300 x 200 pop-up of one colour centred at `at`.
    TipLayer* popup(const ccColor4B& color, const CCPoint& at) {
        TipLayer* layer = TipLayer::create(0);
        CCLayerColor* face = CCLayerColor::createWithSize(color, 300, 200);
        face->setPosition(CCPoint(-150, -100));
        layer->addChild(face);
        layer->setPosition(at);
        TipManager::getInstance()->addTip(layer);
        return layer;
    }

    CCArray* m_rows = nullptr;
    int m_frames = 0;
};

}  // namespace

CCScene* makeToolkitListsDemo(const DemoContext& context) { return sceneWith<ToolkitListsDemo>(context); }

}  // namespace scenedemo
