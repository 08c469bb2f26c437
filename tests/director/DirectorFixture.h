#pragma once
// GL-free director set-up (enginetest::HeadlessDirector: a manual clock, a counting GL
// recorder, a test application) and a detached platform view when asked for.  TearDown ends
// the director with one pass, so every test leaves through the real purge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "tests/support/RunningScene.h"

namespace directortest {

using TestApp = enginetest::TestApp;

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

class DirectorTest : public ::testing::Test, protected enginetest::HeadlessDirector {
protected:
    void TearDown() override { finish(); }

    // A detached platform view of the frame size and the engine view over it, attached to
    // the director.
    engine::CCEGLView* attachView(int width, int height) {
        engine::EAGLView::createDetached(width, height);
        engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
        director()->setOpenGLView(view);
        return view;
    }

    // Scenes log here; they live until the purge in TearDown.
    std::vector<std::string> sceneLog_;
};

}  // namespace directortest
