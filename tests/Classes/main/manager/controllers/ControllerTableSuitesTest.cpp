// Suites generated from the observer tables of the character, item, battle, temple and activity
// controllers: every row gets a fully filled body of its declared class (the generated builders of the protocol tests), a cut
// body, a body missing a required field, and a dispatch before any player exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/LundaoRecords.h"
#include "engine/support/CCAssert.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelDigest.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using controllerprobe::ModelDigest;
using controllerprobe::ModelSeed;
using Row = controllerprobe::AnyObserverRow;

std::vector<const Row*> tableRows() {
    std::vector<const Row*> out;
    for (const Row& row : controllerprobe::allObserverRows()) out.push_back(&row);
    return out;
}

// The generated round-trip row of a class ("Q7.Protocol.Login"), or null.
const q7prototest::RoundTripRow* roundTripRow(const std::string& className) {
    const std::string prefix = "Q7.Protocol.";
    if (className.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::string name = className.substr(prefix.size());
    for (size_t t = 0; t < q7prototest::gen::kAllTableCount; ++t) {
        const q7prototest::RoundTripTable* table = q7prototest::gen::kAllTables[t];
        for (size_t i = 0; i < table->count; ++i) {
            if (name == table->rows[i].name) return &table->rows[i];
        }
    }
    return nullptr;
}

// A message of the row's class with every field set.
std::unique_ptr<google::protobuf::MessageLite> filled(const q7prototest::RoundTripRow& row) {
    std::unique_ptr<google::protobuf::MessageLite> message(row.create());
    row.build(message.get());
    return message;
}

// The bodies that lack one required field: the message's own, else one inside a sub-message.
std::vector<std::pair<std::string, std::string>> missingRequired(const q7prototest::RoundTripRow& row) {
    std::vector<std::pair<std::string, std::string>> out;
    const q7prototest::RequiredClear* clears = row.required;
    if (clears == nullptr || clears->name == nullptr) clears = row.nested;
    for (const q7prototest::RequiredClear* clear = clears; clear != nullptr && clear->name != nullptr; ++clear) {
        std::unique_ptr<google::protobuf::MessageLite> message = filled(row);
        clear->clear(message.get());
        out.emplace_back(clear->name, gametest::partialBody(*message));
    }
    return out;
}

std::vector<gametest::PostMatch> refusalPosts(const Row& row) {
    // A login that does not parse still answers the login screen.
    if (std::string(row.name) == "CharacterLogin") return {gametest::postedText("UILoginResult", "0")};
    return {};
}

class ControllerObserverTable : public gametest::HandlerCaseTest {};
class ControllerParseFailure : public gametest::HandlerCaseTest {};
class ControllerNoPerson : public gametest::HandlerCaseTest {};

// Every row is observed under its name, and a fully filled body of its declared class is
// applied with no "not applied" line.
TEST_F(ControllerObserverTable, EveryRowAppliesAFilledBodyOfItsClass) {
    for (const Row* row : tableRows()) {
        SCOPED_TRACE(row->name);
        EXPECT_TRUE(row->hasHandler);
        EXPECT_NE(row->topic, nullptr);
        if (*row->messageClass == '\0') {
            EXPECT_FALSE(row->readsBody) << "a row that parses nothing reads no field";
            continue;
        }
        const q7prototest::RoundTripRow* built = roundTripRow(row->messageClass);
        ASSERT_NE(built, nullptr) << "no generated builder for " << row->messageClass;
        resetModel();
        ModelSeed::standard();
        enginetest::LogCapture log;
        gametest::dispatchBytes(row->name, gametest::body(*filled(*built)));
        EXPECT_EQ(log.count("not applied"), 0u);
        running.step(1.0 / 30);
    }
}

// A cut body and a body missing a required field change nothing, post and show nothing, and
// log one "not applied" line; the rows that read no field act whatever the body.
TEST_F(ControllerParseFailure, EveryRowThatReadsItsBody) {
    std::vector<gametest::HandlerCase> cases;
    for (const Row* row : tableRows()) {
        if (!row->readsBody) continue;
        const q7prototest::RoundTripRow* built = roundTripRow(row->messageClass);
        ASSERT_NE(built, nullptr) << row->messageClass;
        gametest::HandlerCase cut;
        cut.label = "cut body";
        cut.message = row->name;
        cut.topic = row->topic;
        cut.given = [](ModelSeed&) { ModelSeed::standard(); };
        cut.body = gametest::truncatedBody(*filled(*built));
        cut.posts = refusalPosts(*row);
        cut.changed = std::vector<std::string>{};
        cut.log = "not applied";
        cases.push_back(cut);
        for (const auto& [field, bytes] : missingRequired(*built)) {
            gametest::HandlerCase missing = cut;
            missing.label = std::string("without ") + field;
            missing.body = bytes;
            cases.push_back(missing);
        }
    }
    run(cases);
}

TEST_F(ControllerParseFailure, TheRowsThatReadNoFieldActWhateverTheBody) {
    std::vector<gametest::HandlerCase> cases;
    for (const Row* row : tableRows()) {
        if (row->readsBody) continue;
        gametest::HandlerCase broken;
        broken.label = "broken body";
        broken.message = row->name;
        broken.topic = row->topic;
        broken.given = [](ModelSeed&) { ModelSeed::standard(); };
        broken.body = std::string("\x0a\x05\x08", 3);
        const std::string name = row->name;
        broken.changed = std::vector<std::string>{};
        if (name == "CharacterAllInfo") {
            broken.posts = {gametest::posted("uiCreateHelpPage")};
            broken.changed.reset();
        } else if (name == "LevelUpTower") {
            broken.posts = {gametest::posted("UILevelUpTower")};
        } else if (name == "DataTakeSectTitleAward") {
            broken.posts = {gametest::posted("UITakeSectTitleAward")};
            broken.toasts = {LangMgr::getInstance()->getText(125)};
            broken.changed = std::vector<std::string>{"person.hastakesecttitledailyaward"};
        } else if (name == "DataAttackTempleNeedRefresh") {
            broken.posts = {gametest::posted("UIAttackTempleNeedRefresh")};
            broken.toasts = {LangMgr::getInstance()->getText(335)};
        } else if (name == "LiudaoNextDay") {
            broken.posts = {gametest::posted("UILiudaoNewDay")};
            broken.changed = std::vector<std::string>{};
        } else if (name == "DataChangeName") {
            broken.posts = {gametest::posted("UIUpdatePersonData"), gametest::posted("UIUpdateChangeName")};
            broken.toasts = {LangMgr::getInstance()->getText(273)};
            broken.changed = std::vector<std::string>{};
        } else if (name == "DataAdmireLundao") {
            broken.given = [](ModelSeed&) {
                ModelSeed::standard();
                Singleton<LundaoManager>::getInstance()->getStatusData()->setCanadmire(true);
            };
            broken.posts = {gametest::posted("UIUpdateAdmireLundao")};
            broken.toasts = {LangMgr::getInstance()->getText(215)};
            broken.changed = std::vector<std::string>{"lundao.canadmire"};
        } else if (name == "DataTaskFinished") {
            broken.model = [] { return GameInfo::getInstance()->takePendingFlag(); };
            broken.changed = std::vector<std::string>{};
        }
        cases.push_back(broken);
    }
    ASSERT_FALSE(cases.empty());
    run(cases);
}

// Before the first login reply there is no player: each row that needs one changes nothing,
// posts nothing and logs one refusal.
TEST_F(ControllerNoPerson, EveryRowThatNeedsThePlayer) {
    for (const Row* row : tableRows()) {
        if (!row->needsPerson) continue;
        SCOPED_TRACE(row->name);
        std::string bytes;
        if (*row->messageClass != '\0') {
            const q7prototest::RoundTripRow* built = roundTripRow(row->messageClass);
            ASSERT_NE(built, nullptr) << row->messageClass;
            bytes = gametest::body(*filled(*built));
        }
        resetModel();
        dropPerson();
        engine::resetRefusalOnceFlags();
        gametest::PostRecorder posts;
        const ModelDigest before = ModelDigest::take();
        enginetest::LogCapture log;
        gametest::dispatchBytes(row->name, bytes);
        EXPECT_EQ(PersonManager::getInstance()->getPerson(), nullptr);
        EXPECT_EQ(before, ModelDigest::take());
        EXPECT_TRUE(posts.entries().empty() || !row->readsBody) << "posted " << posts.entries().front().name;
        EXPECT_TRUE(boxes.boxTexts().empty());
        EXPECT_EQ(log.count("no player yet"), 1u);
        running.step(1.0 / 30);
    }
}

}  // namespace
