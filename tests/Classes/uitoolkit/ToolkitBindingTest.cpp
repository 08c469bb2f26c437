// The binding helper's observer: it hears the name of every member a class binds, and nothing
// for a name the class does not take; installing one hands back the one it replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "engine/base/CCNode.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "tests/support/TestSupport.h"

namespace {

// Binds as a screen does: a chain of bindMember calls.
struct TwoMembers {
    engine::CCMenu* menu = nullptr;
    engine::CCLayer* board = nullptr;
    ~TwoMembers() { toolkit::releaseMembers({menu, board}); }
    bool bind(const char* name, engine::CCNode* node) {
        return toolkit::bindMember(name, "m_pMenu", "tests/TwoMembers m_pMenu", node, menu) ||
               toolkit::bindMember(name, "m_pBoard", "tests/TwoMembers m_pBoard", node, board);
    }
};

TEST(ToolkitBinding, TheBindObserverHearsEveryBoundMemberAndNothingElse) {
    enginetest::ensurePool();
    std::vector<std::string> heard;
    std::vector<std::string> outer;
    toolkit::setBindObserver([&outer](const char* member) { outer.push_back(member); });
    auto previous = toolkit::setBindObserver([&heard](const char* member) { heard.push_back(member); });
    TwoMembers owner;
    engine::CCMenu* menu = engine::CCMenu::create();
    engine::CCLayer* board = engine::CCLayer::create();
    struct Row {
        const char* name;
        engine::CCNode* node;
        bool bound;
    };
    const Row rows[] = {
        {"m_pMenu", menu, true},    {"m_pBoard", board, true}, {"m_pOther", board, false},
        {nullptr, board, false},    {"m_pMenu", menu, true},  // the same node again is still a bind
    };
    for (const Row& row : rows) {
        EXPECT_EQ(owner.bind(row.name, row.node), row.bound) << (row.name != nullptr ? row.name : "(null)");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"m_pMenu", "m_pBoard", "m_pMenu"}));
    EXPECT_EQ(owner.menu, menu);
    EXPECT_EQ(owner.board, board);

    // Handing back the observer it replaced: the outer one hears the next bind, then none does.
    toolkit::setBindObserver(previous);
    owner.bind("m_pBoard", board);
    EXPECT_EQ(outer, std::vector<std::string>{"m_pBoard"});
    toolkit::setBindObserver(nullptr);
    owner.bind("m_pBoard", board);
    EXPECT_EQ(outer.size(), 1u);
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
