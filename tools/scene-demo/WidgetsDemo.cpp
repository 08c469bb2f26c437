// The demo "widgets": the widget demo read from its widget file (widgets/demo.json, written
// by gen_widget_assets) through GUIReader over a dark background, its tile animated by the
// file's action list; --file F reads another widget file (.json or .csb).  The layouts, the
// clipping, backgrounds, image views, buttons, check boxes, sliders, loading bars and labels,
// and a scroll view, a list view and a page view that take drags.  Every button, check box and
// slider logs its events: scene-demo: widget "NAME": EVENT.
//
// Without --file the demo file is shown at three quarters of its size, and beside it: two text
// fields (widgets/demo_fields.json; a tap opens the keyboard, Return ends input; their events
// are logged as scene-demo: text field "NAME": EVENT, never the text), a node carrying five
// render components built from records the demo writes (a sprite, a frame of the demo sheet,
// the world demo's tile map and fountain, the armature demo's rig playing "loop", and the demo
// file in its own host layer), and the old-generation file widgets/demo025.json.  --type TEXT
// opens the keyboard on the first field once it is on stage and types TEXT ("\n" is Return).
#include <cstdio>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/components/CCComRender.h"
#include "extensions/widgets/reader/components/SerializeData.h"
#include "tools/widgets/WidgetDemoAssets.h"
#include "tools/widgets/WidgetDemoFile.h"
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

const char* eventName(engine::ui::TextFieldEventType event) {
    switch (event) {
    case engine::ui::kTextFieldEventAttachWithIME: return "attach";
    case engine::ui::kTextFieldEventDetachWithIME: return "detach";
    case engine::ui::kTextFieldEventInsertText: return "insert";
    case engine::ui::kTextFieldEventDeleteBackward: return "delete";
    }
    return "?";
}

// Logs the text fields' events (never their text) and, with --type, types into the first
// field once it is on stage.
class FieldDriver : public engine::CCNode {
public:
    FieldDriver(engine::ui::TextField* first, std::string typed) : first_(first), typed_(std::move(typed)) {}
    void onEnter() override {
        CCNode::onEnter();
        scheduleUpdate();
    }
    void onEvent(engine::CCObject* sender, engine::ui::TextFieldEventType event) {
        auto* field = static_cast<engine::ui::TextField*>(sender);
        std::printf("scene-demo: text field \"%s\": %s\n", field->getName(), eventName(event));
        std::fflush(stdout);
    }
    void update(float) override {
        if (++frames_ != 2 || typed_.empty() || !first_->isRunning()) return;
        first_->getTextFieldRenderer()->attachWithIME();
        engine::platform::TextInputBridge::typeText(typed_.data(), typed_.size());
    }

private:
    engine::ui::TextField* first_;
    std::string typed_;
    int frames_ = 0;
};

// A render component from a JSON record, its node placed at `position` and scaled.
void addRender(engine::CCNode* owner, const std::string& record, const engine::CCPoint& position, float scale) {
    rapidjson::Document document;
    if (!engine::extension::DictionaryHelper::parse(document, record.data(), record.size())) return;
    engine::extension::SerializeData data;
    data.value = &document;
    engine::extension::CCComRender* render = engine::extension::CCComRender::create();
    if (!render->serialize(&data)) {
        std::fprintf(stderr, "scene-demo: a render component could not be built: %s\n", record.c_str());
        return;
    }
    engine::CCNode* node = render->getNode();
    // A host layer is placed and scaled from its corner.
    if (dynamic_cast<engine::ui::TouchGroup*>(node) != nullptr) node->setAnchorPoint(engine::CCPoint(0, 0));
    node->setPosition(position);
    node->setScale(scale);
    owner->addComponent(render);
}

std::string renderRecord(const char* name, const char* classname, const char* path, const char* plist, int type,
                         const char* movement = nullptr) {
    std::string text = std::string("{\"classname\": \"") + classname + "\", \"name\": \"" + name +
                       "\", \"fileData\": {\"path\": \"" + path + "\", \"plistFile\": \"" + plist +
                       "\", \"resourceType\": " + std::to_string(type) + "}";
    if (movement != nullptr) text += std::string(", \"selectedactionname\": \"") + movement + "\"";
    return text + "}";
}

// The extras beside the demo file shown at three quarters of its size (480 x 720 at the top
// left of the 640 x 960 design): render components down the right column, the old file and
// the text fields along the bottom.
void addExtras(engine::CCScene* scene, const DemoContext& context) {
    engine::CCNode* owner = engine::CCNode::create();
    scene->addChild(owner);
    addRender(owner, renderRecord("demo.sprite", "CCSprite", "widgets/tile_red.png", "", 0), engine::CCPoint(560, 920), 1);
    addRender(owner, renderRecord("demo.frame", "CCSprite", "plain.png", "demo-sheet.plist", 1),
              engine::CCPoint(560, 860), 1);
    addRender(owner, renderRecord("demo.map", "CCTMXTiledMap", "world/ortho.tmx", "", 0), engine::CCPoint(500, 700), 0.4f);
    addRender(owner, renderRecord("demo.particles", "CCParticleSystemQuad", "world/fountain.plist", "", 0),
              engine::CCPoint(560, 560), 0.5f);
    addRender(owner, renderRecord("demo.rig", "CCArmature", "rig.ExportJson", "", 0, "loop"), engine::CCPoint(560, 420),
              0.6f);
    addRender(owner, renderRecord("demo.gui", "GUIComponent", "widgets/demo.csb", "", 0), engine::CCPoint(496, 50), 0.2f);

    // The old file's image view names a frame of the cache.
    engine::CCTexture2D* green = engine::CCTextureCache::sharedTextureCache()->addImage(widgetdemo::kGreenTile);
    if (green != nullptr) {
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(green, engine::CCRect(0, 0, 32, 32)), widgetdemo::kOldFrameName);
    }
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    if (engine::ui::Widget* old = reader->widgetFromJsonFile("widgets/demo025.json")) {
        old->setPosition(engine::CCPoint(10, 110));
        engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
        group->addWidget(old);
        scene->addChild(group);
    }
    engine::ui::Widget* fields = reader->widgetFromJsonFile("widgets/demo_fields.json");
    if (fields == nullptr) return;
    fields->setPosition(engine::CCPoint(10, 15));
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    group->addWidget(fields);
    scene->addChild(group);
    auto* first = dynamic_cast<engine::ui::TextField*>(fields->getChildByName(widgetdemo::kFieldName));
    auto* second = dynamic_cast<engine::ui::TextField*>(fields->getChildByName(widgetdemo::kPasswordFieldName));
    if (first == nullptr || second == nullptr) return;
    FieldDriver* driver = new FieldDriver(first, context.typeText);
    driver->autorelease();
    scene->addChild(driver);
    for (engine::ui::TextField* field : {first, second}) {
        field->setTextFieldEventListener(driver, textfieldeventselector(FieldDriver::onEvent));
    }
}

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
        // As for the other demos' files: the run ends with status 1.
        std::fprintf(stderr, "scene-demo: the widget file %s could not be read: %s\n", file.c_str(),
                     reader->lastProblem().c_str());
        return nullptr;
    }
    widgetdemo::applyDemoStates(root);
    widgetdemo::logWidgetEvents(root, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    group->addWidget(root);
    scene->addChild(group);
    if (context.file.empty()) {
        group->setScale(0.75f);
        group->setAnchorPoint(engine::CCPoint(0, 0));
        group->setPosition(engine::CCPoint(0, context.design.height * 0.25f));
        addExtras(scene, context);
    }
    ActionPlayer* player = new ActionPlayer(file);
    player->autorelease();
    scene->addChild(player);
    return scene;
}

}  // namespace scenedemo
