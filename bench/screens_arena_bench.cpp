// The arena screen's list on the build's bundle, with the registrations of wireGameServices();
// GL calls go to the counting recorder (no context needed), labels are still rendered.
//   BM_ArenaListScroll: the arena screen's list of 1,000 players (PKMeCell rows, cell kind 8)
//   scrolled from its first row to its last and back, 20 points a step, against a plain list
//   host of the same size over the same records whose rows show the name, rank, level and
//   battle power in four labels (ratio = case / baseline; aim at most 1.5).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "bench/BenchApp.h"
#include "bench/ListBenchRows.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

constexpr int kArenaRows = 1000;

void drainPool() { engine::CCPoolManager::sharedPoolManager()->pop(); }

using ArenaStage = benchrows::ListStage;

ArenaStage* arenaStage() {
    static ArenaStage* stage = new ArenaStage(ARENA_BENCH_BUNDLE, [](Person& person) { person.qi = "10"; });
    return stage;
}

// The baseline's row: the texts an arena row shows, in four plain labels.
class ArenaLabelRow : public TableCell {
public:
    static ArenaLabelRow* create() { return panelCreate<ArenaLabelRow>(); }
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
        auto* row = dynamic_cast<ArenaData*>(record);
        if (row == nullptr) return;
        m_labels[0]->setString(row->rank.c_str());
        m_labels[1]->setString(row->name.c_str());
        m_labels[2]->setString(row->level.c_str());
        m_labels[3]->setString(row->battlePower.c_str());
    }

private:
    std::vector<engine::CCLabelTTF*> m_labels;
};

class ArenaLabelRowLoader : public engine::CCNodeLoaderFor<ArenaLabelRowLoader, ArenaLabelRow> {};

void BM_ArenaListScroll(benchmark::State& state) {
    ArenaStage* stage = arenaStage();
    // The baseline's rows: a defined cell kind the game leaves unregistered, its file written for
    // this process.
    static const int kArenaLabelKind = benchrows::registerBaselineKind(
        "screens-arena-bench-rows", 640, 146, toolkit::loaderOf<ArenaLabelRowLoader>, toolkit::isA<ArenaLabelRow>);
    if (kArenaLabelKind < 0) {
        state.SkipWithError("cannot write the baseline row's scene file");
        return;
    }
    PKPanel* panel = PKPanel::create();
    if (panel == nullptr) {
        state.SkipWithError("the arena screen was not built");
        return;
    }
    panel->setPosition(engine::CCPoint(320, 480));
    stage->scene->addChild(panel);
    // 1,000 players through the battle controller, as the server's list arrives.
    Q7::Protocol::MyArenaData data;
    data.set_myrank(500);
    data.set_lefttimes(5);
    data.set_buytimes(0);
    data.set_arenapoints(300);
    data.set_arenaawardactivated(0);
    data.set_arenaawardtookstatus(0);
    data.set_yesterdayarenarank(20);
    for (int i = 0; i < kArenaRows - 1; ++i) {
        Q7::Protocol::Others* entry = i < 499 ? data.add_canchallenge() : data.add_losers();
        entry->set_id(100000 + i);
        entry->set_name("侠客" + std::to_string(i));
        entry->set_level(20 + i % 40);
        entry->set_rank(i < 499 ? i + 1 : i + 2);
        entry->add_actortypeids(10001 + i % 6);
        entry->set_real(i % 7 != 0);
        entry->set_battlepower(5000 + i);
        entry->set_status(static_cast<Q7::Protocol::ArenaOpponentStatus>(i % 4));
    }
    const std::string body = data.SerializeAsString();
    controllerprobe::dispatch("ArenaDataGet", body.data(), body.size());
    drainPool();
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->setTableInfo(engine::CCSize(640, 615), engine::CCPoint(-320, -370), engine::CCSize(640, 146),
                        kArenaLabelKind);
    panel->addChild(plain);
    plain->reloadTable(ArenaManager::getInstance()->getArenaList(), kArenaLabelKind, false);
    runAgainstBaseline(
        state,
        [&] {
            benchrows::scrollEndToEnd(panel->getTable());
            drainPool();
        },
        [&] {
            benchrows::scrollEndToEnd(plain);
            drainPool();
        });
    state.counters["rows"] = static_cast<double>(ArenaManager::getInstance()->getArenaList()->count());
    panel->removeFromParentAndCleanup(true);
    drainPool();
}
BENCHMARK(BM_ArenaListScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
