#pragma once
// GL-free director set-up: a manual clock, a counting GL recorder (no context needed), a
// test application, and a detached platform view when asked for.  TearDown ends the director
// with one pass, so every test leaves through the real purge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorder.h"

namespace directortest {

class TestApp : public engine::CCApplication {
public:
    bool launch = true;
    std::function<bool()> onLaunch;
    int background = 0;
    int foreground = 0;
    bool applicationDidFinishLaunching() override { return onLaunch ? onLaunch() : launch; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// A scene that logs its life-cycle calls and visits.
class RecordingScene : public engine::CCScene {
public:
    static RecordingScene* create(std::vector<std::string>* log) {
        RecordingScene* scene = new RecordingScene();
        scene->log_ = log;
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        log_->push_back("enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("enterDone");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back("exitStart");
        CCScene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back("exit");
        CCScene::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup");
        CCScene::cleanup();
    }
    void visit() override {
        log_->push_back("visit");
        CCScene::visit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Counts scheduler update calls.
class UpdateCounter : public engine::CCObject {
public:
    int calls = 0;
    float lastDt = -1.0f;
    void update(float dt) override {
        ++calls;
        lastDt = dt;
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { finish(); }

    engine::CCDirector* director() { return engine::CCDirector::sharedDirector(); }

    // A detached platform view of the frame size and the engine view over it, attached to
    // the director.
    engine::CCEGLView* attachView(int width, int height) {
        engine::EAGLView::createDetached(width, height);
        engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
        director()->setOpenGLView(view);
        return view;
    }

    // end + one pass (the real purge), then the views.
    void finish() {
        if (engine::CCDirector* d = engine::CCDirector::existingDirector()) {
            d->end();
            d->mainLoop();
        }
        engine::CCDirectorCaller::destroy();
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::EAGLView::destroySharedView();
    }

    // Scenes log here; they live until the purge in TearDown.
    std::vector<std::string> sceneLog_;
    engine::ManualClock clock_;
    engine::ScopedFrameClock scopedClock_{&clock_};
    engine::gl::ScopedRecorder gl_{engine::gl::ScopedRecorder::Mode::Count};
    TestApp app_;
};

}  // namespace directortest
