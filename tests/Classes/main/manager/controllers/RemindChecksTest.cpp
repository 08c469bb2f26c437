// The red-dot checks of RemindManager on players built with ModelSeed: one table per line-up
// check, the order of getLineupRemind, and the mail count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace {

using controllerprobe::ModelSeed;

// Fixture that turns a check into a table. Each row seeds its own player, and one RemindManager
// method must return the number given in the row.
class RemindChecks : public gametest::HandlerCaseTest {
protected:
    // The label names the row in a failure message, given adds the row's own data to the seed, and
    // expected is the return value, 0 when the check finds nothing.
    struct Row {
        const char* label;
        std::function<void(ModelSeed&)> given;
        int expected;
    };
    // Each row from a fresh player at level 20 with companions "1" and "2" in the line-up.
    void check(const std::vector<Row>& rows, int (RemindManager::*run)() const) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label);
            // The model is reset per row, so that items or companions of the row before cannot
            // change the result.
            resetModel();
            ModelSeed seed;
            // The player is seeded before the row runs, so a row can call player() again to
            // replace level 20, as the slot rows do. Companions come from the row itself.
            seed.player("1001", "甲", "20");
            row.given(seed);
            // This has to follow given, which puts the companions and their places into the seed.
            seed.lineup();
            // The inner parentheses are needed because a call binds tighter than ->*.
            EXPECT_EQ((Singleton<RemindManager>::getInstance()->*run)(), row.expected);
        }
    }
};

// Puts companion "1" in place 1 and companion "2" in place 2, and returns the same seed so that a
// row can go on chaining.
ModelSeed& twoPlaced(ModelSeed& seed) {
    return seed.companion("1", "10001", "1").companion("2", "10002", "2");
}

TEST_F(RemindChecks, Equipment) {
    check({
              {"types 1 and 3 worn, a free type 2", [](ModelSeed& s) {
                   // Companion 1 lacks type 2 and piece 42 is a free one, so the answer is 1.
                   // Piece 40 is free too, but its type is already worn.
                   s.companion("1", "10001", "1").equip("31", "30006", "1", "1", "1").equip("33", "30006", "1", "1", "3");
                   s.equip("40", "30006", "0", "1", "1").equip("42", "30006", "0", "1", "2");
               }, 1},
              {"types 1 and 3 worn, no free type 2", [](ModelSeed& s) {
                   // The free pieces 40 and 43 are of types 1 and 3, both worn already. The only
                   // type 2 piece, 44, has wearer 2 and so is not free.
                   s.companion("1", "10001", "1").equip("31", "30006", "1", "1", "1").equip("33", "30006", "1", "1", "3");
                   s.equip("40", "30006", "0", "1", "1").equip("43", "30006", "0", "1", "3");
                   s.equip("44", "30006", "2", "1", "2");  // worn by someone else
               }, 0},
              {"three worn pieces: skipped, the next companion gets it", [](ModelSeed& s) {
                   // Companion 1 is full with three pieces. Companion 2 wears nothing, so the free
                   // piece 40 gives 2.
                   twoPlaced(s).equip("31", "30006", "1", "1", "1").equip("32", "30006", "1", "1", "2");
                   s.equip("33", "30006", "1", "1", "3").equip("40", "30006", "0", "1", "2");
               }, 2},
              {"three worn pieces, two of one kind: skipped though kind 2 is free", [](ModelSeed& s) {
                   // The skip goes by the number of worn pieces, not by their types: 31, 32 and 33
                   // make three, although type 2 is missing and 40 would fill it.
                   s.companion("1", "10001", "1").equip("31", "30006", "1", "1", "1").equip("32", "30006", "1", "1", "1");
                   s.equip("33", "30006", "1", "1", "3").equip("40", "30006", "0", "1", "2");
               }, 0},
              {"an empty line-up", [](ModelSeed& s) { s.companion("3", "10003", "0").equip("40", "30006", "0"); }, 0},
          },
          &RemindManager::checkLineupEquips);
}

TEST_F(RemindChecks, MagicWeapons) {
    check({
              {"a free weapon of a template the companion wears", [](ModelSeed& s) {
                   // Weapon 22 is free but shares template 20010 with the worn weapon 21, so it is
                   // no gain and the result is 0.
                   s.companion("1", "10001", "1").magic("21", "20010", "1").magic("22", "20010", "0");
               }, 0},
              {"free default weapons 20001 and 20002 never count", [](ModelSeed& s) {
                   s.companion("1", "10001", "1").magic("22", "20001", "0").magic("23", "20002", "0");
               }, 0},
              {"a free weapon of another template", [](ModelSeed& s) {
                   s.companion("1", "10001", "1").magic("21", "20010", "1").magic("22", "20011", "0");
               }, 1},
              {"three weapons: skipped", [](ModelSeed& s) {
                   // Companion 1 already holds three weapons, so the free weapon 24 is credited to
                   // companion 2.
                   twoPlaced(s).magic("21", "20010", "1").magic("22", "20011", "1").magic("23", "20012", "1");
                   s.magic("24", "20013", "0");
               }, 2},
          },
          &RemindManager::checkLineupMagics);
    // The per-weapon line is kept: one per free weapon looked at.
    resetModel();
    ModelSeed seed;
    seed.companion("1", "10001", "1").magic("21", "20010", "1").magic("22", "20010", "0").magic("23", "20001", "0");
    seed.lineup();
    // The capture starts after seeding, so only lines from the check are counted. Weapons 22 and
    // 23 are both free, yet one line is expected, as 23 has the default template 20001.
    enginetest::LogCapture log;
    EXPECT_EQ(Singleton<RemindManager>::getInstance()->checkLineupMagics(), 0);
    EXPECT_EQ(log.count("magic weapon name=="), 1u);
}

TEST_F(RemindChecks, HorsesAndSlots) {
    check({
              {"the second companion rides nothing, a free horse", [](ModelSeed& s) {
                   // Horse 61 carries companion 1 and 62 is free, so the first companion without a
                   // horse is 2.
                   twoPlaced(s).horse("61", "60001", "1").horse("62", "60001", "0");
               }, 2},
              {"no free horse", [](ModelSeed& s) { twoPlaced(s).horse("61", "60001", "1").horse("62", "60001", "5"); },
               0},
              {"everyone rides", [](ModelSeed& s) {
                   twoPlaced(s).horse("61", "60001", "1").horse("62", "60001", "2").horse("63", "60001", "0");
               }, 0},
          },
          &RemindManager::checkLineupHorses);
    check({
              {"4 open and 4 placed, two outside", [](ModelSeed& s) {
                   // This second player() call replaces level 20 by 12, at which four places are
                   // open. All four are taken, so companions 5 and 6, outside with places "0" and
                   // "-1", change nothing.
                   s.player("1001", "甲", "12");
                   twoPlaced(s).companion("3", "10003", "3").companion("4", "10004", "4");
                   s.companion("5", "10005", "0").companion("6", "10006", "-1");
               }, 0},
              {"2 open, 1 placed, 1 outside", [](ModelSeed& s) {
                   // Level 1 opens two places. One is taken and companion 3 waits outside, so
                   // there is something to report; the next row drops companion 3 and gets 0.
                   s.player("1001", "甲", "1").companion("1", "10001", "1").companion("3", "10003", "0");
               }, 1},
              {"2 open, 1 placed, nobody outside", [](ModelSeed& s) {
                   s.player("1001", "甲", "1").companion("1", "10001", "1");
               }, 0},
          },
          &RemindManager::checkLineupSlots);
}

// The first check that finds something wins; the later ones are not asked.
TEST_F(RemindChecks, LineupRemindTakesTheFirstFinding) {
    check({
              {"equipment first", [](ModelSeed& s) {
                   twoPlaced(s).equip("40", "30006", "0", "1", "1").magic("22", "20011", "0");
               }, 1},
              {"then weapons", [](ModelSeed& s) {
                   s.companion("1", "10001", "1").equip("31", "30006", "1", "1", "1");
                   s.equip("32", "30006", "1", "1", "2").equip("33", "30006", "1", "1", "3");
                   s.companion("2", "10002", "2").magic("22", "20011", "0").horse("62", "60001", "0");
               }, 1},
              {"then horses", [](ModelSeed& s) {
                   // Nobody has gear or weapons to put on, so the horse check answers with
                   // companion 2. At level 1 both open places are filled, so the slot check alone
                   // would have given 0.
                   twoPlaced(s).horse("61", "60001", "1").horse("62", "60001", "0");
                   s.player("1001", "甲", "1").companion("3", "10003", "0");
               }, 2},
              {"then slots", [](ModelSeed& s) {
                   // With no equipment, weapons or horses seeded, the first three checks return 0
                   // and the answer comes from the open second place.
                   s.player("1001", "甲", "1").companion("1", "10001", "1").companion("3", "10003", "0");
               }, 1},
              {"nothing", [](ModelSeed& s) { s.player("1001", "甲", "1").companion("1", "10001", "1"); }, 0},
          },
          &RemindManager::getLineupRemind);
}

TEST_F(RemindChecks, MailCount) {
    // Builds the given function of a row from pairs of status and attachment. The list is captured
    // by value because the function runs later, inside check(), when the parameter is gone.
    auto mails = [](std::vector<std::pair<const char*, bool>> list) {
        return [list](ModelSeed& s) {
            int id = 900;
            for (const auto& [status, attachment] : list) {
                // The counter is raised first, so the keys are 901, 902 and so on, different for
                // each mail of a row.
                const std::string key = std::to_string(++id);
                s.mail(key, "x");
                // The seeded mail is looked up again to set the two fields the count depends on.
                MailInfo* mail = PersonManager::getInstance()->getPerson()->findMailById(key);
                mail->status = status;
                mail->hasattachment = attachment;
            }
        };
    };
    // Status "0" counts with or without an attachment, "1" only with one. In the second row the
    // two "0" mails count and the plain "1" does not, which makes 2.
    check({
              {"status 1 with an attachment counts, 2 without does not", mails({{"1", true}, {"2", false}}), 1},
              {"unread ones count", mails({{"0", false}, {"0", true}, {"1", false}}), 2},
              {"no mails", mails({}), 0},
          },
          &RemindManager::getMailRemindCount);
    // Without a person both methods must return 0 instead of reaching into the missing model.
    dropPerson();
    EXPECT_EQ(Singleton<RemindManager>::getInstance()->getMailRemindCount(), 0);
    EXPECT_EQ(Singleton<RemindManager>::getInstance()->getLineupRemind(), 0);
}

}  // namespace
