// The level run's ranking on the build's bundle, with the registrations of wireGameServices();
// GL calls go to the counting recorder (no context needed), labels are still rendered.
//   BM_LiudaoRankList: the ranking pop-up's list of 1,000 players (LiudaoRankCell rows, cell
//   kind 18: badge, name, level digits, stage text, award figure) scrolled from its first row to
//   its last and back, 20 points a step, against a plain list host of the same size over the
//   same records whose rows show the rank, name, level and stage id in four labels
//   (ratio = case / baseline; aim at most 1.5).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ListBenchRows.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

constexpr int kRankRows = 1000;

void drainPool() { engine::CCPoolManager::sharedPoolManager()->pop(); }

using TrialsStage = benchrows::ListStage;

TrialsStage* trialsStage() {
    static TrialsStage* stage = new TrialsStage(TRIALS_BENCH_BUNDLE, [](Person&) {});
    return stage;
}

// The baseline's row: the texts a ranking row shows, in four plain labels.
class RankLabelRow : public TableCell {
public:
    static RankLabelRow* create() { return panelCreate<RankLabelRow>(); }
    bool init() override {
        for (int i = 0; i < 4; ++i) {
            engine::CCLabelTTF* label = engine::CCLabelTTF::create(" ", "Helvetica", 22);
            label->setPosition(engine::CCPoint(-220 + 130.0f * static_cast<float>(i), 0));
            addChild(label);
            m_labels.push_back(label);
        }
        return true;
    }
    void updateCell(engine::CCObject* record) override {
        auto* row = dynamic_cast<LiudaoArena*>(record);
        if (row == nullptr) return;
        m_labels[0]->setString(row->rank.c_str());
        m_labels[1]->setString(row->name.c_str());
        m_labels[2]->setString(row->level.c_str());
        m_labels[3]->setString(std::to_string(row->levelId).c_str());
    }

private:
    std::vector<engine::CCLabelTTF*> m_labels;
};

class RankLabelRowLoader : public engine::CCNodeLoaderFor<RankLabelRowLoader, RankLabelRow> {};

void BM_LiudaoRankList(benchmark::State& state) {
    TrialsStage* stage = trialsStage();
    static const int kLabelKind = benchrows::registerBaselineKind(
        "screens-trials-bench-rows", 540, 120, toolkit::loaderOf<RankLabelRowLoader>, toolkit::isA<RankLabelRow>);
    if (kLabelKind < 0) {
        state.SkipWithError("cannot write the baseline row's scene file");
        return;
    }
    // The pop-up as its file builds it: read through the loader, which lays out its list.
    engine::CCNode* root = GameHelper::createNodeFromCCB("ccb/", "LiudaoRankLayer", LiudaoRankLayerLoader::loader(), nullptr, "CommonInfo",
                                         HubRegistry::makeCommonFrameLoader());
    auto* ranking = dynamic_cast<LiudaoRankLayer*>(root);
    if (ranking == nullptr || ranking->getTable() == nullptr) {
        state.SkipWithError("the ranking was not built");
        return;
    }
    ranking->setPosition(engine::CCPoint(320, 480));
    stage->scene->addChild(ranking);
    // 1,000 players through the battle controller, as the server's list arrives.
    Q7::Protocol::LiudaoRankList list;
    for (int i = 0; i < kRankRows; ++i) {
        Q7::Protocol::LiudaoRankData* entry = list.add_list();
        entry->set_id(200000 + i);
        entry->set_name("闯关者" + std::to_string(i));
        entry->set_levelid(1 + i % 18);
        entry->set_rank(i + 1);
        entry->set_level(20 + i % 40);
    }
    const std::string body = list.SerializeAsString();
    controllerprobe::dispatch("GetLiudaoRankList", body.data(), body.size());
    drainPool();
    auto* rows = dynamic_cast<engine::CCArray*>(LiudaoManager::getInstance()->getCurrentData());
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->setTableInfo(engine::CCSize(540, 600), engine::CCPoint(-270, -305), engine::CCSize(540, 120), kLabelKind);
    ranking->addChild(plain);
    plain->reloadTable(rows, kLabelKind, false);
    runAgainstBaseline(
        state,
        [&] {
            benchrows::scrollEndToEnd(ranking->getTable());
            drainPool();
        },
        [&] {
            benchrows::scrollEndToEnd(plain);
            drainPool();
        });
    state.counters["rows"] = rows != nullptr ? static_cast<double>(rows->count()) : 0;
    ranking->removeFromParentAndCleanup(true);
    drainPool();
}
BENCHMARK(BM_LiudaoRankList)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
