// The server-list reply: a 1000-server body through Validation::onServerListReply (the whole
// body parsed, the list refilled with the first 500, the chosen server followed, "uiLoadOK"
// posted) against a bare jsoncpp parse of the same body.  The opening story's typing: a
// 60-character line typed to its end, tick by tick (the line drawn once, each tick revealing a
// character of it), against a plain label of the same look given the same 60 prefixes, each
// drawn anew.  The ratios are printed, never asserted.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "bench/BenchApp.h"
#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/support/MainThread.h"

namespace {

std::string serverListBody(int n) {
    std::string body = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) body += ",";
        body += "{\"server_id\":\"" + std::to_string(1000 + i) + "\",\"server_ip\":\"10.0." + std::to_string(i / 250) +
                "." + std::to_string(i % 250) + "\",\"server_port\":\"7100\",\"name\":\"服务器" + std::to_string(i) +
                "\",\"status\":\"1\",\"recommend\":" + std::to_string(i % 2) + "}";
    }
    return body + "]";
}

void BM_ServerListReply(benchmark::State& state) {
    engine::markMainThread();
    const std::string folder = (std::filesystem::temp_directory_path() / "login_bench_settings").string();
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    engine::CCPoolManager::sharedPoolManager()->push();
    const std::string body = serverListBody(static_cast<int>(state.range(0)));
    runAgainstBaseline(
        state,
        [&body] {
            Validation::create()->onServerListReply(body);
            engine::CCPoolManager::sharedPoolManager()->pop();
        },
        [&body] {
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            Json::Value root;
            benchmark::DoNotOptimize(reader->parse(body.data(), body.data() + body.size(), &root, nullptr));
        });
    // The list keeps at most Validation::kMaxServers of them.
    const auto expected = std::min<int64_t>(state.range(0), Validation::kMaxServers);
    if (Singleton<ServerManager>::getInstance()->getServerDict()->count() != static_cast<unsigned>(expected)) {
        state.SkipWithError("the list was not filled");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ServerListReply)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StoryTick(benchmark::State& state) {
    engine::markMainThread();
    if (!benchgl::haveContext(state)) return;
    static bench::HeadlessApp app;
    engine::EAGLView::createDetached(640, 960);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
    director->runWithScene(engine::CCScene::create());
    engine::CCPoolManager::sharedPoolManager()->push();
    OpeningComicsStep* story = OpeningComicsStep::create();
    story->retain();
    // Up to the dialogue: the upper box's label is the current one.
    story->showStep(0);
    story->update(9.5f);
    engine::CCLabelTTF* label = story->getCurrentLabel();
    if (label == nullptr) {
        state.SkipWithError("no speech label");
        return;
    }
    std::string line;
    for (int i = 0; i < 30; ++i) line += i % 2 == 0 ? "天a" : "庭b";
    std::vector<std::string> prefixes;
    for (size_t end = 1; end <= line.size(); ++end) {
        if (end == line.size() || (static_cast<unsigned char>(line[end]) & 0xC0) != 0x80) prefixes.push_back(line.substr(0, end));
    }
    // The baseline: a plain label of the same look given the 60 typed texts, each drawn anew.
    engine::CCLabelTTF* plain = engine::CCLabelTTF::createWithAlignments(
        " ", "Helvetica", 30, engine::CCSize(344, 0), engine::kCCTextAlignmentLeft, engine::kCCVerticalTextAlignmentTop);
    plain->setColor(label->getColor());
    plain->enableStroke(label->getStrokeColor(), static_cast<float>(label->getStrokeSize()));
    plain->retain();
    runAgainstBaseline(
        state,
        [&] {
            story->startTypingLine(line);
            while (story->isTyping()) story->typingTick();
        },
        [&] {
            for (const std::string& prefix : prefixes) plain->setString(prefix.c_str());
        });
    plain->release();
    if (prefixes.size() != 60 || label->getString() != line) state.SkipWithError("the line was not typed whole");
    story->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_StoryTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
