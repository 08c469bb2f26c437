// The level-up award pop-up read from the bundle's scene file without GL: the VIP line, the
// fact lines of the three kinds, the awards in their slots (a short list hides the spare
// slots), the award information a press opens, and the close order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/Singleton.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/guide/LvUpAwardPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/home/popups/PopupFixture.h"

namespace {

using engine::CCLabelTTF;
using engine::CCNode;

// Each case follows the same path: the item rows exist from SetUp, open() adds the player's award
// row, starts the scene and hands back a shown pop-up, and the case then changes the player and
// calls setLevel again to have the lines and slots filled anew. The helpers reduce a line or the
// slots to plain values, so expectations compare short texts.
class LvUpAwardPanelTest : public hometest::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // These three ids are the ones used in the cases' award lists; their names become the slot
        // texts, so 40016 with count 2 reads "丹药X2".
        table("XItem.csv", {{{"id", "40016"}, {"name", "丹药"}, {"code", "item40016"}, {"quality", "2"}},
                            {{"id", "40017"}, {"name", "仙草"}, {"code", "item40017"}, {"quality", "3"}},
                            {{"id", "40002"}, {"name", "灵石"}, {"code", "item40002"}, {"quality", "1"}}});
    }
    // The alchemy manager is a singleton and outlives the case, so the level one case sets is put
    // back to 0 for the next.
    void TearDown() override {
        Singleton<AlchemyManager>::getInstance()->setAlchemyLevel(0);
        PopupFixture::TearDown();
    }
    // The level-25 player's award row and the pop-up of `kind` shown on the scene.
    LvUpAwardPanel* open(int kind, const std::string& levelAwards) {
        // The row's id has to match the level set below, because kind 1 finds its awards by the
        // player's level. All tables are written before start(), including those a case adds ahead
        // of this call.
        table("XPlayer.csv", {{{"id", "25"}, {"upgradeNeed", "62500"}, {"rewardStr", levelAwards}}});
        start();
        person->level = "25";
        auto* panel = dynamic_cast<LvUpAwardPanel*>(read("LvUpAwardPanel", LvUpAwardPanelLoader::loader(), false));
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // here and null goes back; callers assert on it before using the panel.
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return nullptr;
        panel->setLevel(kind);
        show(panel);
        return panel;
    }
    // Child 0 of a fact line is its caption. A missing child or one of another class gives "?",
    // which fails the comparison instead of crashing.
    static std::string title(CCNode* line) {
        auto* label = dynamic_cast<CCLabelTTF*>(line->getChildByTag(0));
        return label != nullptr ? label->getString() : "?";
    }
    // Child 1 holds the digits. Requiring exactly one child also catches digits piling up, since
    // the cases call setLevel a second time on the same panel.
    static bool valueShown(CCNode* line) {
        CCNode* holder = line->getChildByTag(1);
        return holder != nullptr && holder->isVisible() && holder->getChildrenCount() == 1;
    }
    // One text per slot, "-" for a hidden one. The background decides whether a slot counts as
    // shown, and icon and name must agree with it, so a half-hidden slot fails here whatever the
    // caller compares.
    static std::vector<std::string> slotTexts(LvUpAwardPanel* panel) {
        std::vector<std::string> texts;
        for (int slot = 0; slot < LvUpAwardPanel::kSlots; ++slot) {
            const bool shown = panel->getItemBg(slot)->isVisible();
            EXPECT_EQ(panel->getItemIcon(slot)->isVisible(), shown) << slot;
            EXPECT_EQ(panel->getItemName(slot)->isVisible(), shown) << slot;
            texts.push_back(shown ? panel->getItemName(slot)->getString() : "-");
        }
        return texts;
    }
};

TEST_F(LvUpAwardPanelTest, VipOfferAndBonusFollowTheVipLevel) {
    struct Row {
        int vip, level, bonus;
    };
    const int largest = 2147483647;
    // The offered level is one above the player's but at least 3, and the bonus is ten times that
    // level: VIP 2 gives 3 and 30, VIP 3 gives 4 and 40. The last three rows sit at the limit:
    // 214748364 x 10 = 2147483640 still fits an int, 214748365 x 10 does not and is clamped, and
    // the largest VIP can't be increased at all.
    for (const Row& row : std::vector<Row>{{0, 3, 30},
                                           {1, 3, 30},
                                           {2, 3, 30},
                                           {3, 4, 40},
                                           {9, 10, 100},
                                           {214748363, 214748364, 2147483640},
                                           {214748364, 214748365, largest},
                                           {largest, largest, largest}}) {
        int level = 0;
        int bonus = 0;
        LvUpAwardPanel::vipOffer(row.vip, &level, &bonus);
        EXPECT_EQ(level, row.level) << row.vip;
        EXPECT_EQ(bonus, row.bonus) << row.vip;
    }
    struct Count {
        int count, vip, raised;
    };
    // A count grows by a tenth of itself per VIP level, with the fraction dropped: 15 at 1 is 16.5
    // and gives 16, 7 at 9 is 13.3 and gives 13. For 100000000 at 30 the result fits an int
    // although the product 3000000000 does not, so the intermediate needs a wider type; 1000000000
    // at 30 would be 4000000000 and is clamped.
    for (const Count& c : std::vector<Count>{{1000, 3, 1300},
                                             {15, 1, 16},
                                             {1000, 2, 1200},
                                             {1000, 0, 1000},
                                             {7, 9, 13},
                                             {100000000, 30, 400000000},
                                             {1000000000, 30, largest},
                                             {1000, largest, largest}}) {
        EXPECT_EQ(LvUpAwardPanel::bonusCount(c.count, c.vip), c.raised) << c.count << " at " << c.vip;
    }
}

TEST_F(LvUpAwardPanelTest, KindOneShowsLevelPositionsVipLineAndRaisedAward) {
    // Entries are separated by "|", with the item id second and the count third. Item 40002
    // appears twice so the case can tell raising one entry from raising every entry of that id.
    LvUpAwardPanel* panel = open(1, "7:40016:2|7:40002:1000|7:40017:1|7:40002:50");
    ASSERT_NE(panel, nullptr);
    // open() has already filled the panel once with the earlier VIP value; the second setLevel
    // picks up this one.
    person->vip = "3";
    panel->setLevel(1);
    EXPECT_EQ(panel->getLvUpType(), 1);
    EXPECT_EQ(title(panel->getInfoLine(1)), "等级25");
    EXPECT_EQ(title(panel->getInfoLine(2)), "上阵6");
    EXPECT_TRUE(valueShown(panel->getInfoLine(1)));
    EXPECT_TRUE(valueShown(panel->getInfoLine(2)));
    // The line advertises the next VIP level, 4, hence 40%, while the award below is raised by the
    // current level 3: 1000 + 300 = 1300.
    EXPECT_EQ(std::string(panel->getBonusLabel()->getString()), "40%");
    // One child after two setLevel calls means the old digits were replaced.
    EXPECT_EQ(panel->getVipLabel()->getChildrenCount(), 1u);
    // Only the first "40002" award is raised; the list's others keep their counts.
    EXPECT_EQ(slotTexts(panel), (std::vector<std::string>{"丹药X2", "灵石X1300", "仙草X1", "灵石X50"}));

    // The VIP line is laid out left to right; piece 2 counts its digits' width.
    CCNode* line = panel->getExplainNode();
    float x = 0;
    for (int tag = 0; tag <= 6; ++tag) {
        CCNode* piece = line->getChildByTag(tag);
        ASSERT_NE(piece, nullptr) << tag;
        EXPECT_FLOAT_EQ(piece->getPositionX(), x) << tag;
        const float width = tag == 2 ? static_cast<CCNode*>(piece->getChildren()->objectAtIndex(0))->getContentSize().width
                                     : piece->getContentSize().width;
        // The running position is cut to a whole number after every piece, not once at the end:
        // widths 10.7 and 5.6 lead to 10 and then 15, where a single cut of the sum would give 16.
        x = static_cast<float>(static_cast<int>(x + width));
    }
    EXPECT_FLOAT_EQ(line->getContentSize().width, x);
    EXPECT_FLOAT_EQ(line->getContentSize().height, 26);
}

// A VIP level at the edge of the int range, from the player's text: the offer and the raised
// count are shown clamped to the largest int, with no overflow on the way.
TEST_F(LvUpAwardPanelTest, ALargeVipLevelShowsClampedNumbers) {
    struct Row {
        const char* vip;
        const char* bonus;
        const char* raised;
    };
    LvUpAwardPanel* panel = open(1, "7:40002:100000000");
    ASSERT_NE(panel, nullptr);
    // VIP 30 offers level 31, so 310%, and raises 100000000 to 400000000, which still fits. The
    // second VIP is the largest int, where both numbers end at the clamp.
    for (const Row& row : {Row{"30", "310%", "400000000"}, Row{"2147483647", "2147483647%", "2147483647"}}) {
        person->vip = row.vip;
        panel->setLevel(1);
        EXPECT_EQ(std::string(panel->getBonusLabel()->getString()), row.bonus) << row.vip;
        // The same panel is filled again for each row, so a count of 1 shows that the awards are
        // replaced and not appended; it also guards the read of index 0.
        ASSERT_EQ(panel->getAwardArray()->count(), 1u);
        EXPECT_EQ(static_cast<AwardData*>(panel->getAwardArray()->objectAtIndex(0))->count, row.raised) << row.vip;
    }
}

TEST_F(LvUpAwardPanelTest, TempleAndAlchemyKindsHideTheSecondValue) {
    table("XTempleExp.csv", {{{"level", "3"}, {"name", "庙三"}, {"believerRequirement", "90"}, {"rewardStr", "7:40017:4"}}});
    table("XAlchemistExp.csv", {{{"id", "1"}, {"upgradeExp", "10"}, {"rewardStr", "7:40016:1"}},
                                {{"id", "2"}, {"upgradeExp", "20"}, {"rewardStr", "7:40016:9|7:40017:8"}}});
    LvUpAwardPanel* panel = open(2, "7:40016:1");
    ASSERT_NE(panel, nullptr);
    // open() filled the panel before this level was set, so kind 2 is filled once more to find the
    // temple row of level 3.
    person->templelevel = "3";
    panel->setLevel(2);
    EXPECT_EQ(title(panel->getInfoLine(1)), "神殿3级");
    EXPECT_TRUE(valueShown(panel->getInfoLine(1)));
    EXPECT_EQ(title(panel->getInfoLine(2)), "神殿名庙三");
    // The second fact is a name, already part of the caption, so its digit holder is hidden.
    EXPECT_FALSE(panel->getInfoLine(2)->getChildByTag(1)->isVisible());
    EXPECT_EQ(slotTexts(panel), (std::vector<std::string>{"仙草X4", "-", "-", "-"}));

    // Level 2 must select the second alchemist row; taking the first would show a single "丹药X1".
    Singleton<AlchemyManager>::getInstance()->setAlchemyLevel(2);
    auto* alchemy = dynamic_cast<LvUpAwardPanel*>(read("LvUpAwardPanel", LvUpAwardPanelLoader::loader(), false));
    ASSERT_NE(alchemy, nullptr);
    alchemy->setLevel(3);
    EXPECT_EQ(title(alchemy->getInfoLine(1)), "炼丹2级");
    EXPECT_EQ(title(alchemy->getInfoLine(2)), "丹成");
    EXPECT_FALSE(alchemy->getInfoLine(2)->getChildByTag(1)->isVisible());
    EXPECT_EQ(slotTexts(alchemy), (std::vector<std::string>{"丹药X9", "仙草X8", "-", "-"}));
}

TEST_F(LvUpAwardPanelTest, ShortListsHideTheSpareSlotsAndMissingRowsShowNoAwards) {
    struct Row {
        const char* list;
        std::vector<std::string> slots;
    };
    // Empty, shorter than the slots, and longer: with four slots the fifth entry, 40016 with count
    // 5, is dropped.
    const std::vector<Row> rows = {
        {"", {"-", "-", "-", "-"}},
        {"7:40016:1|7:40017:2", {"丹药X1", "仙草X2", "-", "-"}},
        {"7:40016:1|7:40017:2|7:40016:3|7:40017:4|7:40016:5", {"丹药X1", "仙草X2", "丹药X3", "仙草X4"}},
    };
    LvUpAwardPanel* panel = open(1, "7:40016:1");
    ASSERT_NE(panel, nullptr);
    for (const Row& row : rows) {
        // The stored row is edited in place, and a newly read panel then sees the new list. The
        // lookup result is used without a check, so it relies on the row for level 25 that open()
        // wrote.
        PersonManager::getInstance()->getRewardLevelData("25")->rewardStr = row.list;
        auto* fresh = dynamic_cast<LvUpAwardPanel*>(read("LvUpAwardPanel", LvUpAwardPanelLoader::loader(), false));
        ASSERT_NE(fresh, nullptr);
        fresh->setLevel(1);
        EXPECT_EQ(slotTexts(fresh), row.slots) << row.list;
        // A press on a hidden slot opens nothing.
        posts->clear();
        // Slot 3 is the last one, hidden for the first two lists and filled by the third, so the
        // check below applies only where its text is "-".
        fresh->callBackIcon(fresh->getItemBg(3));
        if (row.slots[3] == "-") {
            EXPECT_TRUE(posted().empty()) << row.list;
        }
    }
    // A level the table lacks: the facts, no awards.
    person->level = "26";
    auto* missing = dynamic_cast<LvUpAwardPanel*>(read("LvUpAwardPanel", LvUpAwardPanelLoader::loader(), false));
    ASSERT_NE(missing, nullptr);
    missing->setLevel(1);
    EXPECT_EQ(title(missing->getInfoLine(1)), "等级26");
    // The array itself exists and is empty, so callers can read its count without a null check.
    EXPECT_EQ(missing->getAwardArray()->count(), 0u);
    EXPECT_EQ(slotTexts(missing), (std::vector<std::string>{"-", "-", "-", "-"}));
}

TEST_F(LvUpAwardPanelTest, APressOpensExactlyTheAwardOfItsSlot) {
    LvUpAwardPanel* panel = open(1, "7:40016:1|7:40017:2|7:40016:3");
    ASSERT_NE(panel, nullptr);
    // Cleared so that the size of 1 below counts the press alone. Slots are numbered from 0, so
    // slot 1 carries the second entry, 40017.
    posts->clear();
    panel->callBackIcon(panel->getItemBg(1));
    const auto after = posts->posts();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, "UIShowTemplateItemInfo");
    EXPECT_EQ(after[0].text, "40017");
}

// Records the posts it observes and whether the pop-up still had its parent at each.
class CloseWatch : public engine::CCObject {
public:
    // A plain pointer that keeps nothing alive; the case holds its own reference while the watch
    // is in use.
    CCNode* panel = nullptr;
    std::vector<std::string> seen;
    void onNewFun(engine::CCObject*) { seen.push_back(std::string("newfun ") + (panel->getParent() ? "shown" : "gone")); }
    void onVip(engine::CCObject*) { seen.push_back(std::string("vip ") + (panel->getParent() ? "shown" : "gone")); }
};

TEST_F(LvUpAwardPanelTest, ClosePostsNewFunThenVipThenLeaves) {
    LvUpAwardPanel* panel = open(1, "7:40016:1");
    ASSERT_NE(panel, nullptr);
    CloseWatch watch;
    watch.panel = panel;
    // Closing takes the panel off its parent, which could free it; this reference keeps it valid
    // for the getParent() check afterwards.
    panel->retain();
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(&watch, callfuncO_selector(CloseWatch::onNewFun), "UIShowNewFunAfterLvUp", nullptr);
    centre->addObserver(&watch, callfuncO_selector(CloseWatch::onVip), "VIPLING_DATA_REQUEST", nullptr);
    panel->close(nullptr);
    // The watch lives on the stack, so the notification centre must forget it before the case
    // ends.
    centre->removeAllObservers(&watch);
    // Both observers still find a parent, which fixes the order: two posts, then the removal.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"newfun shown", "vip shown"}));
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

TEST_F(LvUpAwardPanelTest, TheHubMakesItThroughItsPortAndPrioritiesSpread) {
    start();
    person->level = "25";
    // The registry is shared by the whole process. Emptying it before registering keeps earlier
    // entries out, and emptying it again after the node is made leaves nothing for later cases.
    HubRegistry::clearAll();
    ASSERT_TRUE(HubRegistry::registerPopup(PopupKind::LevelUpAward,
                                           {nullptr, []() -> engine::CCNodeLoader* { return LvUpAwardPanelLoader::loader(); }}));
    CCNode* node = HubRegistry::makePopup(PopupKind::LevelUpAward);
    HubRegistry::clearAll();
    // The hub returns a plain node; the level is passed through the port interface, so the node's
    // class has to implement both.
    auto* port = dynamic_cast<LevelUpAwardPort*>(node);
    ASSERT_NE(port, nullptr);
    port->setLevel(1);
    auto* panel = dynamic_cast<LvUpAwardPanel*>(node);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(title(panel->getInfoLine(1)), "等级25");
    show(panel);
    panel->setLayerPriority(-2148);
    EXPECT_EQ(panel->getTouchPriority(), -2148);
    EXPECT_TRUE(panel->ccTouchBegan(nullptr, nullptr));
    // The menu sits one below the panel's own priority. Lower values are offered a touch first, so
    // the slots get the press before the panel swallows it.
    EXPECT_EQ(dynamic_cast<engine::CCMenu*>(panel->getItemBg(0)->getParent())->getTouchPriority(), -2149);
}

}  // namespace
