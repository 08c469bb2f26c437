// Line-up moves, mount equipping, updates and releases, and consumed companions, each row
// dispatched through the real dispatcher onto the seeded player of the sample tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Post = gametest::PostRecorder::Post;

// Checks who holds what after line-up, mount and consumption messages: companions, equipment,
// weapons and mounts are linked by owner ids, so one message may have to change several lists
// together. The helpers here add a second companion and read a position back; positionOf needs an
// id that is held, since it uses the lookup result directly. The tests that watch the red dot
// clear it after their setup and before the dispatch, so that a set flag can only come from the
// handler.
class PossessionUpdates : public charhandlers::CharacterHandlerFixture {
protected:
    // Companion "2" (template 10003, line-up 2) beside the seeded companion "1".
    void addSecondCompanion() {
        // The position must be in place before updateLineup(), which builds the line-up from it.
        // release() gives up the test's own reference once the player's list holds the companion.
        NPC* npc = modeltest::npc("2", "10003", "2");
        person()->addNpc(npc);
        npc->release();
        person()->updateLineup();
    }
    std::string positionOf(const char* id) { return person()->findNpcById(id)->position; }
};

// A negative affected id leaves both affected fields unset and ignores the last argument. 0 is
// really sent, so the two cases can be tested separately.
Q7::Protocol::ChangeNpcPosition moveTo(int64_t id, int position, int64_t affected, int affectedPosition) {
    Q7::Protocol::ChangeNpcPosition message;
    message.set_id(id);
    message.set_position(position);
    if (affected >= 0) {
        message.set_affectednpcid(affected);
        message.set_affectednpcposition(affectedPosition);
    }
    return message;
}

// The affected companion's two pieces, its weapon outside slot 1 and its mount pass to the
// moved one; its innate weapon stays.  Without an affected companion, or with one not held,
// nothing passes; a moved companion not held moves nothing.
TEST_F(PossessionUpdates, ChangeNpcPosition) {
    struct Row {
        const char* label;
        Q7::Protocol::ChangeNpcPosition message;
        const char* position1;
        const char* position2;
        std::vector<std::string> equips;
        std::vector<std::string> magics;
        std::vector<std::string> horses;
        bool redDot;
        const char* log;
    };
    // In the first row companion 2 takes place 1 and companion 1 goes to 0, so 31, 32, weapon 21
    // and mount 61 change from owner 1 to 2, while 22 stays. In the last row the moved companion
    // is missing, and even the held companion 1 keeps its position although the message gives it
    // 0.
    const std::vector<Row> rows = {
        {"affected wears two pieces, a weapon and a mount", moveTo(2, 1, 1, 0), "0", "1",
         {"31:2", "32:2"}, {"21:2", "22:1"}, {"61:2"}, true, ""},
        {"affected id 0 transfers nothing", moveTo(2, 3, 0, 5), "1", "3", {"31:1", "32:1"}, {"21:1", "22:1"},
         {"61:1"}, true, ""},
        {"no affected id", moveTo(2, 3, -1, 0), "1", "3", {"31:1", "32:1"}, {"21:1", "22:1"}, {"61:1"}, true, ""},
        {"affected not held", moveTo(2, 3, 9, 4), "1", "3", {"31:1", "32:1"}, {"21:1", "22:1"}, {"61:1"}, true,
         "affected companion 9 not held"},
        {"moved not held", moveTo(9, 3, 1, 0), "1", "2", {"31:1", "32:1"}, {"21:1", "22:1"}, {"61:1"}, false,
         "companion 9 not held, nothing moved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        addSecondCompanion();
        // A second piece on companion 1 shows that the transfer goes on past the first match.
        Equipe* second = modeltest::equip("32", "30006", "1");
        person()->addEquip(second);
        second->release();
        GameInfo::getInstance()->setRedDotDirty(false);
        enginetest::LogCapture log;
        gametest::dispatch("ChangeNpcPosition", row.message);
        EXPECT_EQ(positionOf("1"), row.position1);
        EXPECT_EQ(positionOf("2"), row.position2);
        // Each entry reads as id, colon, owner, so "31:2" is piece 31 worn by companion 2.
        EXPECT_EQ(charhandlers::owners<Equipe>(person()->getEquipList()), row.equips);
        EXPECT_EQ(charhandlers::owners<MagicWeapon>(person()->getMagicList()), row.magics);
        EXPECT_EQ(charhandlers::owners<HorseOne>(person()->horseList), row.horses);
        EXPECT_EQ(GameInfo::getInstance()->isRedDotDirty(), row.redDot);
        // The panel is told in all rows, even when nothing moved; only the red dot tells the two
        // outcomes apart.
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"uiBackPanel"}));
        if (*row.log != '\0') {
            EXPECT_EQ(log.count(row.log), 1u);
        }
    }
}

// The line-up is rebuilt from the new positions: a companion moved to 0 leaves it.
TEST_F(PossessionUpdates, AMoveRebuildsTheLineup) {
    addSecondCompanion();
    ASSERT_EQ(person()->getLineup(false, 0)->count(), 2u);
    gametest::dispatch("ChangeNpcPosition", moveTo(2, 0, -1, 0));
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"1"}));
}

// Places follow the order of the ids in the message, counted from 1: 7, 3, 9 and 1 get 1 to 4,
// which lifts three benched companions into the line-up and moves the seeded one back. The unheld
// 44 is only logged. Unlike a single move, this leaves the red dot alone.
TEST_F(PossessionUpdates, RearrangeNpc) {
    for (const char* id : {"7", "3", "9"}) {
        NPC* npc = modeltest::npc(id, "10002", "0");
        person()->addNpc(npc);
        npc->release();
    }
    GameInfo::getInstance()->setRedDotDirty(false);
    Q7::Protocol::RearrangeNpc message;
    for (int64_t id : {7, 3, 9, 1, 44}) message.add_npcidlist(id);
    enginetest::LogCapture log;
    gametest::dispatch("RearrangeNpc", message);
    EXPECT_EQ(positionOf("7"), "1");
    EXPECT_EQ(positionOf("3"), "2");
    EXPECT_EQ(positionOf("9"), "3");
    EXPECT_EQ(positionOf("1"), "4");
    EXPECT_EQ(person()->getLineup(false, 0)->count(), 4u);
    EXPECT_FALSE(GameInfo::getInstance()->isRedDotDirty());
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"uiBackPanel"}));
    EXPECT_EQ(log.count("companion 44 not held"), 1u);
}

// Taking the old mount off and putting the new one on are separate steps, and a failure in one
// does not undo or prevent the other.
TEST_F(PossessionUpdates, DataEquipHorse) {
    struct Row {
        const char* label;
        int64_t unequipped;  // -1: absent
        int64_t rider;
        int64_t horse;
        std::vector<std::string> horses;
        const char* log;
    };
    // Only the mount named as unequipped loses its rider. When that field is absent and rider 1
    // gets 62, mount 61 keeps rider 1 too, so both read owner 1. When 98 is not held, 61 has
    // already been taken off and nobody rides either mount.
    const std::vector<Row> rows = {
        {"new rider, previous mount off", 61, 2, 62, {"61:0", "62:2"}, "装备npc的id==2"},
        {"unequipped 0 only sets the rider", 0, 2, 62, {"61:1", "62:2"}, "装备npc的id==2"},
        {"unequipped absent", -1, 1, 62, {"61:1", "62:1"}, "装备npc的id==1"},
        {"unequipped not held", 99, 2, 62, {"61:1", "62:2"}, "unequipped mount 99 not held"},
        {"mount not held is not equipped", 61, 2, 98, {"61:0", "62:0"}, "mount 98 not held, not equipped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        HorseOne* second = modeltest::horse("62", "60015", "0");
        person()->addHorse(second);
        second->release();
        GameInfo::getInstance()->setRedDotDirty(false);
        Q7::Protocol::EquipHorse message;
        message.set_label(1);
        if (row.unequipped >= 0) message.set_unequipedequip(row.unequipped);
        message.set_equiptorid(row.rider);
        message.set_equipid(row.horse);
        enginetest::LogCapture log;
        gametest::dispatch("DataEquipHorse", message);
        EXPECT_EQ(charhandlers::owners<HorseOne>(person()->horseList), row.horses);
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"uiBackPanel"}));
        // Set in every row, including the one where the new mount is missing.
        EXPECT_TRUE(GameInfo::getInstance()->isRedDotDirty());
        EXPECT_EQ(log.count(row.log), 1u);
    }
}

// The first dispatch overwrites level, rider and talents of a held mount; the second names one
// that is not held and must neither add it nor touch another.
TEST_F(PossessionUpdates, DataUpdateHorseProperty) {
    Q7::Protocol::UpdateHorseProperty message;
    *message.mutable_horse() = gametest::horse(61, 60001, 2);
    message.mutable_horse()->set_level(9);
    message.mutable_horse()->add_geniusids(300);
    gametest::dispatch("DataUpdateHorseProperty", message);
    HorseOne* horse = person()->findHorseById("61");
    EXPECT_EQ(horse->level, "9");
    EXPECT_EQ(horse->equiptorid, "2");
    EXPECT_EQ(horse->geniusids[0], "300");

    // A snapshot of the model as text, taken after the first update, so that equality shows the
    // second message changed nothing in it.
    const std::string before = charhandlers::modelState();
    *message.mutable_horse() = gametest::horse(99, 60001, 2);
    enginetest::LogCapture log;
    gametest::dispatch("DataUpdateHorseProperty", message);
    EXPECT_EQ(charhandlers::modelState(), before);
    EXPECT_EQ(log.count("mount 99 not held, not updated"), 1u);
    EXPECT_TRUE(posts.posts().empty());
}

TEST_F(PossessionUpdates, DataSellHorse) {
    struct Row {
        const char* label;
        std::vector<int64_t> ids;
        std::vector<std::string> left;
        // The first id of the message, whether or not that mount was held: 99 is passed on as it
        // came. With no id at all it is "0".
        const char* payload;
    };
    const std::vector<Row> rows = {
        {"two ids", {61, 62}, {"63"}, "61"},
        {"an id not held", {99, 62}, {"61", "63"}, "99"},
        {"no id at all", {}, {"61", "62", "63"}, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        seed();
        for (const char* id : {"62", "63"}) {
            // Mounts 62 and 63 join the seeded 61, so a row can sell some and still leave one
            // whose survival is checked.
            HorseOne* horse = modeltest::horse(id, "60015", "0");
            person()->addHorse(horse);
            horse->release();
        }
        Q7::Protocol::SellHorse message;
        for (int64_t id : row.ids) message.add_id(id);
        message.set_soldmerit(10);
        message.set_newmerit(20);
        *message.add_awardlist() = modeltest::award(7, 40013, 2);
        gametest::dispatch("DataSellHorse", message);
        EXPECT_EQ(charhandlers::ids<HorseOne>(person()->horseList), row.left);
        // The award reminder comes first, then the list refresh, and both are sent even when no
        // mount was sold.
        EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UIGetAwardRemind", "CCArray", "1"},
                                                    {"UIUpdateHorseList", "CCString", row.payload}}));
        EXPECT_EQ(person()->merit, "0");  // the merit figures are not read
    }
}

// Consumed companions leave the list, which is sorted again; the line-up is not rebuilt.
TEST_F(PossessionUpdates, DataNpcEaten) {
    addSecondCompanion();
    // Position 0 keeps this companion out of the line-up, so it appears in the sorted list only.
    NPC* bench = modeltest::npc("3", "10004", "0");
    person()->addNpc(bench);
    bench->release();
    Q7::Protocol::NpcEaten message;
    message.add_npcids(1);
    // An id that is not held is passed over and does not stop the removal of companion 1.
    message.add_npcids(99);
    gametest::dispatch("DataNpcEaten", message);
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getNpcList()), (std::vector<std::string>{"2", "3"}));
    // Companion 1 has left the list but is still read through the line-up here, so code that runs
    // after this handler must not assume that the two agree.
    EXPECT_EQ(charhandlers::ids<NPC>(person()->getLineup(false, 0)), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(posts.posts().empty());
}

}  // namespace
