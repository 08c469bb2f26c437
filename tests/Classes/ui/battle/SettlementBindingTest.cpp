// A settlement scene file without one of the members the code binds, or with a menu that is
// not a menu, is a packaging fault: reading it stops with the member variable's name.  Each
// file is our own description with that one change, compiled into a case's bundle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/RunningScene.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

namespace {

std::string settlementSource(const std::string& name) {
    return enginetest::readFile(enginetest::gameResourceSourceDir() + "/ccb/FightSettlement/" + name + ".json");
}

// Drops the binding of `member`, or with `retype` turns the bound node into a plain node.
std::string withoutMember(std::string json, const std::string& member, bool retype) {
    const std::string binding = "\"member\": {\"name\": \"" + member + "\", \"target\": \"root\"},";
    const size_t at = json.find(binding);
    EXPECT_NE(at, std::string::npos) << member;
    if (at == std::string::npos) return json;
    if (!retype) return json.erase(at, binding.size());
    const size_t cls = json.rfind("\"class\": \"", at);
    const size_t end = json.find('"', cls + 10);
    return json.replace(cls + 10, end - cls - 10, "CCNode");
}

std::string compiledScene(const std::string& json) {
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    EXPECT_TRUE(ccbi::fromJson(json, file, diagnostics, false));
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ccbi::write(file, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

class SettlementBindingDeathTest : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        BundleFixture::SetUp();
    }
    // Puts both files (one of them edited) and reads the screen.
    void readWith(const std::string& file, const std::string& member, bool retype) {
        for (const char* name : {"FightSettlementLayer", "FightSettlementCell"}) {
            const std::string json = name == file ? withoutMember(settlementSource(name), member, retype) : settlementSource(name);
            put(std::string("ccb/FightSettlement/") + name + ".ccbi", compiledScene(json));
        }
        enginetest::RunningScene running;
        GameHelper::createNodeFromCCB("ccb/FightSettlement/", "FightSettlementLayer",
                                      FightSettlementLayerLoader::loader(), nullptr, "FightSettlementCell",
                                      FightSettlementCellLoader::loader());
    }
};

TEST_F(SettlementBindingDeathTest, EachMissingMemberStopsTheReadWithItsName) {
    struct Row {
        const char* file;
        const char* member;
        bool retype;
        const char* variable;
    };
    const std::vector<Row> rows = {
        {"FightSettlementLayer", "winNode", false, "m_winNode"},
        {"FightSettlementLayer", "failNode", false, "m_failNode"},
        {"FightSettlementLayer", "cellNode", false, "m_cellNode"},
        {"FightSettlementLayer", "basicNode", false, "m_basicNode"},
        {"FightSettlementLayer", "menu", false, "m_menu"},
        {"FightSettlementLayer", "failMenu", false, "m_failMenu"},
        {"FightSettlementCell", "introLabel", false, "m_introLabel"},
        {"FightSettlementCell", "outputLabel", false, "m_outputLabel"},
        {"FightSettlementCell", "iconBg", false, "m_iconBg"},
        {"FightSettlementCell", "iconImg", false, "m_iconImg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.member) + (row.retype ? " retyped" : " missing"));
        EXPECT_DEATH(readWith(row.file, row.member, row.retype), std::string("Assert failed: ") + row.variable + " ");
    }
}

// A member of another class stops the binding with the member variable's name.
TEST_F(SettlementBindingDeathTest, AMemberOfAnotherClassStopsTheBinding) {
    const char* const rows[][2] = {{"menu", "m_menu"}, {"failMenu", "m_failMenu"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_DEATH(
            {
                enginetest::RunningScene running;
                FightSettlementLayer* screen = FightSettlementLayer::create();
                screen->onAssignCCBMemberVariable(screen, row[0], engine::CCNode::create());
            },
            std::string("Assert failed: ") + row[1] + " ");
    }
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            FightSettlementCell* cell = FightSettlementCell::create();
            cell->onAssignCCBMemberVariable(cell, "iconImg", engine::CCNode::create());
        },
        "Assert failed: m_iconImg ");
}

// The unchanged files read without a stop: the table above tests the edits, not the files.
TEST_F(SettlementBindingDeathTest, TheFilesAsWrittenRead) {
    for (const char* name : {"FightSettlementLayer", "FightSettlementCell"}) {
        put(std::string("ccb/FightSettlement/") + name + ".ccbi", compiledScene(settlementSource(name)));
    }
    enginetest::RunningScene running;
    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/FightSettlement/", "FightSettlementLayer",
                                                         FightSettlementLayerLoader::loader(), nullptr,
                                                         "FightSettlementCell", FightSettlementCellLoader::loader());
    EXPECT_NE(dynamic_cast<FightSettlementLayer*>(node), nullptr);
}

}  // namespace
