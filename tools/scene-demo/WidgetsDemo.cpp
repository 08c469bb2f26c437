// The demo "widgets": the widget demo read from its widget file (widgets/demo.json, written
// by gen_widget_assets) through GUIReader over a dark background, its tile animated by the
// file's action list; --file F reads another widget file (.json or .csb).  The layouts, the
// clipping, backgrounds, image views, buttons, check boxes, sliders, loading bars and labels,
// and a scroll view, a list view and a page view that take drags.  Every button, check box and
// slider logs its events: scene-demo: widget "NAME": EVENT.
#include <cstdio>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/actions/ActionManager.h"
#include "extensions/widgets/reader/actions/ActionObject.h"
#include "tools/scene-demo/Demos.h"
#include "tools/widgets/WidgetsDemo.h"

namespace scenedemo {

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string s = suffix;
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Plays every node of a file's actions and starts a looping action again once all its nodes
// are done.
class ActionPlayer : public engine::CCNode {
public:
    explicit ActionPlayer(std::string fileName) : fileName_(std::move(fileName)) {}
    void onEnter() override {
        CCNode::onEnter();
        forEachAction([](engine::extension::ActionObject* action) { play(action); });
        scheduleUpdate();
    }
    void update(float) override {
        forEachAction([](engine::extension::ActionObject* action) {
            if (!action->getLoop()) return;
            for (const auto& node : action->getActionNodeList()) {
                if (!node->isActionDone()) return;
            }
            play(action);
        });
    }

private:
    static void play(engine::extension::ActionObject* action) {
        for (const auto& node : action->getActionNodeList()) node->playAction();
    }
    template <class F>
    void forEachAction(F f) {
        engine::CCArray* list = engine::extension::ActionManager::getInstance()->getActionList(fileName_.c_str());
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            f(static_cast<engine::extension::ActionObject*>(list->objectAtIndex(i)));
        }
    }
    std::string fileName_;
};

}  // namespace

engine::CCScene* makeWidgetsDemo(const DemoContext& context) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(16, 18, 24, 255), context.design.width,
                                                         context.design.height));
    const std::string file = context.file.empty() ? "widgets/demo.json" : context.file;
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    engine::ui::Widget* root = endsWith(file, ".csb") ? reader->widgetFromBinaryFile(file.c_str())
                                                      : reader->widgetFromJsonFile(file.c_str());
    if (root == nullptr) {
        std::fprintf(stderr, "scene-demo: the widget file %s could not be read\n", file.c_str());
        return scene;
    }
    widgetdemo::applyDemoStates(root);
    widgetdemo::logWidgetEvents(root, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    group->addWidget(root);
    scene->addChild(group);
    ActionPlayer* player = new ActionPlayer(file);
    player->autorelease();
    scene->addChild(player);
    return scene;
}

}  // namespace scenedemo
