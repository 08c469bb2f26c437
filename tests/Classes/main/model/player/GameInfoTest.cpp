// The state record: start values, the reset list, the offset hand-over, the one-shot marks and
// what the game connection relies on.  Under CTest each case runs in its own process, so
// getInstance below is the first call of the run; the cases after the first put back the state
// they start from, so the executable also passes when all cases share one process.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCNode.h"
#include "tests/support/TestSupport.h"

namespace {

// Exercises the single process-wide state object through its setters, getters and public fields.
// All cases share that instance when they run in one process, so a case first restores the values
// it depends on, by resetData for those on the reset list and by a setter for the rest. Besides
// plain storage, the cases pin down reads that change state: taking a pending page or flag
// consumes it, and fetching a panel offset clears its mark. Captured log output shows when a panel
// mismatch is reported and that marked secret texts stay out of the log.
const char* const kMismatch = "PanelType != type,不是之前的界面";

// This case has to stay the first to touch the instance in a shared process. Several values
// checked here, such as the port 2346, are not restored by resetData, so a case running earlier
// could leave them changed for good.
TEST(GameInfoTest, FirstInstanceHoldsTheStartValues) {
    GameInfo* info = GameInfo::getInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GameInfo::getInstance(), info);

    // The rows carry a name so that a failing comparison in the loop says which value was wrong.
    // The values are read while the array is built, before the first comparison.
    struct IntRow {
        const char* name;
        int value;
        int expected;
    };
    const IntRow ints[] = {
        {"shop page", info->getShopPage(), 0},
        {"xianyou page", info->getXianyouPage(), 0},
        {"equip page", info->getEquipPage(), 0},
        {"adventure page", info->getAdventruePage(), 18},
        {"lilian page", info->getLilianPage(), 1},
        {"port", info->getDefaultServerPort(), 2346},
        {"bag row shift", info->getBagRowShift(), 0},
        {"level-up award kind", info->getLevelUpAwardKind(), 1},
        {"bag page", info->getBagPage(), 0},
        {"pending team page", info->getPendingTeamPage(), 0},
        {"sequence", info->getSequence(), -1},
        {"new function id", info->newFunctionId, -1},
        {"totaldays", info->totaldays, 0},
        {"accdays", info->accdays, 0},
        {"exp", info->exp, 0},
        {"last panel type", info->lastPanelType, 0},
    };
    for (const auto& row : ints) EXPECT_EQ(row.value, row.expected) << row.name;

    struct BoolRow {
        const char* name;
        bool value;
        bool expected;
    };
    const BoolRow flags[] = {
        {"recharge open", info->isRechargeOpen(), false},
        {"login sent", info->isLoginSent(), false},
        {"another online fatal", info->isAnotherOnlineFatal(), true},
        {"offset remembered", info->isOffsetRemembered(), false},
        {"level-up award 0", info->isLevelUpAward0(), false},
        {"level-up award 1", info->isLevelUpAward1(), false},
        {"level-up award 2", info->isLevelUpAward2(), false},
        {"force panel switch", info->isForcePanelSwitch(), false},
        {"creating character", info->isCreatingCharacter(), false},
        {"in battle", info->isInBattle(), false},
        {"temple action", info->isTempleActionPlaying(), false},
        {"need show guide", info->isNeedShowGuide(), true},
        {"show battle power change", info->isShowBattlePowerChange(), true},
        {"account logged in", info->isAccountLoggedIn(), false},
        {"red dot dirty", info->isRedDotDirty(), false},
        {"guide mode", info->isGuideMode(), false},
        {"new function guide", info->isNewFunGuide(), false},
        {"main buttons hidden", info->mainButtonsHidden, false},
        {"canfenbao", info->canfenbao, true},
        {"activityopening6", info->activityopening6, false},
        {"activityopening0", info->activityopening0, false},
    };
    for (const auto& row : flags) EXPECT_EQ(row.value, row.expected) << row.name;

    EXPECT_EQ(info->getDefaultServerAddress(), "127.0.0.1");
    // Taking these addresses works only while the getters return references to stored strings; a
    // getter returning by value would not compile here. The element type is spelled out because
    // the list mixes getters with public fields, whose pointers may differ in constness.
    for (const std::string* text : std::initializer_list<const std::string*>{&info->getMagicLevelUpId(), &info->getSelectedNpcId(), &info->getTalentHorseId(), &info->getStrengthenEquipId(),
                                    &info->getLastCommand(), &info->getAccount(), &info->getLoginTime(),
                                    &info->getRenwuSubPage(), &info->getLoginToken(), &info->deviceId,
                                    &info->version, &info->serverId}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_EQ(info->getRootNode(), nullptr);
    EXPECT_EQ(info->zhumoTime, 0);
    EXPECT_EQ(info->lastPanelOffset.x, 0);
    EXPECT_EQ(info->lastPanelOffset.y, 0);
    // The two take calls stand apart from the tables above because they change what they read.
    // After them the pending page is 0, no longer its start value 8.
    EXPECT_FALSE(info->takePendingFlag());
    EXPECT_EQ(info->takePendingActivityPage(), 8);
}

TEST(GameInfoTest, ResetDataRestoresItsListAndNothingElse) {
    GameInfo* info = GameInfo::getInstance();
    // Everything away from its start.
    info->setShopPage(3);
    info->setXianyouPage(4);
    info->setEquipPage(5);
    info->setAdventruePage(6);
    info->setLilianPage(7);
    info->setPendingActivityPage(9);
    info->setRechargeOpen(true);
    info->setLevelUpAward0(true);
    info->setLevelUpAward1(true);
    info->setLevelUpAward2(true);
    info->setBagPage(2);
    info->setCreatingCharacter(true);
    info->setInBattle(true);
    info->setNeedShowGuide(false);
    info->setShowBattlePowerChange(false);
    info->setLevelUpAwardKind(3);
    info->setForcePanelSwitch(true);
    info->setTempleActionPlaying(true);
    // Not in the list.
    info->setDefaultServerPort(9000);
    info->setDefaultServerAddress("10.0.0.1");
    info->setLoginSent(true);
    info->setAnotherOnlineFatal(false);
    info->setBagRowShift(-2);
    info->setOffsetRemembered(true);
    info->setAccountLoggedIn(true);
    info->setRedDotDirty(true);
    // Switching guide mode on also turns the battle power pop-ups off, the same state that the
    // explicit setter above already gave them.
    info->setGuideMode(true);
    info->setNewFunGuide(true);
    info->setMagicLevelUpId("m");
    info->setSelectedNpcId("n");
    info->setTalentHorseId("h");
    info->setStrengthenEquipId("e");
    info->setLastCommand("c");
    info->setAccount("a");
    info->setLoginTime("t");
    info->setRenwuSubPage("2");
    info->setPendingTeamPage(3);
    info->setLoginToken("tok");
    info->setPendingFlag(true);
    info->newFunctionId = 5;
    info->canfenbao = false;
    info->activityopening0 = true;
    info->activityopening6 = true;
    info->version = "1.2";

    // Values set above fall into two groups, and the checks follow that split: first those the
    // reset puts back, then those it must leave alone, among them the server address, the account
    // and the login token. A new field belongs in one of the two groups here.
    info->resetData();

    EXPECT_EQ(info->getShopPage(), 0);
    EXPECT_EQ(info->getXianyouPage(), 0);
    EXPECT_EQ(info->getEquipPage(), 0);
    // Resetting is not the same as zeroing: this page goes from 6 back to 18, and the next one
    // from 7 back to 1.
    EXPECT_EQ(info->getAdventruePage(), 18);
    EXPECT_EQ(info->getLilianPage(), 1);
    EXPECT_FALSE(info->isRechargeOpen());
    EXPECT_FALSE(info->isLevelUpAward0());
    EXPECT_FALSE(info->isLevelUpAward1());
    EXPECT_FALSE(info->isLevelUpAward2());
    EXPECT_EQ(info->getBagPage(), 0);
    EXPECT_FALSE(info->isCreatingCharacter());
    EXPECT_FALSE(info->isInBattle());
    EXPECT_TRUE(info->isNeedShowGuide());
    // The reset turns the pop-ups back on although guide mode stays on, as checked further down.
    // The link between the two works when guide mode is set, not as a lasting rule.
    EXPECT_TRUE(info->isShowBattlePowerChange());
    EXPECT_EQ(info->getLevelUpAwardKind(), 1);
    EXPECT_FALSE(info->isForcePanelSwitch());
    EXPECT_FALSE(info->isTempleActionPlaying());
    EXPECT_EQ(info->takePendingActivityPage(), 8);

    EXPECT_EQ(info->getDefaultServerPort(), 9000);
    EXPECT_EQ(info->getDefaultServerAddress(), "10.0.0.1");
    EXPECT_TRUE(info->isLoginSent());
    EXPECT_FALSE(info->isAnotherOnlineFatal());
    EXPECT_EQ(info->getBagRowShift(), -2);
    EXPECT_TRUE(info->isOffsetRemembered());
    EXPECT_TRUE(info->isAccountLoggedIn());
    EXPECT_TRUE(info->isRedDotDirty());
    EXPECT_TRUE(info->isGuideMode());
    EXPECT_TRUE(info->isNewFunGuide());
    EXPECT_EQ(info->getMagicLevelUpId(), "m");
    EXPECT_EQ(info->getSelectedNpcId(), "n");
    EXPECT_EQ(info->getTalentHorseId(), "h");
    EXPECT_EQ(info->getStrengthenEquipId(), "e");
    EXPECT_EQ(info->getLastCommand(), "c");
    EXPECT_EQ(info->getAccount(), "a");
    EXPECT_EQ(info->getLoginTime(), "t");
    EXPECT_EQ(info->getRenwuSubPage(), "2");
    EXPECT_EQ(info->getPendingTeamPage(), 3);
    EXPECT_EQ(info->getLoginToken(), "tok");
    // The flag survives the reset, and reading it here uses it up, so the instance leaves this
    // case with the flag down again.
    EXPECT_TRUE(info->takePendingFlag());
    EXPECT_EQ(info->newFunctionId, 5);
    EXPECT_FALSE(info->canfenbao);
    EXPECT_TRUE(info->activityopening0);
    EXPECT_TRUE(info->activityopening6);
    EXPECT_EQ(info->version, "1.2");
}

TEST(GameInfoTest, ShopPageStoresWhatItIsGiven) {
    GameInfo* info = GameInfo::getInstance();
    info->setShopPage(3);
    EXPECT_EQ(info->getShopPage(), 3);
}

TEST(GameInfoTest, PendingActivityPageIsTakenOnce) {
    GameInfo* info = GameInfo::getInstance();
    info->resetData();  // the page is on the reset list: back to its start value
    // The start value 8 counts as a pending page, so the first take after a reset yields 8 without
    // a setter call. Taking leaves 0, which differs from the reset value, so a second reader can
    // tell that nothing is waiting.
    EXPECT_EQ(info->takePendingActivityPage(), 8);
    EXPECT_EQ(info->takePendingActivityPage(), 0);
    info->setPendingActivityPage(4);
    EXPECT_EQ(info->takePendingActivityPage(), 4);
    EXPECT_EQ(info->takePendingActivityPage(), 0);
}

TEST(GameInfoTest, PendingFlagIsTakenOnce) {
    GameInfo* info = GameInfo::getInstance();
    info->setPendingFlag(true);
    EXPECT_TRUE(info->takePendingFlag());
    EXPECT_FALSE(info->takePendingFlag());
}

TEST(GameInfoTest, GuideModeOnStopsBattlePowerPopUpsOffLeavesThem) {
    GameInfo* info = GameInfo::getInstance();
    // Guide mode is not on the reset list and may still be on from an earlier case, so it is
    // switched off by hand. The pop-ups are expected on at this point because nothing since the
    // last reset has turned them off.
    info->setGuideMode(false);
    EXPECT_TRUE(info->isShowBattlePowerChange());
    info->setGuideMode(true);
    EXPECT_TRUE(info->isGuideMode());
    EXPECT_FALSE(info->isShowBattlePowerChange());
    // The pop-ups can be turned on again while guide mode is still on, and leaving guide mode
    // afterwards does not take them away.
    info->setShowBattlePowerChange(true);
    info->setGuideMode(false);
    EXPECT_FALSE(info->isGuideMode());
    EXPECT_TRUE(info->isShowBattlePowerChange());
}

TEST(GameInfoTest, RememberedOffsetIsHandedOverOnceAndClearedForAnotherPanel) {
    GameInfo* info = GameInfo::getInstance();
    info->setOffsetRemembered(false);  // its start value; not on the reset list
    enginetest::LogCapture log;
    // Storing keeps the panel type together with the offset but leaves the mark down; raising it
    // is a separate step for the caller.
    info->setLastPanelOffset(13, engine::CCPoint(0, -400));
    EXPECT_FALSE(info->isOffsetRemembered()) << "storing does not mark it";
    info->setOffsetRemembered(true);

    engine::CCPoint first = info->getLastPanelOffset(13);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, -400);
    EXPECT_FALSE(info->isOffsetRemembered());
    // The first fetch cleared the mark but not the offset, so a second fetch for the same panel
    // type still gets -400. Callers have to look at the mark to know whether the offset is meant
    // to be used.
    engine::CCPoint again = info->getLastPanelOffset(13);
    EXPECT_EQ(again.y, -400);
    EXPECT_FALSE(log.contains(kMismatch));

    // The mark is raised again to show that a fetch for another panel type, 7 instead of 13,
    // lowers it too.
    info->setOffsetRemembered(true);
    engine::CCPoint other = info->getLastPanelOffset(7);
    EXPECT_EQ(other.x, 0);
    EXPECT_EQ(other.y, 0);
    EXPECT_FALSE(info->isOffsetRemembered());
    // Exactly one line in the whole capture: the two matching fetches logged nothing, the
    // mismatching one reported itself once.
    EXPECT_EQ(log.count(kMismatch), 1u);
    // The mismatch also forgot the offset: the old panel type now gets (0, 0) too.
    EXPECT_EQ(info->getLastPanelOffset(13).y, 0);
}

TEST(GameInfoTest, WhatTheConnectionReliesOn) {
    GameInfo* info = GameInfo::getInstance();
    // The getter still answers -1 after 5 was set, so it cannot be used to read back a sequence
    // number.
    info->setSequence(5);
    EXPECT_EQ(info->getSequence(), -1);
    info->setLoginSent(true);
    EXPECT_TRUE(info->isLoginSent());
    info->setLoginSent(false);
    EXPECT_FALSE(info->isLoginSent());
    // The field is written through one pointer and read through a fresh getInstance call, which
    // shows that both reach the same object.
    info->serverId = "7";
    EXPECT_EQ(GameInfo::getInstance()->serverId, "7");
    engine::CCNode node;
    info->setRootNode(&node);
    EXPECT_EQ(info->getRootNode(), &node);
    // The node lives on this case's stack while the instance outlives the case, so the pointer is
    // cleared before the node goes out of scope.
    info->setRootNode(nullptr);
}

TEST(GameInfoTest, SecretsAreNeverLogged) {
    GameInfo* info = GameInfo::getInstance();
    // The capture starts before the first setter, so whatever the setters or the reset log is
    // searched below. The marker text sits in the account, the first token and the last command.
    enginetest::LogCapture log;
    info->setAccount("acct-S3cret");
    info->setLoginTime("20261214");
    info->setLoginToken("tok-S3cret");
    info->setLoginToken("tok-2");
    // The argument refers to the very string being replaced. The setter must cope with that: the
    // token still reads "tok-2" at the end, which also shows that the reset leaves it alone.
    info->setLoginToken(info->getLoginToken());
    info->setLastCommand("PlatformLogin pw-S3cret");
    info->resetData();
    EXPECT_EQ(info->getLoginToken(), "tok-2");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
}

}  // namespace
