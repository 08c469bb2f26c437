#pragma once
// The fixture of the shell's GL tests: the off-screen context, a 320 × 480 frame set up by
// SmartRes (design 640 × 960, scale 0.5), a running scene, frames stepped under the manual
// clock, touches through the view, and waits for the HTTP client's replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCEGLView.h"
#include "engine/touch/CCTouchDelegateProtocol.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/network/HttpClient.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/FramePumping.h"

namespace shelltest {

// A targeted delegate below the overlays: it claims and counts every touch that reaches it.
class TouchCounter : public engine::CCObject, public engine::CCTouchDelegate {
public:
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class ShellGLTest : public enginetest::GLTest {
protected:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 480;

    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        ASSERT_TRUE(harness.begin(kFrameWidth, kFrameHeight));
        // The game manager as the process started with it, whatever a case before this one
        // in the process started.
        GameManager::resetForTesting();
        {
            enginetest::LogCapture quiet;
            SmartRes::getInstance()->initResolution();
        }
        scene = engine::CCScene::create();
        director()->runWithScene(scene);
        harness.step(1.0 / 30);
        director()->getTouchDispatcher()->addTargetedDelegate(&counter, 0, false);
    }
    void TearDown() override {
        if (engine::CCDirector* d = engine::CCDirector::existingDirector()) {
            if (d->getTouchDispatcher() != nullptr) d->getTouchDispatcher()->removeDelegate(&counter);
            // No transfer outlives the case, as none outlives the client's quit: the HTTP client
            // delivers on the scheduler of the director it was made under, which end() purges,
            // so a reply still on its way would never reach a later case's screens, and the
            // account exchange waiting for it would stay alive to the end of the process.
            engine::extension::CCHttpClient::shutdown();
            Validation::endOpenExchanges();
        }
        // The controllers a start-up made released while this case's centre still lives: a
        // set left over would leak, with the scheduler and action manager its nodes hold and
        // whatever those hold, once the next case's start-up makes another.
        GameManager::resetForTesting();
        harness.end();
        GLTest::TearDown();
    }

    engine::CCDirector* director() { return engine::CCDirector::sharedDirector(); }
    // Steps `seconds` in frames of a tenth of a second.
    void run(double seconds) {
        while (seconds > 0.1 + 1e-9) {
            harness.step(0.1);
            seconds -= 0.1;
        }
        if (seconds > 1e-9) harness.step(seconds);
    }
    // Zero-time frames until the HTTP client has handled a reply to every request sent so far.
    // The replies come from its worker thread, so a loaded machine delays them by any number
    // of frames: a case waits for them before it reads what they change.
    bool settleHttp() {
        return gametest::pumpUntil(harness, [] {
            return engine::extension::CCHttpClient::getInstance()->getPendingCount() == 0;
        });
    }
    // One tap at the centre of the frame; answers how many touches reached the counter.
    int tap() {
        const int before = counter.began;
        int id = 1;
        float x = kFrameWidth / 2.0f;
        float y = kFrameHeight / 2.0f;
        engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
        return counter.began - before;
    }

    enginetest::FrameHarness harness;
    engine::CCScene* scene = nullptr;
    TouchCounter counter;
};

// Sends a GET of `url` through the client's HTTP client, its response going to `selector` of
// `target` when one is given.
inline void sendGet(const std::string& url, engine::CCObject* target = nullptr,
                    engine::extension::SEL_HttpResponse selector = nullptr) {
    auto* request = new engine::extension::CCHttpRequest();
    request->setRequestType(engine::extension::CCHttpRequest::kHttpRequestGet);
    request->setUrl(url.c_str());
    if (target != nullptr) request->setResponseCallback(target, selector);
    engine::extension::CCHttpClient::getInstance()->send(request);
    request->release();
}

}  // namespace shelltest
