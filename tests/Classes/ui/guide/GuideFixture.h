#pragma once
// The GL-free stage of the tutorial's tests: a running scene under the counting GL recorder,
// the build's bundle for the guide sheet, a 640-point-wide window of 960 or 1136 points with the
// screen metrics to match, a fresh tutorial manager and the tutorial mode off.  Touches go in
// through the director's touch dispatcher in window points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/ControlsTestSupport.h"

namespace guidetest {

// Records the texts posted under one name, in order.
class TextPosts : public engine::CCObject {
public:
    explicit TextPosts(const char* name) : name_(name) {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(TextPosts::onPost), name, nullptr);
    }
    ~TextPosts() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, name_.c_str()); }
    void onPost(engine::CCObject* object) {
        auto* text = dynamic_cast<engine::CCString*>(object);
        texts.push_back(text != nullptr ? text->getCString() : "(none)");
        if (then) then(texts.back());
    }
    std::vector<std::string> texts;
    std::function<void(const std::string&)> then;

private:
    std::string name_;
};

// A layer below the overlay that counts the touches it is given (targeted, priority 0).
class TouchCounter : public engine::CCLayer {
public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class GuideStage : public ::testing::Test {
protected:
    void SetUp() override { setUpStage(960); }
    void setUpStage(float height) {
        running = std::make_unique<enginetest::RunningScene>();
        textures = std::make_unique<enginetest::CountingTextures>();
        previousScreen = *SmartRes::getInstance();
        *SmartRes::getInstance() = SmartRes::designSizeFor(engine::CCSize(640, height));
        running->director()->setWinSizeInPoints(engine::CCSize(640, height));
        guide::GuideSheet::resetForTests();
        GameInfo::getInstance()->setGuideMode(false);
        Singleton<NewPlayerGuideManager>::release();
        touches = std::make_unique<controlstest::TouchDriver>();
    }
    void TearDown() override {
        touches.reset();
        manager()->removeGuidePanel();
        running->step(1.0 / 30);
        running.reset();
        textures.reset();
        *SmartRes::getInstance() = previousScreen;
        GameInfo::getInstance()->setGuideMode(false);
        guide::installDelivery(GuideDelivery{});
        guide::GuideSheet::resetForTests();
    }

    NewPlayerGuideManager* manager() { return NewPlayerGuideManager::getInstance(); }
    engine::CCScene* scene() { return running->scene(); }
    NewPlayerGuidePanel* overlay() {
        return dynamic_cast<NewPlayerGuidePanel*>(scene()->getChildByTag(NewPlayerGuidePanel::kTag));
    }
    NewPlayerGuideStep* stepLayer() { return overlay() != nullptr ? overlay()->getStep() : nullptr; }
    // A frame: actions, the pool drained.
    void frame() { running->step(1.0 / 30); }
    // A tap (begin and end) at the window point `at`, then a frame.
    void tap(const engine::CCPoint& at) {
        touches->began(at.x, at.y);
        touches->ended(at.x, at.y);
        frame();
    }
    // The window point of a point given from the window centre (the overlay's space).
    engine::CCPoint fromCentre(const engine::CCPoint& p) { return p + SmartRes::getInstance()->getCenter(); }
    void tapButton() {
        ASSERT_NE(stepLayer(), nullptr);
        tap(fromCentre(stepLayer()->getButton()->getPosition()));
    }
    std::vector<int> holeTags() {
        std::vector<int> tags;
        engine::CCNode* holes = stepLayer() != nullptr ? stepLayer()->getHoles() : nullptr;
        if (holes == nullptr || holes->getChildren() == nullptr) return tags;
        for (unsigned i = 0; i < holes->getChildrenCount(); ++i) {
            tags.push_back(static_cast<engine::CCNode*>(holes->getChildren()->objectAtIndex(i))->getTag());
        }
        return tags;
    }

    std::unique_ptr<enginetest::RunningScene> running;
    std::unique_ptr<enginetest::CountingTextures> textures;
    std::unique_ptr<controlstest::TouchDriver> touches;
    SmartRes previousScreen;
};

// The last switch of the depth test among recorded calls: 1 on, 0 off, -1 none.
inline int lastDepthSwitch(const engine::gl::ScopedRecorder& gl) {
    int last = -1;
    for (const engine::gl::RecordedCall& call : gl.calls()) {
        if (call.args.empty() || call.args[0] != 0x0B71) continue;  // GL_DEPTH_TEST
        if (call.name == "glEnable") last = 1;
        if (call.name == "glDisable") last = 0;
    }
    return last;
}

}  // namespace guidetest
