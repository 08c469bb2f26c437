// The event hub's work on the build's bundle, with the registrations of wireGameServices();
// GL calls go to the counting recorder (no context needed), labels are still rendered.
//   BM_TopUpAwardList: the top-up award page's list of 1,000 milestones (three awards each)
//   scrolled from its first row to its last and back, 20 points a step, against a plain
//   list host of the same size and rows whose cells show the same texts in four labels
//   (ratio = case / baseline; aim at most 1.5).
//   BM_ActivityHubOpen: the event hub built with all eight pages and entered, reported with
//   its parts, each timed from the state the build starts in: sheet_load_us (the activity
//   sheet and its texture) and scene_reads_us (the eight page files read, the sheet loaded,
//   the page backgrounds decoded as a new hub decodes them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "bench/BenchApp.h"
#include "bench/ListBenchRows.h"
#include "bench/GameBenchStage.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/screen-replies/EventBodies.h"

namespace {

constexpr int kRows = 1000;

void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

// The list benches' stage with a player of VIP 2, 100 gold and every event open: made once.
using Stage = benchrows::ListStage;
Stage* theStage() {
    static Stage* stage = new Stage(EVENTS_BENCH_BUNDLE, [](Person& person) {
        person.vip = "2";
        person.dollar = "100";
        for (int flag : eventbodies::sampleOpenFlags()) person.activityopening[static_cast<size_t>(flag)] = true;
    });
    return stage;
}

// The baseline's row: the texts a milestone row shows, in four plain labels.
class LabelRow : public TableCell {
public:
    static LabelRow* create() { return panelCreate<LabelRow>(); }
    bool init() override {
        for (int i = 0; i < 4; ++i) {
            engine::CCLabelTTF* label = engine::CCLabelTTF::create(" ", "Helvetica", 22);
            label->setPosition(engine::CCPoint(-260 + 140.0f * static_cast<float>(i), 0));
            addChild(label);
            m_labels.push_back(label);
        }
        return true;
    }
    void updateCell(engine::CCObject* record) override {
        auto* row = dynamic_cast<TopUpAwardData*>(record);
        if (row == nullptr) return;
        m_labels[0]->setString(row->requirement.c_str());
        for (size_t slot = 0; slot < 3; ++slot) {
            const std::string& award = row->awardArr[slot];
            const size_t colon = award.rfind(':');
            const std::string count = colon == std::string::npos ? award : award.substr(colon + 1);
            m_labels[slot + 1]->setString(screenkit::AwardSlot::countText(count).c_str());
        }
    }

private:
    std::vector<engine::CCLabelTTF*> m_labels;
};

class LabelRowLoader : public engine::CCNodeLoaderFor<LabelRowLoader, LabelRow> {};

void BM_TopUpAwardList(benchmark::State& state) {
    Stage* stage = theStage();
    // The baseline's rows: a defined cell kind the game leaves unregistered, its file written for
    // this process.
    static const int kLabelCellKind = benchrows::registerBaselineKind(
        "screens-events-bench-rows", 640, 174, toolkit::loaderOf<LabelRowLoader>, toolkit::isA<LabelRow>);
    if (kLabelCellKind < 0) {
        state.SkipWithError("cannot write the baseline row's scene file");
        return;
    }
    // The page as the hub reads it, in the scene, with 1,000 milestones of three awards.
    engine::CCNode* root =
        GameHelper::createNodeFromCCB("ccb/", "ChongzhiAwardPanel", ChongzhiAwardPanelLoader::loader(),
                                      nullptr, "ChongzhiAwardCell", ChongzhiAwardCellLoader::loader());
    auto* page = dynamic_cast<ChongzhiAwardPanel*>(root);
    if (page == nullptr) {
        state.SkipWithError("the top-up award page was not read");
        return;
    }
    page->setPosition(engine::CCPoint(320, 480));
    stage->scene->addChild(page);
    std::vector<eventbodies::Tier> tiers;
    for (int i = 0; i < kRows; ++i) {
        tiers.push_back(
            {100 * (i + 1), i % 3 == 1, {{7, 40002, 10 + i}, {7, 40016, 2 * i + 1}, {5, 30012, 1}}});
    }
    const std::string body = eventbodies::topUpAwardList(3600, 50000, tiers).SerializeAsString();
    controllerprobe::dispatch("TopUpAwardList", body.data(), body.size());
    drain();
    // The baseline: a plain host of the same size and rows over the same records.
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->setTableInfo(engine::CCSize(640, 460), engine::CCPoint(-320, -375), engine::CCSize(640, 174),
                        kLabelCellKind);
    page->addChild(plain);
    plain->reloadTable(stage->person->topUpAwardList, kLabelCellKind, false);
    runAgainstBaseline(
        state,
        [&] {
            benchrows::scrollEndToEnd(page->tableLayer());
            drain();
        },
        [&] {
            benchrows::scrollEndToEnd(plain);
            drain();
        });
    state.counters["rows"] = static_cast<double>(page->tableLayer()->getCellCount());
    page->removeFromParentAndCleanup(true);
    drain();
}
BENCHMARK(BM_TopUpAwardList)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ActivityHubOpen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage* stage = theStage();
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    double sheetSeconds = 0;
    double readSeconds = 0;
    int pages = 0;
    for (auto _ : state) {
        // The sheet alone, then unloaded again.
        Clock::time_point t0 = Clock::now();
        frames->addSpriteFramesWithFile(ActivityPanel::kSheet);
        Clock::time_point t1 = Clock::now();
        sheetSeconds += std::chrono::duration<double>(t1 - t0).count();
        // The eight page files read, the sheet loaded.
        t0 = Clock::now();
        for (const ActivityPanel::PageSource& source : ActivityPanel::pageSources()) {
            benchmark::DoNotOptimize(
                GameHelper::createNodeFromCCB("ccb/", source.file, source.loader(), nullptr, source.rowFile,
                                              source.rowLoader != nullptr ? source.rowLoader() : nullptr));
        }
        t1 = Clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        drain();
        // Back to what a new hub finds: no sheet, no page background (the last hub dropped them).
        frames->removeSpriteFramesFromFile(ActivityPanel::kSheet);
        textures->removeTextureForKey(ActivityPanel::kSheetTexture);
        for (const char* background : {"image/ui/activity/disable/bg_yunying_01.png",
                                       "image/ui/activity/disable/bg_yunying_02.png",
                                       "image/ui/activity/disable/bg_yunying_03.png"}) {
            textures->removeTextureForKey(background);
        }
        // The hub built and entered.
        t0 = Clock::now();
        ActivityPanel* hub = ActivityPanel::create();
        stage->scene->addChild(hub);
        t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        pages = hub->getPageCount();
        hub->removeFromParentAndCleanup(true);
        drain();
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["sheet_load_us"] = benchmark::Counter(sheetSeconds * 1e6 / n);
        state.counters["scene_reads_us"] = benchmark::Counter(readSeconds * 1e6 / n);
        state.counters["pages"] = pages;
    }
}
BENCHMARK(BM_ActivityHubOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
