// The player model's properties and life cycle.  The expected start values are typed here from
// the model's documentation, not generated from its property list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/model/ZhumoData.h"
#include "engine/base/CCArray.h"
#include "engine/platform/GLRecorder.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/model/RecordBuild.h"
#include "tests/support/model/ScopedGameClock.h"
#include "tests/support/model/SettledPools.h"

namespace {

// Checks what a newly built player model holds, how its setters behave and that its destruction
// releases everything. The fixture gives each case a bundle of files and an empty language
// manager, because the model reads one text while it is constructed. Other shared state is the
// game clock, which stamps recruit countdowns, and the count of live objects, which has to be
// settled before it is compared. The last case fills a chat record from a network message and lets
// the model decide whether the player wrote it.
class PersonTest : public enginetest::BundleFixture {
protected:
    // No language texts until a case loads them, whatever ran before in the process.
    void SetUp() override {
        enginetest::BundleFixture::SetUp();
        LangMgr::getInstance()->resetForTesting();
    }
    // The configuration names the language file, so both files must be in place before the load.
    // It has to run before a Person is constructed, since the text is picked up at that moment.
    void loadSectJobText() {
        put("game.cfg", "LangFile=zh.xml\n");
        put("lang/zh.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><texts><t key=\"27\"><s>弟子</s></t></texts>");
        LangMgr::getInstance()->loadLangFile();
    }
};

TEST_F(PersonTest, FreshPersonHoldsTheStartValues) {
    // Records from before the construction until after the release, so the zero count at the end
    // covers the model's whole life: it must not make a graphics call.
    engine::gl::ScopedRecorder recorder;
    auto* p = new Person();
    // Most numbers start at 0. The exceptions are the two interfere counts at 99, the sect title
    // id at 1 and the current task id at -1, so that 0 is not mistaken for a task.
    const struct {
        const char* name;
        int64_t value;
        int64_t expected;
    } numbers[] = {
        {"nextrecruitlowtime", p->getnextrecruitlowtime(), 0},
        {"nextrecruitmiddletime", p->getnextrecruitmiddletime(), 0},
        {"nextrecruithightime", p->getnextrecruithightime(), 0},
        {"freeLowRecruitsLeft", p->getFreeLowRecruitsLeft(), 0},
        {"lowRecruitTimeSetAt", p->getLowRecruitTimeSetAt(), 0},
        {"middleRecruitTimeSetAt", p->getMiddleRecruitTimeSetAt(), 0},
        {"highRecruitTimeSetAt", p->getHighRecruitTimeSetAt(), 0},
        {"currenttime", p->getcurrenttime(), 0},
        {"todayrefreshhorsegeniuscount", p->gettodayrefreshhorsegeniuscount(), 0},
        {"todaydollarrefreshhorsetime", p->gettodaydollarrefreshhorsetime(), 0},
        {"lingshicount", p->getlingshicount(), 0},
        {"ganwu", p->getganwu(), 0},
        {"zhihui", p->getzhihui(), 0},
        {"horseinterferecount", p->gethorseinterferecount(), 99},
        {"lowrecruititemcount", p->getlowrecruititemcount(), 0},
        {"midrecruititemcount", p->getmidrecruititemcount(), 0},
        {"highrecruititemcount", p->gethighrecruititemcount(), 0},
        {"horsegeniusinterferecount", p->gethorsegeniusinterferecount(), 99},
        {"gemcount", p->getgemcount(), 0},
        {"templedefence", p->gettempledefence(), 0},
        {"mapoftemple", p->getmapoftemple(), 0},
        {"secttype", p->getsecttype(), 0},
        {"sectcredit", p->getsectcredit(), 0},
        {"sectfeats", p->getsectfeats(), 0},
        {"secttaofaling", p->getsecttaofaling(), 0},
        {"changetemplemapremainingseconds", p->getchangetemplemapremainingseconds(), 0},
        {"secttitleid", p->getsecttitleid(), 1},
        {"secttitlelv", p->getsecttitlelv(), 0},
        {"secttotalcredit", p->getsecttotalcredit(), 0},
        {"sectcreditrank", p->getsectcreditrank(), 0},
        {"maxtempledefence", p->getmaxtempledefence(), 0},
        {"nextawardneedcredit", p->getnextawardneedcredit(), 0},
        {"sectjobid", p->getsectjobid(), 0},
        {"todaybuytaofalingtimes", p->gettodaybuytaofalingtimes(), 0},
        {"activitytopupdollar", p->getactivitytopupdollar(), 0},
        {"consumeddollar", p->getconsumeddollar(), 0},
        {"nextrefreshdate", p->nextrefreshdate, 0},
        {"collectionRemainingSeconds", p->collectionRemainingSeconds, 0},
        {"topUpAwardRemainingSeconds", p->topUpAwardRemainingSeconds, 0},
        {"consumptionAwardRemainingSeconds", p->consumptionAwardRemainingSeconds, 0},
        {"onceTopUpRemainingSeconds", p->onceTopUpRemainingSeconds, 0},
        {"gemSaleRemainingSeconds", p->gemSaleRemainingSeconds, 0},
        {"treasureRemainingSeconds", p->treasureRemainingSeconds, 0},
        {"topConsumptionRemainingSeconds", p->topConsumptionRemainingSeconds, 0},
        {"currentTaskId", p->currentTaskId, -1},
    };
    for (const auto& row : numbers) EXPECT_EQ(row.value, row.expected) << row.name;

    const struct {
        const char* name;
        bool value;
    } flags[] = {
        {"donefirstrecruitmiddle", p->getdonefirstrecruitmiddle()},
        {"donefirstrecruithigh", p->getdonefirstrecruithigh()},
        {"noon", p->getnoon()},
        {"night", p->getnight()},
        {"fansLoaded", p->getFansLoaded()},
        {"friendsLoaded", p->getFriendsLoaded()},
        {"cantakearenatopaward", p->getcantakearenatopaward()},
        {"hastakendailytopupaward", p->gethastakendailytopupaward()},
        {"hastoppeduptoday", p->gethastoppeduptoday()},
        {"hastakesecttitledailyaward", p->gethastakesecttitledailyaward()},
        {"hastakenallawards", p->gethastakenallawards()},
        {"cantakenextaward", p->getcantakenextaward()},
        {"hastoppedup", p->hastoppedup},
        {"hastakenfirsttopupaward", p->hastakenfirsttopupaward},
        {"secondtoppedup", p->secondtoppedup},
        {"hastakensecondtopupaward", p->hastakensecondtopupaward},
        {"todaytaken", p->todaytaken},
        {"monthvipactivated", p->monthvipactivated},
        {"invitationcodeentered", p->invitationcodeentered},
        {"currentTaskStatus", p->currentTaskStatus},
    };
    for (const auto& row : flags) EXPECT_FALSE(row.value) << row.name;
    for (bool flag : p->levelawardretrieved) EXPECT_FALSE(flag);
    for (bool flag : p->activityopening) EXPECT_FALSE(flag);
    for (bool flag : p->maincharacterskillenabled) EXPECT_FALSE(flag);
    // The sizes matter beyond the start values, because the indexed setters refuse whatever lies
    // outside them.
    EXPECT_EQ(p->levelawardretrieved.size(), 8u);
    EXPECT_EQ(p->activityopening.size(), 20u);
    EXPECT_EQ(p->maincharacterskillenabled.size(), 4u);

    // Numeric properties kept as text start in two ways: some as "0" or "1", others as an empty
    // text until they are filled. Code that compares them as text must expect both.
    const struct {
        const char* name;
        std::string value;
        const char* expected;
    } texts[] = {
        {"secttitle", p->getsecttitle(), "0"}, {"level", p->level, "1"},
        {"vip", p->vip, "0"},                  {"merit", p->merit, "0"},
        {"vipexp", p->vipexp, "0"},            {"battlepower", p->battlepower, "0"},
        {"battlePowerBefore", p->battlePowerBefore, "0"}, {"battlePowerAfter", p->battlePowerAfter, "0"},
        {"towerlevel", p->towerlevel, "0"},    {"jinshenlevel", p->jinshenlevel, "0"},
        {"templelevel", p->templelevel, "1"},  {"id", p->id, ""},
        {"name", p->name, ""},                 {"exp", p->exp, ""},
        {"dollar", p->dollar, ""},             {"coin", p->coin, ""},
        {"stamina", p->stamina, ""},           {"qi", p->qi, ""},
        {"qishi", p->qishi, ""},               {"nextlevelexp", p->nextlevelexp, ""},
        {"buystaminatime", p->buystaminatime, ""}, {"buyqitime", p->buyqitime, ""},
        {"believernumber", p->believernumber, ""}, {"godstamina", p->godstamina, ""},
        {"buygodstaminatime", p->buygodstaminatime, ""}, {"toppedup", p->toppedup, ""},
        {"consumptionAwardDollar", p->consumptionAwardDollar, ""},
    };
    for (const auto& row : texts) EXPECT_EQ(row.value, row.expected) << row.name;

    for (engine::CCArray* list :
         {p->sectShopItemList, p->sectRankTempleList, p->sectCreditAwardList, p->announcementList, p->topUpAwardList,
          p->consumptionAwardList, p->onceTopUpAwardList, p->gemItemList, p->treasureAwardList, p->topConsumptionList,
          p->topConsumptionAwardList, p->shilianchouNpcList, p->shilianchouAwardList, p->npcList, p->equipList,
          p->magicList, p->itemList, p->horseList, p->spiritList, p->mailList, p->friendList, p->speakList,
          p->boughtVipGiftList, p->lineupList, p->benchList, p->lineupCopy, p->benchCopy, p->followList, p->fanList,
          p->enemyList, p->unEquipWugongList, p->materialMagicList, p->horseChoiceList}) {
        // The lists exist from construction, so callers may add to them or count them without a
        // null test. The assertion stops the case before count() would be called on a null list.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    // The exception among the lists: it starts as null, and the lookup must answer null rather
    // than read through it.
    EXPECT_EQ(p->collectionStatusList, nullptr);
    EXPECT_EQ(p->findCollectionStatus("1"), nullptr);
    ASSERT_NE(p->yuekaData, nullptr);
    EXPECT_EQ(p->yuekaData->vipdollarneeded, "0");
    ASSERT_NE(p->zhumoData, nullptr);
    EXPECT_EQ(p->getZhumoData(), p->zhumoData);
    // Repeated calls return the same object, the one created with the model, so a caller's changes
    // to it are seen by later callers.
    EXPECT_EQ(p->getZhumoData(), p->getZhumoData());
    p->release();
    EXPECT_EQ(recorder.count(), 0u);
}

// The sect job is taken from language text 27 in the constructor. A model built before the texts
// are loaded has an empty job, and one built afterwards has the text until the setter replaces it.
TEST_F(PersonTest, SectJobStartsAsText27OrEmpty) {
    auto* without = new Person();
    EXPECT_EQ(without->getsectjob(), "");
    without->release();
    loadSectJobText();
    auto* with = new Person();
    EXPECT_EQ(with->getsectjob(), "弟子");
    with->setsectjob("x");
    EXPECT_EQ(with->getsectjob(), "x");
    with->release();
}

// Each countdown setter also stores the time at which it was called. The countdown itself does not
// run down; the time left is worked out from the stamp when it is needed.
TEST_F(PersonTest, RecruitCountdownsAreStampedFromTheGameClock) {
    modeltest::ScopedGameClock clock(1700000000);
    auto* p = new Person();
    p->setnextrecruitlowtime(600);
    p->setnextrecruitmiddletime(7200);
    // Moves the clock between the setters, so the high stamp must differ from the other two by
    // exactly 40 and a shared stamp would be noticed.
    clock.advance(40);
    p->setnextrecruithightime(86400);
    EXPECT_EQ(p->getLowRecruitTimeSetAt(), 1700000000);
    EXPECT_EQ(p->getMiddleRecruitTimeSetAt(), 1700000000);
    EXPECT_EQ(p->getHighRecruitTimeSetAt(), 1700000040);
    clock.set(1700000100);
    // 600 seconds were set at 1700000000 and the clock now stands 100 later, which leaves 500.
    EXPECT_EQ(p->getnextrecruitlowtime() - (gameclock::now() - p->getLowRecruitTimeSetAt()), 500);
    // Other setters stamp nothing.
    p->setFreeLowRecruitsLeft(5 - 7);
    EXPECT_EQ(p->getFreeLowRecruitsLeft(), -2) << "no floor";
    // The clock is at 1700000100 by now, so a setter that stamped by mistake would have changed
    // this value.
    EXPECT_EQ(p->getLowRecruitTimeSetAt(), 1700000000);
    p->release();
}

// The three setters share one signature, which lets a table of member pointers run the same checks
// on each array. An index outside the array must be ignored and logged, because writing there
// would damage the neighbouring memory.
TEST_F(PersonTest, FlagIndexesOutsideTheArraysAreRefused) {
    auto* p = new Person();
    const struct {
        const char* name;
        void (Person::*set)(int, bool);
        int size;
    } rows[] = {{"levelawardretrieved", &Person::setLevelawardretrieved, 8},
                {"activityopening", &Person::setActivityopening, 20},
                {"maincharacterskillenabled", &Person::setMaincharacterskillenabled, 4}};
    for (const auto& row : rows) {
        (p->*row.set)(row.size - 1, true);
        (p->*row.set)(0, true);
        // Starts after the two valid writes, so the lines counted come from the refused ones: one
        // past the end, a negative index and a very large one. At least one line is required, not
        // one for each call.
        enginetest::LogCapture log;
        (p->*row.set)(row.size, true);
        (p->*row.set)(-1, true);
        (p->*row.set)(1 << 30, true);
        EXPECT_GE(enginetest::messageLines(log).size(), 1u) << row.name;
    }
    EXPECT_TRUE(p->levelawardretrieved[7]);
    EXPECT_TRUE(p->levelawardretrieved[0]);
    // Exactly two flags are set, the first and the last, so no refused index was clamped or
    // wrapped onto another element.
    EXPECT_EQ(std::count(p->levelawardretrieved.begin(), p->levelawardretrieved.end(), true), 2);
    EXPECT_TRUE(p->activityopening[19]);
    EXPECT_EQ(std::count(p->activityopening.begin(), p->activityopening.end(), true), 2);
    EXPECT_TRUE(p->maincharacterskillenabled[3]);
    EXPECT_EQ(std::count(p->maincharacterskillenabled.begin(), p->maincharacterskillenabled.end(), true), 2);
    // Shows that the last index can be cleared as well as set.
    p->setActivityopening(19, false);
    EXPECT_FALSE(p->activityopening[19]);
    p->release();
}

// Clearing the login flags makes the fan and friend lists count as not loaded, while other
// properties such as the gem count keep their values.
TEST_F(PersonTest, LoginFlagsAreCleared) {
    auto* p = new Person();
    p->setFansLoaded(true);
    p->setFriendsLoaded(true);
    p->setgemcount(4);
    p->clearLoginFlags();
    EXPECT_FALSE(p->getFansLoaded());
    EXPECT_FALSE(p->getFriendsLoaded());
    EXPECT_EQ(p->getgemcount(), 4);
    p->setInvitationCodeEntered(true);
    p->setCurrentTaskId(12);
    p->setCurrentTaskStatus(true);
    EXPECT_TRUE(p->invitationcodeentered);
    EXPECT_EQ(p->currentTaskId, 12);
    EXPECT_TRUE(p->currentTaskStatus);
    p->release();
}

TEST_F(PersonTest, DestructionFreesEverythingItHolds) {
    enginetest::ensurePool();
    (new NPC())->release();    // the director's shared objects, made by the first node
    GameInfo::getInstance();   // lives for the run
    // Leftovers waiting in the pools would be freed during the case and lower the count, so they
    // go before the starting value is taken.
    modeltest::settlePools();
    const int64_t before = engine::CCObject::liveObjectCount();
    auto* p = new Person();
    NPC* n = modeltest::npc("1", "10001", "1");
    p->addNpc(n);
    n->release();
    // Puts the companion into the line-up lists as well, so destruction has to release references
    // from several lists, not just from the main one.
    p->updateLineup();
    Equipe* e = modeltest::equip("2", "30012", "0");
    p->addEquip(e);
    e->release();
    // The message and the award are handed over with their maker's reference and get no release
    // here, unlike the companion and the equipment above. A release would free them while the
    // model still holds them.
    p->addSpeak(new Speaks());
    p->addShilianchouAward(new AwardData());
    p->addBoughtVipGift(3);
    p->getFriendsByKind(0);
    p->release();
    // Objects left to the pool still count as alive until it is drained, so this comes before the
    // comparison.
    enginetest::drainPool();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

TEST_F(PersonTest, ChatMessageFromThePlayerIsSelf) {
    auto* p = new Person();
    // This id is 2^53 + 1, which a double cannot hold: it would round to 9007199254740992, the id
    // used for the other speaker below. The two are told apart only if ids are compared as exact
    // integers or text.
    p->id = "9007199254740993";
    Q7::Protocol::Speak message;
    message.set_speakerid(int64_t{9007199254740993});
    message.set_speakername("Me");
    // The percent sign checks that chat content is copied as it is and not used as a format
    // string.
    message.set_content("hi %s");
    message.set_time(int64_t{1} << 40);
    message.set_channel(Q7::Protocol::SPEAK_CHANNEL_3);
    message.set_viplevel(2);
    message.set_vipexp(int64_t{1} << 33);
    enginetest::LogCapture log;
    auto* self = new Speaks();
    RecordFill::speak(modeltest::received(message), self, p);
    EXPECT_TRUE(self->isSelf);
    // Large numbers reach the record as decimal text: 1 << 40 becomes 1099511627776 and 1 << 33
    // becomes 8589934592, both beyond 32 bits.
    EXPECT_EQ(self->speakername, "Me");
    EXPECT_EQ(self->content, "hi %s");
    EXPECT_EQ(self->time, "1099511627776");
    EXPECT_EQ(self->speakerid, "9007199254740993");
    EXPECT_EQ(self->channel, 3);
    EXPECT_EQ(self->viplevel, "2");
    EXPECT_EQ(self->vipexp, "8589934592");
    // The message carries no speaker type, which reads as 0, and the record then gets 10934. A
    // type that is set, such as 10077 below, is kept.
    EXPECT_EQ(self->speakertypeid, "10934");
    EXPECT_TRUE(log.contains("sps->typeID==10934,speakertypeid()=0"));

    message.set_speakerid(9007199254740992);  // differs in the last digit only
    message.set_speakertypeid(10077);
    auto* other = new Speaks();
    RecordFill::speak(modeltest::received(message), other, p);
    EXPECT_FALSE(other->isSelf);
    EXPECT_EQ(other->speakertypeid, "10077");
    // Restores the player's own id, so the one reason left for answering false is that no player
    // was passed in. A null player must be accepted.
    message.set_speakerid(int64_t{9007199254740993});
    auto* nobody = new Speaks();
    RecordFill::speak(modeltest::received(message), nobody, nullptr);
    EXPECT_FALSE(nobody->isSelf);
    self->release();
    other->release();
    nobody->release();
    p->release();
}

}  // namespace
