// The hub's pop-ups, card effects, level-up announcements and tutorial steps on the
// off-screen context, over recording pop-ups.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/RootScreens.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/GL.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace engine;

// Drives the hub by posting the notifications that the game posts, and checks what comes of it:
// the calls logged by the recording pop-ups, the toasts, the nodes left on the tip host or the
// hub, and the follow-up notifications. Each case starts with the configuration loaded, a hub
// built and an empty event log. Card effects and delayed pop-ups need frames to pass, so those
// cases step the harness between the post and the check. Cases that change singletons such as
// GameInfo often put the values back themselves, because the objects are shared.
class HubPopupsGLTest : public hubtest::HubGLTest {
protected:
    void SetUp() override {
        HubGLTest::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves that function alone, so it has to
        // be asked for here before a hub is built.
        if (IsSkipped() || HasFatalFailure()) return;
        {
            enginetest::LogCapture quiet;
            GameManager::getInstance()->loadAllConfig();
        }
        ASSERT_NE(makeHub(), nullptr);
        harness.step(1.0 / 30);
        // Building the hub and drawing its first frame may log events. They are dropped so that
        // the cases can compare the whole log.
        hubtest::clearEvents();
    }

    // The record is autoreleased: put it in an array or post it before the pool drains. The count
    // is text, as the toast cases need to pass arbitrary strings.
    static AwardData* award(int type, int displayMode, const char* count) {
        auto* a = new AwardData();
        a->autorelease();
        a->type = type;
        a->displayMode = displayMode;
        a->count = count;
        return a;
    }
    static CCArray* awards(std::initializer_list<AwardData*> list) {
        CCArray* array = CCArray::create();
        for (AwardData* a : list) array->addObject(a);
        return array;
    }
    // The class and the npcKind field are set together: 2 makes a SoulNPC, 1 an NPC, and any other
    // value a plain Character. A record in which the two disagree cannot be made here.
    static Character* companion(const char* name, int kind) {
        Character* record = kind == 2 ? new SoulNPC() : (kind == 1 ? new NPC() : new Character());
        record->autorelease();
        record->name = name;
        record->npcKind = kind;
        return record;
    }
    // The hub's children at z `z` with tag `tag`.
    // Steps frames until the card effects on the hub completed (the generated exports run 6
    // of their frames at half speed: at most 12 frames); false when one is still there.
    bool stepUntilEffectsEnd() {
        // A frame is stepped before the first look, so the result is also true when no effect was
        // ever started. Cases that care check for the effect or its outcome as well.
        for (int frame = 0; frame < 12; ++frame) {
            harness.step(1.0 / 30);
            if (effectsOnHub() == 0) return true;
        }
        return false;
    }
    // Counts by z order alone, whatever the tag, so two effects running at once give 2. With no
    // children the loop does not touch getChildren().
    int effectsOnHub() {
        int n = 0;
        for (unsigned i = 0; i < hub->getChildrenCount(); ++i) {
            if (static_cast<CCNode*>(hub->getChildren()->objectAtIndex(i))->getZOrder() == UIEffectsManager::kEffectZOrder) {
                ++n;
            }
        }
        return n;
    }
    // Both the z order and the tag must match; pass kCCNodeTagInvalid to count nodes that were
    // added without a tag.
    int childrenAt(int z, int tag) {
        int n = 0;
        for (unsigned i = 0; i < hub->getChildrenCount(); ++i) {
            auto* child = static_cast<CCNode*>(hub->getChildren()->objectAtIndex(i));
            if (child->getZOrder() == z && child->getTag() == tag) ++n;
        }
        return n;
    }
};

// The number of awards and their display mode choose the form. In mode 0 one award gives the
// single pop-up and several give the list; in mode 1 a single award of a known type gives a toast
// and no pop-up.
TEST_F(HubPopupsGLTest, AwardNoticesShowAListASingleAwardOrAToast) {
    struct Row {
        const char* name;
        std::vector<int> types;  // one award per entry
        int displayMode;
        std::vector<std::string> events;
        std::vector<std::string> toasts;
        int hostChildren;
    };
    // For example, type 103 in mode 1 with the count "5" gives the toast "灵气+5" and leaves the
    // host empty, while type 110 in the same mode, or type 7 in mode 2, shows nothing at all.
    const Row rows[] = {
        {"UIGetAwardRemind", {}, 0, {}, {}, 0},
        {"UIGetAwardRemind", {7}, 0, {"SingleAward.create", "SingleAward.setAwardData 5 0"}, {}, 1},
        {"UIGetAwardRemind", {103}, 1, {}, {"灵气+5"}, 0},
        {"UIGetAwardRemind", {102}, 1, {}, {"体力+5"}, 0},
        {"UIGetAwardRemind", {107}, 1, {}, {"功德+5"}, 0},
        {"UIGetAwardRemind", {108}, 1, {}, {"神力+5"}, 0},
        {"UIGetAwardRemind", {110}, 1, {}, {}, 0},
        {"UIGetAwardRemind", {7}, 2, {}, {}, 0},
        {"UIGetAwardRemind",
         {7, 7, 7},
         0,
         {"AwardList.create", "AwardList.setAwardList 3", "AwardList.setTitle ft_055.png 1"},
         {},
         1},
        {"UIReturnGiftTaken",
         {7, 7},
         0,
         {"AwardList.create", "AwardList.setAwardList 2", "AwardList.setTitle ft_565.png 1",
          "AwardList.setSubTitle 回归礼包的奖励已放入背包 1"},
         {},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.types.size()) + " mode " +
                     std::to_string(row.displayMode));
        // The previous row's pop-up would still be on the host and spoil this row's child count.
        TipManager::getInstance()->removeAllTips();
        hubtest::clearEvents();
        gametest::BoxRecorder boxes;
        CCArray* list = CCArray::create();
        for (int type : row.types) list->addObject(award(type, row.displayMode, "5"));
        post(row.name, list);
        EXPECT_EQ(hubtest::events(), row.events);
        EXPECT_EQ(boxes.toasts(), row.toasts);
        EXPECT_EQ(static_cast<int>(host()->getChildrenCount()), row.hostChildren);
    }
    hubtest::clearEvents();
    // Award text in a string is what "UIVIPAwardList" accepts further down; this notification
    // takes an array and must not try to read the string.
    post("UIGetAwardRemind", CCString::create("7:0:5"));
    EXPECT_TRUE(hubtest::events().empty()) << "no array: ignored";
}

TEST_F(HubPopupsGLTest, AnAwardToastHostileTextIsDataAndCutAtNinetyNineBytes) {
    gametest::BoxRecorder boxes;
    const std::string longCount(300, 'x');
    // The count must reach the toast as plain text. If it were used as a format string, "%n%s"
    // would read or write through arguments that do not exist.
    post("UIGetAwardRemind", awards({award(103, 1, "%n%s")}));
    post("UIGetAwardRemind", awards({award(103, 1, longCount.c_str())}));
    ASSERT_EQ(boxes.toasts().size(), 2u);
    EXPECT_EQ(boxes.toasts()[0], "灵气+%n%s");
    // The prefix "灵气+" takes 7 bytes in UTF-8 (3 + 3 + 1), so 92 of the 300 x's fit before the cut
    // at 99 bytes.
    EXPECT_EQ(boxes.toasts()[1].size(), 99u);
}

// A pending flag survives a battle untouched. Once no battle is on, the post clears the flags at
// once and the pop-up follows about a second later.
TEST_F(HubPopupsGLTest, LevelUpAwardWaitsForTheBattleAndTheLastFlagWins) {
    GameInfo* info = GameInfo::getInstance();
    info->setInBattle(true);
    info->setLevelUpAward0(true);
    post("uiLevelUpAward");
    // Two seconds is well past the delay of about one second, so a missing pop-up means that
    // nothing was scheduled, not that it is still to come.
    run(2.0);
    EXPECT_EQ(host()->getChildByTag(HelpPage::kLevelUpAwardTag), nullptr);
    EXPECT_TRUE(info->isLevelUpAward0()) << "nothing scheduled, nothing cleared";
    info->setInBattle(false);

    // Flag 0 is still set from the blocked post above, so two flags are pending now. Both are
    // cleared, and the pop-up takes kind 3 from flag 2.
    info->setLevelUpAward2(true);
    post("UIUpdateFightResult");
    EXPECT_FALSE(info->isLevelUpAward0());
    EXPECT_FALSE(info->isLevelUpAward2());
    // The two runs straddle the delay: nothing after 0.9 seconds, the pop-up after 1.1 in all.
    run(0.9);
    EXPECT_EQ(host()->getChildByTag(HelpPage::kLevelUpAwardTag), nullptr);
    run(0.2);
    EXPECT_NE(host()->getChildByTag(HelpPage::kLevelUpAwardTag), nullptr);
    EXPECT_EQ(hubtest::countEvent("LevelUpAward.setLevel 3"), 1);
    // A timer that repeated would make a second pop-up within these two seconds.
    run(2.0);
    EXPECT_EQ(hubtest::countEvent("LevelUpAward.create"), 1) << "once";

    info->setTempleActionPlaying(true);
    info->setLevelUpAward1(true);
    post("uiLevelUpAward");
    EXPECT_TRUE(info->isLevelUpAward1()) << "a temple battle holds it back too";
    info->setTempleActionPlaying(false);
    // The held-back flag is still set on the shared GameInfo, so it is cleared by hand.
    info->setLevelUpAward1(false);
}

// Several pending flags give one pop-up, of the kind of the last flag set in the order
// character, temple, alchemy; all of them are cleared.
TEST_F(HubPopupsGLTest, SeveralPendingAwardsShowTheKindOfTheLastFlag) {
    struct Row {
        bool flag0, flag1, flag2;
        int kind;
    };
    GameInfo* info = GameInfo::getInstance();
    // The kind is the number of the highest set flag plus one: flags 0 and 1 give 2, and flags 0
    // and 2 give 3 although flag 1 is missing between them.
    for (const Row& row : {Row{true, false, false, 1}, Row{true, true, false, 2}, Row{false, true, true, 3},
                           Row{true, false, true, 3}, Row{true, true, true, 3}}) {
        SCOPED_TRACE(std::to_string(row.flag0) + std::to_string(row.flag1) + std::to_string(row.flag2));
        hubtest::clearEvents();
        info->setLevelUpAward0(row.flag0);
        info->setLevelUpAward1(row.flag1);
        info->setLevelUpAward2(row.flag2);
        post("uiLevelUpAward");
        // The flags are already down before any frame has run, so a second post during the delay
        // finds nothing pending. The kind is what carries the choice on to the pop-up.
        EXPECT_FALSE(info->isLevelUpAward0() || info->isLevelUpAward1() || info->isLevelUpAward2());
        run(1.2);
        EXPECT_EQ(info->getLevelUpAwardKind(), row.kind);
        EXPECT_EQ(hubtest::countEvent("LevelUpAward.setLevel " + std::to_string(row.kind)), 1);
        EXPECT_EQ(hubtest::countEvent("LevelUpAward.create"), 1);
    }
}

// With no award flag pending, the end of a fight goes straight on to the new-function
// announcement, which shows a pop-up if one was noted earlier by "uiNewFun".
TEST_F(HubPopupsGLTest, NoPendingAwardAnnouncesTheNewFunction) {
    gametest::PostRecorder posts({"UIShowNewFunAfterLvUp", "UIUpdateBattlePower"});
    post("UIUpdateFightResult");
    // The battle power goes out from inside the announcement's own delivery.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdateBattlePower", "UIShowNewFunAfterLvUp"}));
    EXPECT_TRUE(hubtest::events().empty()) << "no new function waiting";

    GameInfo::getInstance()->newFunctionId = 4;
    // This post just notes that a function is waiting. The pop-up comes with the next
    // announcement, which also takes the note away, so it is shown once.
    post("uiNewFun");
    EXPECT_TRUE(hub->hasNewFun());
    post("UIShowNewFunAfterLvUp");
    EXPECT_FALSE(hub->hasNewFun());
    EXPECT_EQ(hubtest::countEvent("NewFun.setFunType 4"), 1);
    EXPECT_EQ(childrenAt(HelpPage::kNewFunZ, kCCNodeTagInvalid), 1);

    // With the registry empty there is no source to make the pop-up from. The note must go all the
    // same, or the hub would keep reporting a new function.
    HubRegistry::clearAll();
    post("uiNewFun");
    post("UIShowNewFunAfterLvUp");
    EXPECT_FALSE(hub->hasNewFun()) << "cleared though nothing could be read";
    GameInfo::getInstance()->newFunctionId = -1;
}

// The record's kind decides how the card is filled and what follows: kind 2 uses the soul card's
// own call, and kind 1 also posts "UIUpdateSoulNPCList" when its effect ends.
TEST_F(HubPopupsGLTest, ACardEffectEndsWithTheCardByTheRecordsKind) {
    struct Row {
        int kind;
        const char* shown;
        bool soulListPosted;
    };
    for (const Row& row : {Row{0, "Card.showNpc 甲", false}, Row{1, "Card.showNpc 甲", true},
                           Row{2, "Card.showSoulNpc 甲", false}}) {
        SCOPED_TRACE(row.kind);
        // The last row's card has the same tag and would be found in place of the new one.
        hub->removeChildByTag(HelpPage::kCardTag, true);
        hubtest::clearEvents();
        gametest::PostRecorder posts({"UIUpdateSoulNPCList"});
        post("UICharacterShowNPC", companion("甲", row.kind));
        // The touch-blocking layer goes up with the effect and must come down with it; one left
        // behind would keep blocking touches over the hub.
        EXPECT_NE(host()->getChildByTag(UIEffectsManager::kBlockLayerTag), nullptr);
        EXPECT_EQ(childrenAt(UIEffectsManager::kEffectZOrder, 0), 1) << "the effect stands on the hub";
        EXPECT_TRUE(stepUntilEffectsEnd());
        EXPECT_EQ(childrenAt(UIEffectsManager::kEffectZOrder, 0), 0) << "the armature is removed";
        EXPECT_EQ(host()->getChildByTag(UIEffectsManager::kBlockLayerTag), nullptr);
        CCNode* card = hub->getChildByTag(HelpPage::kCardTag);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getZOrder(), HelpPage::kCardZ);
        EXPECT_EQ(hubtest::countEvent(row.shown), 1);
        EXPECT_EQ(posts.names().size(), row.soulListPosted ? 1u : 0u);
        // The hub holds the record from the post until the effect ends. Letting go of it here
        // keeps a later effect from showing it again.
        EXPECT_EQ(hub->getShowObject(), nullptr) << "released once used";
    }
}

// A won mount: the touch-blocking layer and the draw effect (tag 18) on the hub; when it ends,
// the mount's card at the window centre at z 800, the record let go, the layer gone.
TEST_F(HubPopupsGLTest, AWonMountsCardFollowsTheDrawEffect) {
    // Unlike the companions, this record is not autoreleased: the case keeps the reference from
    // new, so that the retain count of 1 below proves that the hub dropped its own.
    auto* horse = new HorseData();
    horse->name = "踏雪麒麟";
    post("UIShowGetHorse", horse);
    EXPECT_NE(host()->getChildByTag(UIEffectsManager::kBlockLayerTag), nullptr);
    EXPECT_EQ(childrenAt(UIEffectsManager::kEffectZOrder, 18), 1) << "the draw effect under its own number";
    EXPECT_EQ(hub->getShowObject(), horse);
    EXPECT_TRUE(stepUntilEffectsEnd());
    EXPECT_EQ(host()->getChildByTag(UIEffectsManager::kBlockLayerTag), nullptr);
    // The whole log is compared, so the card has to be made once and filled once, in that order.
    EXPECT_EQ(hubtest::events(), (std::vector<std::string>{"HorseCard.create", "HorseCard.setHorse 踏雪麒麟"}));
    hubtest::RecordingHorseCard* card = nullptr;
    // The card is looked up by its class, since the case makes no claim about its tag.
    for (unsigned i = 0; i < hub->getChildrenCount() && card == nullptr; ++i) {
        card = dynamic_cast<hubtest::RecordingHorseCard*>(hub->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getZOrder(), HelpPage::kCardZ);
    EXPECT_EQ(card->getPosition().x, director()->getWinSize().width / 2);
    EXPECT_EQ(card->getPosition().y, director()->getWinSize().height / 2);
    EXPECT_EQ(hub->getShowObject(), nullptr);
    EXPECT_EQ(horse->retainCount(), 1u) << "the hub let the record go";
    horse->release();
}

TEST_F(HubPopupsGLTest, TheCombinedCardSitsOverTheCompanionsScreen) {
    post("UI_HuashenOk", companion("乙", 0));
    EXPECT_TRUE(stepUntilEffectsEnd());
    EXPECT_EQ(hubtest::countEvent("Card.showNpc 乙"), 1) << "\"UI_HuashenOk\" is a card effect too";
    hubtest::clearEvents();
    post("UI_ShowCombineBudda", companion("丙", 0));
    EXPECT_TRUE(stepUntilEffectsEnd());
    EXPECT_EQ(hubtest::countEvent("Card.showNpc 丙"), 1);
    // Two cards have been shown by now, but just one may stand at the card z order without a tag.
    // The ordinary card is found by kCardTag instead, so the two kinds can be told apart.
    int untaggedCards = 0;
    for (unsigned i = 0; i < hub->getChildrenCount(); ++i) {
        auto* card = dynamic_cast<hubtest::RecordingCard*>(hub->getChildren()->objectAtIndex(i));
        if (card != nullptr && card->getTag() == kCCNodeTagInvalid && card->getZOrder() == HelpPage::kCardZ) {
            ++untaggedCards;
        }
    }
    EXPECT_EQ(untaggedCards, 1);
    // The combined card comes with a switch to panel 12, the companions' screen, underneath it.
    EXPECT_EQ(shownType(), 12);
}

TEST_F(HubPopupsGLTest, ASecondCardReplacesTheHeldRecordAndALateEndShowsAnUnfilledCard) {
    post("UICharacterShowNPC", companion("甲", 0));
    // The hub has room for one held record, so this post replaces 甲 while the first effect is
    // still running; both effects go on to their end.
    post("UICharacterShowNPC", companion("乙", 0));
    EXPECT_EQ(effectsOnHub(), 2);
    // Both effects end in the same frame: the first end shows the held (second) record, the
    // second end an unfilled card.
    EXPECT_TRUE(stepUntilEffectsEnd());
    EXPECT_EQ(hubtest::countEvent("Card.showNpc 乙"), 1);
    EXPECT_EQ(hubtest::countEvent("Card.showNpc 甲"), 0);
    // Two cards are made and one is filled: the first end takes 乙 and empties the slot, and the
    // second finds nothing there and must cope with that.
    EXPECT_EQ(hubtest::countEvent("Card.create"), 2);
    EXPECT_EQ(hubtest::countEvent("Card.showNpc 乙"), 1) << "the second card stays unfilled";
}

TEST_F(HubPopupsGLTest, PreviewSweepMailAndTeamPopups) {
    // The string lists awards separated by "|", so this one holds two, as the logged list size
    // shows.
    post("UIVIPAwardList", CCString::create("2:0:100|3:0:50"));
    EXPECT_EQ(hubtest::events(), (std::vector<std::string>{"AwardList.create", "AwardList.setAwardList 2",
                                                           "AwardList.setTitle ft_beibao_012.png 1",
                                                           "AwardList.setButtonsVisible 1"}));
    hubtest::clearEvents();
    post("UISweepLevel", awards({award(7, 0, "1")}));
    // This post carries no array and must leave no trace: the log below holds the first sweep
    // alone.
    post("UISweepLevel", CCString::create("x"));
    EXPECT_EQ(hubtest::events(), (std::vector<std::string>{"SweepResult.create", "SweepResult.setAwardList 1"}));
    hubtest::clearEvents();
    // The pop-ups from the posts above are cleared away so that the mail writer is the host's
    // single child and can be taken by index 0.
    TipManager::getInstance()->removeAllTips();
    post("MailResponse", CCString::create("reply"));
    EXPECT_EQ(hubtest::events(),
              (std::vector<std::string>{"MailWriter.create", "MailWriter.setReplyTarget object"}));
    ASSERT_EQ(host()->getChildrenCount(), 1u);
    CCNode* writer = static_cast<CCNode*>(host()->getChildren()->objectAtIndex(0));
    EXPECT_EQ(writer->getPosition().x, director()->getWinSize().width / 2);
    EXPECT_EQ(writer->getPosition().y, director()->getWinSize().height / 2);
    // With the anchor at 0, 0, the position set above is where the writer's own origin lies: the
    // window's centre.
    EXPECT_EQ(writer->getAnchorPoint().x, 0);
    EXPECT_EQ(writer->getAnchorPoint().y, 0);
    hubtest::clearEvents();
    post("UIViewTeam");
    post("UIShowShilianchouNPC");
    EXPECT_EQ(hubtest::events(), (std::vector<std::string>{"PlayerInfo.create", "TenDraw.create"}));
    EXPECT_EQ(childrenAt(HelpPage::kCardZ, HelpPage::kCardTag), 1);
}

// The mode chooses where the pop-up gets its data: 0 the selected line-up position, 1 an owned
// companion by its id, 2 and 3 a template by its type id. Whatever the lookup gives, the pop-up
// itself is shown.
TEST_F(HubPopupsGLTest, NpcInfoByModeAndThePlayerTemplateCopy) {
    PersonManager* people = PersonManager::getInstance();
    auto* own = new NPC();
    own->id = "77";
    own->typeID = "10001";
    person->addNpc(own);
    // The character's list holds its own reference after addNpc, so the one from new is given back
    // at once.
    own->release();
    auto* me = new NPC();
    me->id = "1";
    // The main character lends its name to template 10934 below, and its relation "3" is the value
    // expected after that name when the flag is down.
    me->ismain = true;
    me->name = "主角";
    me->relation = "3";
    person->addNpc(me);
    me->release();

    struct Row {
        int mode;
        const char* id;
        bool flag;
        std::string shown;
        bool flagAfter;
    };
    // Template 10934 shows the flag at work: the value after the name is 3 without it and 7 with
    // it, and the flag is then cleared. Template 99999 is not found, so nothing is filled in and
    // the flag stays set.
    const Row rows[] = {
        {0, "", false, "NpcInfo.showLineupNpc 4 0", false},
        {1, "77", false, "NpcInfo.showNpc 77 0", false},
        {1, "78", false, "", false},
        {2, "10001", false, "NpcInfo.showNpcTemplate 10001 林晚晴  3", false},
        {2, "10934", false, "NpcInfo.showNpcTemplate 10934 主角 3 3", false},
        {2, "10934", true, "NpcInfo.showNpcTemplate 10934 主角 7 3", false},
        {2, "99999", true, "", true},
        {3, "10002", false, "NpcInfo.showNpcTemplate 10002 秦照夜  1", false},
        {9, "10001", false, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " " + row.id);
        hubtest::clearEvents();
        TipManager::getInstance()->removeAllTips();
        people->setInfoMode(row.mode);
        people->setInfoNpcId(row.id);
        people->setSelectedPosition(4);
        people->setInfoFlag(row.flag);
        post("UIShowNPCInfo");
        // An id that is not found or an unknown mode, such as 9, leaves the create event alone in
        // the log: the pop-up is there but empty.
        std::vector<std::string> expected{"NpcInfo.create"};
        if (!row.shown.empty()) expected.push_back(row.shown);
        EXPECT_EQ(hubtest::events(), expected);
        EXPECT_EQ(people->getInfoFlag(), row.flagAfter);
        EXPECT_EQ(host()->getChildrenCount(), 1u) << "shown, filled or not";
    }
    // The row with template 99999 left the flag set until a later row overwrote it; this leaves
    // the shared manager with the flag down whatever the last row was.
    people->setInfoFlag(false);
}

// Step 2 answers the temple task without a server: the hub builds the reply body itself and posts
// it under the name that the reply has, so listeners handle it like a received one.
TEST_F(HubPopupsGLTest, TutorialStepTwoPostsTheLocalTempleReply) {
    person->godstamina = "5";
    person->believernumber = "3";
    Q7::Protocol::CompleteTempleTask reply;
    // The starting value tells a message that never came from one whose name is null, which the
    // catcher turns into "".
    std::string bodyName = "unset";
    struct Catcher : public CCObject {
        Q7::Protocol::CompleteTempleTask* reply;
        std::string* name;
        void caught(CCObject* object) {
            auto* msg = dynamic_cast<Msg*>(object);
            ASSERT_NE(msg, nullptr);
            *name = msg->name == nullptr ? "" : msg->name;
            EXPECT_EQ(msg->generation, 0u);
            // The body is parsed during delivery, so the case does not depend on the message
            // living on after the post.
            EXPECT_EQ(q7proto::parse(msg->data, static_cast<size_t>(msg->length), reply), q7proto::ParseResult::Ok);
        }
    } catcher;
    catcher.reply = &reply;
    catcher.name = &bodyName;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &catcher, callfuncO_selector(Catcher::caught), "CompleteTempleTask", nullptr);
    gametest::PostRecorder posts({"UINEW_PlayerColseFightResult", "CompleteTempleTask"});
    post("UINewPlaerGuide", CCString::create("2"));
    // The catcher lives on the stack, so it must be taken off the notification centre before it
    // goes out of scope.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&catcher);

    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UINEW_PlayerColseFightResult", "CompleteTempleTask"}));
    EXPECT_EQ(bodyName, "");
    EXPECT_EQ(reply.merit(), 100);
    EXPECT_EQ(reply.believer(), 100);
    EXPECT_EQ(reply.nexttaskindex(), 51);
    EXPECT_TRUE(reply.battlewin());
    ASSERT_EQ(reply.awardlist_size(), 1);
    EXPECT_EQ(static_cast<int>(reply.awardlist(0).entitytype()), 3);
    EXPECT_TRUE(reply.awardlist(0).preview());
    EXPECT_FALSE(reply.awardlist(0).satisfied());
    EXPECT_EQ(reply.awardlist(0).shadowentity().typeid_(), 20008);
    EXPECT_EQ(reply.awardlist(0).shadowentity().count(), 1);
    EXPECT_EQ(reply.horsetypeid(), 60015);
    // The very body of the tutorial's shared builder: the hub and the tutorial's own replies
    // tell the temple screen the same story.
    EXPECT_EQ(reply.SerializeAsString(), q7tutorial::guideTempleTaskReply().SerializeAsString());
    EXPECT_EQ(person->believernumber, "1800");
    // One unit of the temple stamina is spent, from 5 to 4, as text in the character's own fields.
    EXPECT_EQ(person->godstamina, "4");
}

TEST_F(HubPopupsGLTest, TutorialStepsPostTheirNotifications) {
    struct Row {
        const char* step;
        std::vector<gametest::PostRecorder::Post> posts;
    };
    // Steps 3 and 4 share a notification and differ in its argument, while 8 and 10 post exactly
    // the same. An unknown number or text that is no number posts nothing.
    const Row rows[] = {
        {"3", {{"UINewPlayerTemple", "CCString", "0"}}},
        {"4", {{"UINewPlayerTemple", "CCString", "1"}}},
        {"7", {{"UINewPlayerXianyou", "CCString", "1"}}},
        {"8", {{"UINewPlayerHuashen", "none", ""}}},
        {"10", {{"UINewPlayerHuashen", "none", ""}}},
        {"14", {}},
        {"x", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        gametest::PostRecorder posts({"UINewPlayerTemple", "UINewPlayerXianyou", "UINewPlayerHuashen"});
        post("UINewPlaerGuide", CCString::create(row.step));
        EXPECT_EQ(posts.posts(), row.posts);
    }
    gametest::PostRecorder none({"UINewPlayerTemple"});
    post("UINewPlaerGuide", CCInteger::create(3));
    EXPECT_TRUE(none.posts().empty()) << "only a CCString carries a step";

    // Step 1 clears the tip host, so a tip is put there first; otherwise the count of 0 would
    // prove nothing.
    TipManager::getInstance()->addTip(CCLayer::create(), 5);
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    guide->setTouchEnable(true);
    guide->setGuideTouchEnable(true);
    post("UINewPlaerGuide", CCString::create("1"));
    EXPECT_EQ(host()->getChildrenCount(), 0u);
    // The overlay stays, hidden and letting touches through.
    ASSERT_NE(guide->getGuidePanel(), nullptr);
    EXPECT_FALSE(guide->getGuidePanel()->isVisible());
    EXPECT_FALSE(guide->getGuidePanel()->isTouchEnabled());
    // The manager is shared and keeps its hidden overlay, so the case removes it.
    guide->removeGuidePanel();

    // A bare layer under the card's z order and tag stands in for an open card, which step 11 has
    // to take away.
    hub->addChild(CCLayer::create(), HelpPage::kCardZ, HelpPage::kCardTag);
    post("UINewPlaerGuide", CCString::create("11"));
    EXPECT_EQ(hub->getChildByTag(HelpPage::kCardTag), nullptr);
    post("UINewPlaerGuide", CCString::create("12"));
    EXPECT_EQ(shownType(), 2);
}

TEST_F(HubPopupsGLTest, TutorialStepSixShowsTheCompanionsWithTheGuideItem) {
    post("UINewPlaerGuide", CCString::create("6"));
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 2);
    EXPECT_EQ(shownType(), 12);
    EXPECT_EQ(person->merit, "6500");
    sClient::Item* item = nullptr;
    // The loop runs to the end, so the last matching item is the one checked. A missing item list
    // skips the loop, and the assertion below then reports the missing item.
    for (unsigned i = 0; person->getItemList() != nullptr && i < person->getItemList()->count(); ++i) {
        auto* held = dynamic_cast<sClient::Item*>(person->getItemList()->objectAtIndex(i));
        if (held != nullptr && held->typeID == "40019") item = held;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, "13");
}

// The fade runs on a timer and ends in four changes at once: the comics appear on the root layer,
// the hub is hidden, panel 0 is built and the touch blocker goes.
TEST_F(HubPopupsGLTest, TutorialStepFiveFadesToTheOpening) {
    // The root layer shows the opening comics; it is the hub's parent here.
    RootScreens::clearAll();
    ScreenSource comics;
    comics.create = []() -> CCNode* {
        auto* node = new hubtest::TestPanel(99);
        node->autorelease();
        hubtest::events().push_back("comics made");
        return node;
    };
    RootScreens::registerSource(RootScreens::OpeningComics, comics);
    // The root node is shared state. It is remembered here because the step finds its root through
    // GameInfo and the case swaps in one of its own.
    CCNode* previousRoot = GameInfo::getInstance()->getRootNode();
    UIMain* root = nullptr;
    {
        enginetest::LogCapture quiet;
        root = UIMain::create();
    }
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // The children that the root made for itself are dropped, so that the hub and the comics are
    // what remains to be looked at.
    root->removeAllChildrenWithCleanup(true);
    GameInfo::getInstance()->setRootNode(root);
    // The parent's reference may be the last one, so the hub is retained across the move. Passing
    // false keeps its actions and timers from being cleaned up.
    hub->retain();
    hub->removeFromParentAndCleanup(false);
    root->addChild(hub, 0, 12);
    hub->release();
    // Starting on panel 13 makes the later check for panel 0 prove that the end of the fade
    // rebuilt it.
    hub->buildPanel(13);
    hubtest::clearEvents();

    enginetest::LogCapture log;
    post("UINewPlaerGuide", CCString::create("5"));
    UILoadingTouchLayer* blocker = UILoadingOfLocal::getInstance()->getLayer();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->isVisible());
    // After these 25 ticks of 0.05 seconds the fade layer must still be there and the hub still
    // visible; the two steps below take it over the end.
    for (int tick = 1; tick <= 25; ++tick) harness.step(0.05);
    auto* fade = dynamic_cast<CCLayerColor*>(hub->getChildByTag(HelpPage::kFadeTag));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getZOrder(), HelpPage::kFadeZ);
    EXPECT_TRUE(hub->isVisible());
    harness.step(0.05);
    harness.step(0.05);
    std::vector<std::string> opacities;
    for (const std::string& line : log.lines()) {
        // The opacity is read from the log, where the text after the marker is the number itself.
        const size_t at = line.find("透明度==");
        if (at != std::string::npos) opacities.push_back(line.substr(at + std::string("透明度==").size()));
    }
    // The opacity grows by 10 a tick: the first entry is 10, entry 24 is 250 and entry 25 is 260,
    // past the full 255, where the fade stops. A 27th entry would mean that the timer ran on.
    ASSERT_EQ(opacities.size(), 26u);
    EXPECT_EQ(opacities.front(), "10");
    EXPECT_EQ(opacities[24], "250");
    EXPECT_EQ(opacities.back(), "260");
    EXPECT_EQ(hub->getChildByTag(HelpPage::kFadeTag), nullptr);
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(shownType(), 0);
    EXPECT_FALSE(blocker->isVisible());
    // The comics hang on the root and not on the hub, which is hidden by now and would hide them
    // too.
    CCNode* shown = root->getChildByTag(13);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getZOrder(), 10);
    EXPECT_EQ(hubtest::countEvent("comics made"), 1);

    // The hub goes back to the scene before the root is removed; left there, it would be cleaned
    // up along with it.
    hub->retain();
    hub->removeFromParentAndCleanup(false);
    scene->addChild(hub, 0, 12);
    hub->release();
    root->removeFromParentAndCleanup(true);
    GameInfo::getInstance()->setRootNode(previousRoot);
    RootScreens::clearAll();
}

TEST_F(HubPopupsGLTest, TutorialEndSendsTheTwoCommandsAndRefreshesTheQuests) {
    netloop::FakeGameServer server;
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
    GameInfo* info = GameInfo::getInstance();
    info->setDefaultServerAddress("127.0.0.1");
    // The fake server's own port is used, so the client connects to this case's server on the
    // loopback address.
    info->setDefaultServerPort(server.port());
    GameManager::getInstance()->connect("acc", "tok");
    std::unique_ptr<netloop::Peer> peer = server.accept(10000);
    ASSERT_TRUE(peer);
    // The connect runs on its own thread: wait until the client side is connected.
    Socket* socket = GameManager::getInstance()->getSocket();
    ASSERT_NE(socket, nullptr);
    // Polls for up to ten seconds (1000 times 10 ms) and stops early on any state other than 0, so
    // a failed connection is reported by the assertion below without the full wait.
    for (int i = 0; i < 1000 && socket->connectState() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(socket->connectState(), 1);
    info->setLoginSent(true);
    info->setGuideMode(true);
    // Each of these is set to the opposite of what the step should leave behind, so that the
    // checks after it show a real change.
    TaskManager::getInstance()->setNeedRefresh(false);
    NewPlayerGuideManager::getInstance()->setTouchEnable(true);
    director()->setDepthTest(true);

    post("UINewPlaerGuide", CCString::create("13"));
    std::string first;
    std::string second;
    // The frames are read in the order in which they were sent, so swapping the two commands would
    // fail here.
    ASSERT_TRUE(peer->readClientFrame(&first, 10000));
    ASSERT_TRUE(peer->readClientFrame(&second, 10000)) << first;
    EXPECT_EQ(first, "0 FinishUserGuide 11");
    EXPECT_EQ(second, "-1 AttackLevel 50001");
    EXPECT_FALSE(info->isGuideMode());
    EXPECT_TRUE(TaskManager::getInstance()->isNeedRefresh());
    EXPECT_NE(engine::gl::api().glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    ASSERT_NE(UILoadingOfLocal::getInstance()->getLayer(), nullptr);
    EXPECT_TRUE(UILoadingOfLocal::getInstance()->getLayer()->isVisible());
    // The overlay is gone from both the manager and the running scene, unlike after step 1, which
    // keeps it hidden.
    EXPECT_EQ(NewPlayerGuideManager::getInstance()->getGuidePanel(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getChildByTag(NewPlayerGuidePanel::kTag), nullptr);
    info->setLoginSent(false);
    // The client side is closed while the fake server and its peer still exist; they go at the end
    // of the case.
    GameManager::getInstance()->closeSocket();
}

}  // namespace
