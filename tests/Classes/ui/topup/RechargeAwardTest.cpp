// The top-up award box without a GL context: the kind and state chosen from the player's
// flags, what each shows, the claim commands, the icons, and a kind whose reward row is
// missing.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using topuptest::labelText;
using topuptest::shows;

const char* const kRechargeSheet = "image/ui/recharge/Recharge.plist";

// The tests fill this by position, so the order of the fields is part of every table below; a
// field moved or inserted would silently change what the rows mean.
struct Flags {
    bool toppedUp, firstTaken, secondToppedUp, secondTaken, dailyTaken, toppedUpToday;
};

class AwardBox : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The title pictures are compared by frame name, so their sheet has to be in the frame
        // cache before a box is built.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kRechargeSheet);
    }
    void TearDown() override {
        // This matches the retain in box(). A test that gives the reference up earlier must also
        // set box_ to null, or it would be released twice.
        if (box_ != nullptr) box_->release();
        ScreenFixture::TearDown();
    }
    void setFlags(const Flags& f) {
        Person* person = PersonManager::getInstance()->getPerson();
        // All six flags are written on each call because the player is shared by the rows of a
        // table; a flag left out would carry over from the row before.
        person->hastoppedup = f.toppedUp;
        person->hastakenfirsttopupaward = f.firstTaken;
        person->secondtoppedup = f.secondToppedUp;
        person->hastakensecondtopupaward = f.secondTaken;
        person->sethastakendailytopupaward(f.dailyTaken);
        person->sethastoppeduptoday(f.toppedUpToday);
    }
    // The box as the top-up screen places it, updated for `flags`.
    RechargeAward* box(const Flags& flags) {
        // The flags are set before the box is built or updated, since the box takes its kind and
        // state from the player at that moment.
        setFlags(flags);
        if (box_ == nullptr) {
            box_ = dynamic_cast<RechargeAward*>(
                GameHelper::createNodeFromCCB("ccb/", "RechargeAward", RechargeAwardLoader::loader(), nullptr));
            if (box_ == nullptr) return nullptr;
            // The fixture keeps its own reference, so box_ stays valid after the box takes itself
            // off the scene, as it does on a claim.
            box_->retain();
            // The claim test looks for tag 1 on the scene to see whether the box is gone, so the
            // tag must stay the same in both places.
            running.scene()->addChild(box_, 0, 1);
            box_->setPosition(engine::CCPoint(320, 480));
            box_->setMenuPriority(-700);
        }
        // A box that already exists is reused and updated, so a test that walks through several
        // sets of flags also checks that nothing of the former state stays behind.
        box_->updateAward();
        return box_;
    }
    engine::CCLabelTTF* slotName(int i) {
        // A slot's children are told apart by tag: 0 is the plate, 1 the name and 2 the picture.
        return dynamic_cast<engine::CCLabelTTF*>(box_->getSlot(i)->getChildByTag(1));
    }
    engine::CCMenuItem* iconButton(int i) {
        return dynamic_cast<engine::CCMenuItem*>(box_->getIconMenu()->getChildByTag(RechargeAward::kFirstIconTag + i));
    }
    // The awards of a reward row's text, as the box parses them.
    std::vector<std::string> rowNames(const char* reward) {
        std::vector<std::string> names;
        auto* row = dynamic_cast<RechargeAwardData*>(
            ActivityManager::getInstance()->getRechargeAwardDic()->objectForKey(reward));
        if (row == nullptr) return names;
        engine::CCArray* list = engine::CCArray::create();
        // The expected names come from the same table and the same parser as the box uses. The
        // comparison therefore checks which row was chosen and how it is shown, not whether the
        // parsing is right.
        GameHelper::parseAwardList(list, row->awardStr);
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* award = dynamic_cast<AwardData*>(list->objectAtIndex(i));
            // The count is text and is turned into a number just for this test. "0" gives the name
            // alone, and "12" gives the name followed by X12.
            names.push_back(engine::c_atoi(award->count.c_str()) < 1 ? award->name : award->name + "X" + award->count);
        }
        return names;
    }

    RechargeAward* box_ = nullptr;
};

TEST_F(AwardBox, TheFlagsChooseTheKindAndState) {
    struct Row {
        Flags flags;
        RechargeAward::Kind kind;
        bool claimable, enabled;
    };
    // The first award not yet taken decides the kind, in the order first, second, daily, whatever
    // the later flags say. In the last row the daily award is taken: the claim area is chosen
    // though there was no top-up today, but its button is disabled.
    const Row rows[] = {
        {{false, false, false, false, false, false}, RechargeAward::kFirst, false, true},
        {{true, false, false, false, false, false}, RechargeAward::kFirst, true, true},
        {{true, false, true, true, true, true}, RechargeAward::kFirst, true, true},  // first not taken wins
        {{true, true, false, false, false, false}, RechargeAward::kSecond, false, true},
        {{true, true, true, false, false, false}, RechargeAward::kSecond, true, true},
        {{true, true, true, false, true, true}, RechargeAward::kSecond, true, true},
        {{true, true, true, true, false, false}, RechargeAward::kDaily, false, true},
        {{true, true, true, true, false, true}, RechargeAward::kDaily, true, true},
        {{true, true, true, true, true, false}, RechargeAward::kDaily, true, false},
    };
    for (const Row& r : rows) {
        setFlags(r.flags);
        // The choice depends on the player alone, so the whole table runs without building a box.
        const RechargeAward::Choice choice = RechargeAward::choose(*PersonManager::getInstance()->getPerson());
        EXPECT_EQ(choice.kind, r.kind);
        EXPECT_EQ(choice.claimable, r.claimable);
        EXPECT_EQ(choice.buttonEnabled, r.enabled);
    }
}

TEST_F(AwardBox, EachKindShowsItsTitleEntryAwardsAndArea) {
    LangMgr* lang = LangMgr::getInstance();
    struct Row {
        Flags flags;
        const char* title;
        int entryName;  // 0: no bonus entry
        const char* reward;
        bool claimable;
    };
    const Row rows[] = {
        {{false, false, false, false, false, false}, "ft_chongzhi_001.png", 530, "2026", false},
        {{true, false, false, false, false, false}, "ft_chongzhi_001.png", 530, "2026", true},
        {{true, true, false, false, false, false}, "ft_chongzhi_003.png", 301, "2029", false},
        {{true, true, true, true, false, false}, "ft_chongzhi_002.png", 0, "2032", false},
        {{true, true, true, true, false, true}, "ft_chongzhi_002.png", 0, "2032", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reward);
        RechargeAward* shown = box(r.flags);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shows(shown->getTitle(), r.title));
        // One of the two areas is shown at a time, and the position of the awards and the
        // background file follow the same condition.
        EXPECT_EQ(shown->getWaitingNode()->isVisible(), !r.claimable);
        EXPECT_EQ(shown->getClaimNode()->isVisible(), r.claimable);
        EXPECT_FLOAT_EQ(shown->getAwardsNode()->getPositionX(), 0);
        EXPECT_FLOAT_EQ(shown->getAwardsNode()->getPositionY(), r.claimable ? 36 : -10);
        EXPECT_EQ(shown->getBackgroundFile(), r.claimable ? "image/ui/common/disable/bg_075.png"
                                                          : "image/ui/common/disable/bg_015.png");
        EXPECT_FLOAT_EQ(shown->getBackground()->getPreferredSize().width, 550);
        EXPECT_FLOAT_EQ(shown->getBackground()->getPreferredSize().height, 200);
        std::vector<std::string> expected;
        // For the first and second kinds the bonus entry takes slot 0 and moves the awards of the
        // row along by one; the daily kind starts with the row's own awards.
        if (r.entryName != 0) expected.push_back(lang->getText(r.entryName));  // count "0": the name alone
        for (const std::string& name : rowNames(r.reward)) expected.push_back(name);
        ASSERT_FALSE(expected.empty());
        for (int i = 0; i < RechargeAward::kSlotCount; ++i) {
            // Slots are filled from the left without gaps. With three expected names, slots 0 to 2
            // and their buttons show and slot 3 is hidden with its button.
            const bool used = static_cast<size_t>(i) < expected.size();
            EXPECT_EQ(shown->getSlot(i)->isVisible(), used) << i;
            EXPECT_EQ(iconButton(i)->isVisible(), used) << i;
            if (used) EXPECT_EQ(labelText(slotName(i)), expected[static_cast<size_t>(i)]) << i;
        }
        if (r.entryName != 0) {
            auto* entry = dynamic_cast<AwardData*>(shown->getAwards()->objectAtIndex(0));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->type, RechargeAward::kBonusEntryType);
            EXPECT_EQ(entry->description, lang->getText(278));
            EXPECT_TRUE(shows(shown->getSlot(0)->getChildByTag(0), "bg_023.png"));
            EXPECT_TRUE(shows(shown->getSlot(0)->getChildByTag(2), "item002_b.png"));
        }
    }
}

TEST_F(AwardBox, AllTakenLeavesTheButtonDisabled) {
    // The award is taken and there was a top-up today as well, a pair the table of choices doesn't
    // have. Having taken it outweighs the top-up, so the button stays disabled in a visible claim
    // area.
    RechargeAward* shown = box({true, true, true, true, true, true});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getKind(), RechargeAward::kDaily);
    EXPECT_TRUE(shown->getClaimNode()->isVisible());
    EXPECT_FALSE(shown->getClaimButton()->isEnabled());
}

TEST_F(AwardBox, MoreThanFourAwardsShowTheFirstFourAndCountsReadNameXCount) {
    // The daily kind has no bonus entry, so the first award of the text below lands in slot 0.
    RechargeAward* shown = box({true, true, true, true, false, false});
    ASSERT_NE(shown, nullptr);
    // Awards are separated by bars and their fields by colons, the last field being the count:
    // "7:40003:12" is twelve of item 40003.
    shown->showAward("7:40001:1|7:40002:0|7:40003:12|7:40004:2|7:40005:9", false, true);
    // The list keeps all five awards although there are four slots, so the cut is made when they
    // are shown and not when they are parsed.
    ASSERT_EQ(shown->getAwards()->count(), 5u);
    const std::string silver = dynamic_cast<AwardData*>(shown->getAwards()->objectAtIndex(0))->name;
    const std::string gold = dynamic_cast<AwardData*>(shown->getAwards()->objectAtIndex(1))->name;
    EXPECT_EQ(labelText(slotName(0)), silver + "X1");
    EXPECT_EQ(labelText(slotName(1)), gold) << "a count below 1 shows the name alone";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown->getSlot(i)->isVisible()) << i;
}

TEST_F(AwardBox, TheClaimSendsTheKindsCommandAndTheBoxGoesAtOnce) {
    const std::pair<Flags, const char*> rows[] = {
        {{true, false, false, false, false, false}, "GetFirstTopUpAward"},
        {{true, true, true, false, false, false}, "GetSecondTopUpAward"},
        {{true, true, true, true, false, true}, "GetDailyTopUpAward"},
    };
    for (const auto& [flags, command] : rows) {
        RechargeAward* shown = box(flags);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(screenstest::press(shown->getClaimButton()));
        commands().expectSent({command});
        // No frame is stepped between the press and this check, so the box has to leave the scene
        // within the press itself, without waiting for the server's answer.
        EXPECT_EQ(running.scene()->getChildByTag(1), nullptr) << command;
        box_->release();
        // With the pointer cleared, the next call of box() builds a new box instead of updating
        // the one that was removed, and TearDown doesn't release it again.
        box_ = nullptr;
        screenstest::hideWaitIndicator();
    }
}

TEST_F(AwardBox, AnIconOpensItsAwardsInformationButTheBonusEntryNothing) {
    modeltest::NotificationRecorder posts({"UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo", "UIVIPAwardList",
                                           "UIShowNPCInfo"});
    RechargeAward* shown = box({true, false, false, false, false, false});
    ASSERT_NE(shown, nullptr);
    // showAward is given the text and the state but no kind; that stays as the flags chose it
    // above. The list is therefore the bonus entry at 0 and the equipment at 1.
    shown->showAward("5:30012:1", true, true);  // kind 0: the bonus entry, then the equipment
    EXPECT_TRUE(screenstest::press(iconButton(0)));
    EXPECT_TRUE(posts.entries().empty()) << "the bonus entry opens nothing";
    EXPECT_TRUE(screenstest::press(iconButton(1)));
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(posts.entries()[0].name, "UIShowTemplateEquipeInfo");
    // A button past the list's end (hidden, called directly) does nothing.
    shown->callBackAwardIcon(iconButton(3));
    EXPECT_EQ(posts.entries().size(), 1u);
}

TEST_F(AwardBox, AKindWithoutItsRewardRowShowsTheEntryAloneAndSaysSo) {
    engine::CCDictionary* table = ActivityManager::getInstance()->getRechargeAwardDic();
    engine::CCObject* kept = table->objectForKey("2029");
    ASSERT_NE(kept, nullptr);
    // The table may hold the only reference to the row, so it is retained before removal;
    // otherwise it would be freed and could not be put back.
    kept->retain();
    table->removeObjectForKey("2029");
    // The capture starts before the box is built, because the message is written while the box
    // updates.
    enginetest::LogCapture log;
    RechargeAward* shown = box({true, true, false, false, false, false});
    // The table belongs to a shared manager, so the row goes back right after the box has been
    // updated. The assertion that can leave the test comes after this, so a failure doesn't leave
    // later tests without the row.
    table->setObject(kept, "2029");
    kept->release();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getKind(), RechargeAward::kSecond);
    // The missing row takes away its awards but not the bonus entry, which doesn't come from the
    // table. The box is still usable, with one slot filled.
    EXPECT_EQ(shown->getAwards()->count(), 1u);
    EXPECT_TRUE(shown->getSlot(0)->isVisible());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(shown->getSlot(i)->isVisible()) << i;
    int lines = 0;
    for (const std::string& line : enginetest::messageLines(log)) {
        if (line.find("no reward row for kind 1") != std::string::npos) ++lines;
    }
    // Exactly one line is expected for one update. The kind in the message is a number, and 1 is
    // the second top-up award.
    EXPECT_EQ(lines, 1);
}

TEST_F(AwardBox, PrioritiesReachBothMenus) {
    RechargeAward* shown = box({false, false, false, false, false, false});
    ASSERT_NE(shown, nullptr);
    shown->setMenuPriority(-1234);
    // Both menus take the value as it is given, without the steps of one that the rows of a list
    // add.
    EXPECT_EQ(shown->getMenu()->getTouchPriority(), -1234);
    EXPECT_EQ(shown->getIconMenu()->getTouchPriority(), -1234);
}

}  // namespace
