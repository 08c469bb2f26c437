// Talk texts come from the tables and the server and reach the battle's speech bubble as they
// are.  Under a running scene of a headless director (GL calls only counted), the bytes give
// the text (any bytes: invalid UTF-8, lead bytes 0xF8-0xFF, characters cut at the end, NUL
// inside), the speaker's side, taps at chosen frames and a second line on a bubble that still
// shows.  Checks: no sanitizer report; after every frame the label shows a prefix of the
// text; every bubble closes (one "Typewriter" each) once left alone; the live-object count is
// back after a drain.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/framework/uiControl/Typewriter.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzLiveObjects.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace typewriter_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    std::string text() {
        const size_t n = byte() % 96;
        std::string out;
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(byte()));
        return out;
    }
};

// Counts the "Typewriter" posts.
class Closes : public CCObject {
public:
    void onClose(CCObject*) { ++count; }
    int count = 0;
};

ManualClock* g_clock = nullptr;
Closes* g_closes = nullptr;

Typewriter* bubbleOn(CCNode* parent) {
    return dynamic_cast<Typewriter*>(parent->getChildByTag(Typewriter::kBubbleTag));
}

// One frame of 1/30 s; the shown text must be a prefix of the bubble's text.
void frame(CCNode* parent) {
    g_clock->advance(1.0 / 30);
    CCDirector::sharedDirector()->mainLoop();
    if (Typewriter* bubble = bubbleOn(parent)) {
        const std::string shown = bubble->getLabel()->getString();
        if (bubble->getText().compare(0, shown.size(), shown) != 0 && !(shown == " " && bubble->getTyped() == 0)) {
            std::abort();
        }
    }
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    CCNode* parent = CCNode::create();
    scene->addChild(parent);
    CCNode* speaker = CCNode::create();
    speaker->setPosition(CCPoint(in.byte() * 2.0f, in.byte() * 3.0f));
    parent->addChild(speaker);
    int lines = 0;
    const int before = g_closes->count;
    for (int step = 0; step < 32 && in.more(); ++step) {
        switch (in.byte() % 4) {
            case 0: {
                const int side = static_cast<int>(in.byte() % 3) - 1;
                const bool fresh = bubbleOn(parent) == nullptr;
                if (showTypewriterSpeak(parent, speaker, side, in.text().c_str()) != nullptr && fresh) ++lines;
                break;
            }
            case 1:
                if (Typewriter* bubble = bubbleOn(parent)) bubble->onTap();
                break;
            default:
                for (int n = 1 + in.byte() % 8; n > 0; --n) frame(parent);
                break;
        }
    }
    // Left alone, the longest text (95 characters) ends and the bubble closes 3 s later.
    for (int n = 0; n < 96 + 100 && bubbleOn(parent) != nullptr; ++n) frame(parent);
    if (bubbleOn(parent) != nullptr || g_closes->count - before != lines) std::abort();
    parent->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(typewriter_fuzz)(int* argc, char*** argv) {
    static DiscardLogSink sink;
    setLogSink(&sink);
    markMainThread();
    fuzzsupport::useGameBundle(argc, argv, "image/ui/fight/disable/bg_zhandou_001.png", UITOOLKIT_FUZZ_BUNDLE);

    static ManualClock clock;
    static ScopedFrameClock scopedClock(&clock);
    g_clock = &clock;
    static gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    static App app;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    CCDirector::sharedDirector()->mainLoop();
    g_closes = new Closes();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(g_closes, callfuncO_selector(Closes::onClose),
                                                                  "Typewriter", nullptr);
    // The bubble's images and fonts are in the caches before the counting starts.
    const uint8_t warmUp[] = {0, 0, 0, 0, 4, 'a', 'b', 'c', 'd', 1, 2, 3, 0, 2, 3, 'x', 'y', 'z'};
    runOnce(warmUp, sizeof warmUp);
    return 0;
}

ENGINE_FUZZ_TARGET(typewriter_fuzz)(const uint8_t* data, size_t size) {
    CCPoolManager::sharedPoolManager()->pop();
    fuzzsupport::expectLiveObjectsBack("typewriter_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace typewriter_fuzz
