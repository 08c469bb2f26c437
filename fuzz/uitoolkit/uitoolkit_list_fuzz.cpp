// Lists reach the table-view host from the server through the model: arrays of any length,
// shortened by the screens without a reload, and hosts scrolled and tapped by the player.
// Under a running scene of a headless director (GL calls only counted), the bytes choose
// array lengths (0 to 300) and shrinks without reload, cell kinds (registered, unregistered,
// undefined, the always-updated kind 16), reloads with either flag, scrollToCell indices
// (negative and huge), offsets, taps and drags through the touch dispatcher, frame steps, and
// the pop-up host's notifications with any object.  Checks: no sanitizer report, the inner
// table's cell invariant after every step, and after the drain the live-object count is back.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCSet.h"
#include "engine/base/CCString.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/FuzzScratch.h"
#include "tests/support/controls/TableTestSupport.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace uitoolkit_list_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

// A list cell that reads its record as a screen's cell does (only when one is given).
class FuzzCell : public TableCell {
public:
    static FuzzCell* create() {
        auto* cell = new FuzzCell();
        cell->init();
        cell->autorelease();
        return cell;
    }
    void updateCell(CCObject* record) override {
        if (record != nullptr) m_sum += record->retainCount();
    }
    void setCellExtra3() override { ++m_sum; }

private:
    unsigned int m_sum = 0;
};

class FuzzCellLoader : public CCNodeLoaderFor<FuzzCellLoader, FuzzCell> {};

// The kinds an input chooses from: registered (1, 7, 16), defined but unregistered (25),
// undefined (4, 51, 0, -3).
const int kKinds[] = {1, 7, 16, 25, 4, 51, 0, -3};
const char* const kCellFiles[] = {"EquipCell", "MailCell", "LingJiangLayer"};
const char* const kNotifications[] = {"UIShowTemplateHorseInfo",  "UIShowTemplateItemInfo",
                                      "UIShowTemplateEquipeInfo", "UIShowTemplateMagicInfo",
                                      "UIShowRechargeInActivity", "UIShowChangeNameInfo"};

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    uint32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
};

ManualClock* g_clock = nullptr;
CCTouch* g_touch = nullptr;

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(1.0 / 30);
        CCDirector::sharedDirector()->mainLoop();
    }
}

// One touch phase at (x, y) in GL points (0 began, 1 moved, 2 ended).
void touch(int phase, float x, float y) {
    if (phase == 0) {
        if (g_touch != nullptr) g_touch->release();
        g_touch = new CCTouch();
    }
    if (g_touch == nullptr) return;
    g_touch->setTouchInfo(0, x, y);
    CCSet* set = new CCSet();
    set->addObject(g_touch);
    CCDirector::sharedDirector()->getTouchDispatcher()->dispatchTouches(set, nullptr, static_cast<unsigned int>(phase));
    set->release();
    if (phase == 2) {
        g_touch->release();
        g_touch = nullptr;
    }
}

void checkTable(CCTableViewLayer* host) {
    if (host->getTableView() == nullptr) return;
    const std::string violation = controlstest::tableInvariantViolation(host->getTableView());
    if (!violation.empty()) {
        std::fprintf(stderr, "uitoolkit_list_fuzz: table invariant: %s\n", violation.c_str());
        std::abort();
    }
}

CCArray* records(unsigned int count) {
    CCArray* array = CCArray::createWithCapacity(count);
    for (unsigned int i = 0; i < count; ++i) array->addObject(CCString::createWithFormat("%u", i));
    return array;
}

CCObject* anyObject(Reader& in) {
    switch (in.byte() % 4) {
        case 0:
            return nullptr;
        case 1:
            return CCString::createWithFormat("%u", in.word() % 100000);
        case 2:
            return CCNode::create();
        default:
            return CCArray::create();
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    CCNode* hub = CCNode::create();
    scene->addChild(hub);
    hub->addChild(TipManager::getInstance()->getTipLayer(), 800);
    CCTableViewLayer* host = CCTableViewLayer::create();
    hub->addChild(host);
    host->setTableInfo(CCSize(600, 400), CCPoint(20, 200), CCSize(600, 100), 7);
    // The screen's array: kept alive (and at least as long as at the reload, unless the input
    // shortens it on purpose) until the next reload.
    CCArray* current = nullptr;
    for (int steps = 0; steps < 64 && in.more(); ++steps) {
        switch (in.byte() % 10) {
            case 0:
            case 1: {
                CCArray* next = nullptr;
                const uint8_t shape = in.byte() % 4;
                if (shape == 1) next = records(in.byte() % 2 == 0 ? in.byte() % 16 : (in.word() % 301));
                if (shape >= 2 && current != nullptr) next = current;
                if (next != nullptr) next->retain();
                host->reloadTable(next, kKinds[in.byte() % 8], in.byte() % 2 == 0);
                if (current != nullptr) current->release();
                current = next;
                break;
            }
            case 2:
                if (current != nullptr) {
                    unsigned int n = in.byte() % 64;
                    while (n-- > 0 && current->count() > 0) current->removeObjectAtIndex(current->count() - 1);
                }
                break;
            case 3:
                host->scrollToCell(static_cast<int>(in.word()));
                break;
            case 4: {
                CCPoint offset(0, static_cast<float>(static_cast<int32_t>(in.word())) / 16.0f);
                host->setOffsetClamped(offset);
                break;
            }
            case 5:
                host->scrollToEdge(in.byte() % 2 == 0);
                break;
            case 6: {
                const float x = static_cast<float>(in.byte() % 160) * 4;
                const float y = static_cast<float>(in.byte() % 240) * 4;
                touch(0, x, y);
                const int moves = in.byte() % 4;
                for (int i = 0; i < moves; ++i) touch(1, x, y + static_cast<float>(static_cast<int8_t>(in.byte())) * 3);
                touch(2, x, y + static_cast<float>(static_cast<int8_t>(in.byte())));
                break;
            }
            case 7:
                frames(1 + in.byte() % 8);
                break;
            case 8:
                CCNotificationCenter::sharedNotificationCenter()->postNotification(kNotifications[in.byte() % 6],
                                                                                   anyObject(in));
                break;
            default:
                host->setTouchPriority(-static_cast<int>(in.byte()));
                break;
        }
        checkTable(host);
    }
    if (g_touch != nullptr) touch(2, 0, 0);
    hub->removeFromParentAndCleanup(true);
    TipManager::getInstance()->releaseTipLayer();
    if (current != nullptr) current->release();
    frames(1);
    drain();
}

bool writeCellFile(const std::string& folder, const char* name) {
    const std::string json = std::string(R"({"format": "ccbc-1", "root": {"class": ")") + name +
                             R"(", "base": "CCLayer", "props": [{"name": "contentSize", "value": [600, 100]}]}})";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::fromJson(json, file, diagnostics, false) || !ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/" + name + ".ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(uitoolkit_list_fuzz)(int* argc, char*** argv) {
    static DiscardLogSink sink;
    setLogSink(&sink);
    markMainThread();
    fuzzsupport::useGameBundle(argc, argv, "ccb/CommonInfo.ccbi", UITOOLKIT_FUZZ_BUNDLE);
    // The test cell under the files of the registered kinds, in a scratch folder searched first.
    const std::string& scratch = fuzzsupport::makeScratchDir("uitoolkit-list");
    std::error_code ec;
    std::filesystem::create_directories(scratch + "/ccb", ec);
    for (const char* name : kCellFiles) {
        if (!writeCellFile(scratch, name)) abort();
    }
    CCFileUtils::sharedFileUtils()->setSearchPaths({scratch, ""});
    LangMgr::getInstance()->loadLangFile();
    for (int kind : {1, 7, 16}) {
        ToolkitRegistry::registerCellKind(kind, toolkit::loaderOf<FuzzCellLoader>, toolkit::isA<FuzzCell>);
    }

    static ManualClock clock;
    static ScopedFrameClock scopedClock(&clock);
    g_clock = &clock;
    static gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    static App app;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    CCDirector::sharedDirector()->mainLoop();
    // What is made on first use (the loaders' tables, the host's first table) exists before
    // the counting starts.
    const uint8_t warmUp[] = {0, 1, 20, 1, 0, 7, 6, 10, 60, 0, 2, 5, 7, 3, 8, 1, 1, 0, 0};
    runOnce(warmUp, sizeof warmUp);
    // Every notification once with an id: the tables' managers make their (empty) tables on
    // first use.  Then an undefined kind, a tap and a drag on rows.
    const uint8_t notifications[] = {8, 0, 1, 0, 0, 0, 1, 8, 1, 1, 0, 0, 0, 1, 8, 2, 1, 0, 0, 0, 1,
                                     8, 3, 1, 0, 0, 0, 1, 8, 4, 0, 8, 5, 0};
    runOnce(notifications, sizeof notifications);
    const uint8_t rows[] = {0, 1, 20, 1, 0, 7, 200, 10, 60, 0, 6, 80, 100, 0, 0, 6, 80, 100, 3, 40, 40, 40, 0, 7, 9};
    runOnce(rows, sizeof rows);
    return 0;
}

ENGINE_FUZZ_TARGET(uitoolkit_list_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("uitoolkit_list_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace uitoolkit_list_fuzz
