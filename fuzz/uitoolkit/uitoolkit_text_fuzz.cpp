// Texts reach message boxes and toasts from the server and the language file.  Under a running
// scene of a headless director (GL calls only counted), the bytes choose box texts (any bytes:
// invalid UTF-8, NUL inside, up to 64 KiB), records in place of texts, modes, flags,
// callbacks (one opening a further box from its OK), toasts, button labels, answers through
// the box's own handlers and frame steps.  Checks: no sanitizer report, and after answering
// every box still open and letting the toast run out, the live-object count is back.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzLiveObjects.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace uitoolkit_text_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    uint32_t half() { return (static_cast<uint32_t>(byte()) << 8) | byte(); }
    // A short text of any bytes, NUL included.
    std::string text() {
        const size_t n = byte() % 48;
        std::string out;
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(byte()));
        return out;
    }
    // Up to 64 KiB: a piece of the input repeated, so a small input reaches a long text.
    std::string longText() {
        const size_t length = (half() + 1) % 65537;
        const std::string piece = text();
        std::string out;
        if (piece.empty()) return std::string(length, 'x');
        out.reserve(length);
        while (out.size() < length) out.append(piece, 0, length - out.size());
        return out;
    }
};

ManualClock* g_clock = nullptr;
Reader* g_in = nullptr;  // the input, for boxes opened from inside an answer

void frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(seconds);
        CCDirector::sharedDirector()->mainLoop();
    }
}

// Every box shown in this input, retained so an answered one can be told by its missing parent.
std::vector<MessageBoxPanel*>* g_boxes = nullptr;

void showBox(Reader& in, MessageBoxCallBack* callback);

// Answers as a caller would; its OK may open the next box.
class Callback : public MessageBoxCallBack {
public:
    explicit Callback(bool opensBox) : m_opensBox(opensBox) {}
    void msgBoxCallBackOK(CCObject*) override {
        if (m_opensBox && g_in != nullptr && g_in->byte() % 2 == 0) showBox(*g_in, nullptr);
    }
    void msgBoxCallBackCancel(CCObject*) override {}
    void msgBoxCallBackClose(CCObject*) override {}

private:
    bool m_opensBox;
};

Callback g_plain(false);
Callback g_opener(true);

void showBox(Reader& in, MessageBoxCallBack* callback) {
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    const int mode = static_cast<int>(in.byte() % 4) - 1;  // -1 and 2 as well as 0 and 1
    const uint8_t flags = in.byte();
    const bool dim = (flags & 1) != 0;
    const bool close = (flags & 2) != 0;
    switch (in.byte() % 4) {
        case 0:
            manager->show(static_cast<const char*>(nullptr), mode, callback, dim, close);
            break;
        case 1:
            manager->show(in.text().c_str(), mode, callback, dim, close);
            break;
        case 2:
            manager->show(in.longText().c_str(), mode, callback, dim, close);
            break;
        default:
            manager->show(CCString::create(in.text()), mode, callback, dim, close);
            break;
    }
}

void answer(MessageBoxPanel* panel, int how) {
    if (panel->getParent() == nullptr) return;  // answered already: its buttons are gone
    MessageBox* box = panel->getMessageBox();
    if (box == nullptr) return;
    switch (how % 3) {
        case 0:
            box->callBackSure(nullptr);
            break;
        case 1:
            box->callBackCancel(nullptr);
            break;
        default:
            box->callBackClose(nullptr);
            break;
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    g_in = &in;
    std::vector<MessageBoxPanel*> boxes;
    g_boxes = &boxes;
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    for (int steps = 0; steps < 48 && in.more(); ++steps) {
        switch (in.byte() % 7) {
            case 0:
            case 1: {
                MessageBoxCallBack* const callbacks[] = {nullptr, &g_plain, &g_opener};
                showBox(in, callbacks[in.byte() % 3]);
                break;
            }
            case 2: {
                const uint8_t kind = in.byte() % 3;
                if (kind == 0) {
                    manager->toast(nullptr);
                } else {
                    manager->toast((kind == 1 ? in.text() : in.longText()).c_str());
                }
                break;
            }
            case 3:
                if (!boxes.empty()) answer(boxes[in.byte() % boxes.size()], in.byte());
                break;
            case 4: {
                const std::string title = in.text();
                const std::string first = in.text();
                const std::string second = in.text();
                manager->setMsgLabel(title.c_str(), first.c_str(), second.c_str());
                break;
            }
            default:
                frames(1 + in.byte() % 4, static_cast<double>(in.byte() % 64) / 30.0);
                break;
        }
    }
    g_in = nullptr;  // answers from here on open nothing
    for (size_t i = 0; i < boxes.size(); ++i) answer(boxes[i], 2);
    frames(4, 0.5);  // the toast (1.5 s) fades and leaves
    drain();
    for (MessageBoxPanel* panel : boxes) panel->release();
    g_boxes = nullptr;
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(uitoolkit_text_fuzz)(int* argc, char*** argv) {
    static DiscardLogSink sink;
    setLogSink(&sink);
    markMainThread();
    fuzzsupport::useGameBundle(argc, argv, "ccb/MessageBox.ccbi", UITOOLKIT_FUZZ_BUNDLE);
    LangMgr::getInstance()->loadLangFile();

    static ManualClock clock;
    static ScopedFrameClock scopedClock(&clock);
    g_clock = &clock;
    static gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    // Pictures become textures under the counted GL, so the sheet loads once for the run.
    gl::answerPhoneLimits();
    // The common sheet as start-up loads it, so a box's read finds its frames cached.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->isLoaded("image/ui/common/commonUI.plist")) {
        std::fprintf(stderr, "uitoolkit_text_fuzz: the common sheet did not load\n");
        std::abort();
    }
    loadGameSheets();
    static App app;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    CCDirector::sharedDirector()->mainLoop();

    MessageBoxManager::setShowObserver([](const MessageBoxManager::BoxShown& shown) {
        if (g_boxes != nullptr && shown.panel != nullptr) {
            shown.panel->retain();
            g_boxes->push_back(shown.panel);
        }
    });
    // What is made on first use (the toast's parts, the box's sheet and file in the caches)
    // exists before the counting starts.
    const uint8_t warmUp[] = {0, 1, 1, 1, 1, 4, 'a', 'b', 'c', 'd', 2, 1, 3, 'x', 'y', 'z', 5, 2, 3};
    runOnce(warmUp, sizeof warmUp);
    return 0;
}

ENGINE_FUZZ_TARGET(uitoolkit_text_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("uitoolkit_text_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace uitoolkit_text_fuzz
