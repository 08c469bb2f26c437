/*
 * Builds the starting state, the inputs and the means of checking for tests of message handlers.
 * SetUp() resets the stage records and seeds one player. A test can then give a handler a body
 * from validBodies(), or a broken one from truncated() or partial(), and compare modelState()
 * before and after or look at what posts recorded. The bodies name ids that seedModel() creates,
 * so a changed id has to be changed on both sides. The state lives in singletons such as
 * PersonManager and TaskManager, not in the fixture, so it has to be put back before each test.
 */
#pragma once
// What the character controller's handler tests share: the fixture on the sample tables with a
// recorder of every screen notification these handlers post, a valid body for every row of the
// observer table, seeding through the model's own API and a compact text of the model state
// the handlers write (so a row can say "nothing changed").
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "tests/Classes/main/manager/controllers/SocialStatusMessages.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/model/RecordBuild.h"

namespace charhandlers {

// Every screen notification the character controller posts.
inline const std::vector<std::string>& postedNames() {
    // Built once, on the first call, and returned by reference for the rest of the program. The
    // fixture's recorder is constructed from this list, so a notification that a handler newly
    // posts has to be added here for the recorder to be told of it.
    static const std::vector<std::string> names = {
        "UILoginResult", "uiCreateHelpPage", "UICreateHeroResult", "UIUpdatePersonData", "uiNewFun",
        "UICharacterShowNPC", "UIUpdateNPC", "uiBackPanel", "UIGetAwardRemind", "UIUpdateHorseList",
        "UISHOWCATCHHORSEAWARD", "UIUpdateActiveHorseGenius", "UIUpdateEquip", "UIUpdateMagic", "uiUpdataBag",
        "UIShowShilianchouNPC", "UICardsUpdate", "UIViewTeam", "UIUpdateBattlePower", "UIMagicWeaponExpAward",
        "UIReleaseSoul", "UIEvolveLevel", "UIShowHuashenBudda", "UI_ShowCombineBudda", "UINewcomerAwardList",
        "UICurrentTask", "UICurrentTaskUI", "UIGetLevelRecord", "UISweepLevel", "UIUpdataEatPeach",
        "UIUpdataTodayEatPeach"};
    return names;
}

// The id of each record of the list, in order. A record that is not a T gives "?" instead of being
// skipped, so positions and length still match the list.
template <class T>
std::vector<std::string> ids(engine::CCArray* list) {
    std::vector<std::string> out;
    // The null test stands before count(), so a missing list gives an empty vector, the same
    // result as an empty list.
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        T* record = dynamic_cast<T*>(list->objectAtIndex(i));
        out.push_back(record != nullptr ? record->id : "?");
    }
    return out;
}

// "id:owner" of each record of the list, in order.
template <class T>
std::vector<std::string> owners(engine::CCArray* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        T* record = dynamic_cast<T*>(list->objectAtIndex(i));
        // Equipment "31" worn by companion "1" gives "31:1"; a record without an owner id ends in
        // the colon, as in "31:".
        out.push_back(record != nullptr ? record->id + ":" + record->equiptorid : "?");
    }
    return out;
}

// The wire bytes of a message. A failed serialize marks the test as failed through EXPECT_TRUE but
// does not stop it, so the caller still gets whatever the string holds at that point.
inline std::string bytesOf(const google::protobuf::MessageLite& message) {
    std::string bytes;
    EXPECT_TRUE(q7proto::serialize(message, &bytes));
    return bytes;
}

// Recruit figures in which only the number of low draws used today varies. The three times (60,
// 120, 180) and the three item counts (3, 2, 1 for low, middle, high) all differ, so a test can
// tell when two of them are mixed up.
inline Q7::Protocol::GetRecruitInfo recruitInfo(int usedToday) {
    Q7::Protocol::GetRecruitInfo info;
    info.set_donefirstrecruitmiddle(true);
    info.set_donefirstrecruithigh(false);
    info.set_nextrecruitlowtime(60);
    info.set_nextrecruitmiddletime(120);
    info.set_nextrecruithightime(180);
    info.set_todayrecruitlowcount(usedToday);
    info.set_highrecruititemcount(1);
    info.set_midrecruititemcount(2);
    info.set_lowrecruititemcount(3);
    return info;
}

// An experience award for id 21, the id of the seeded weapon in slot 0, with a fixed gain of 10.
// The type is cast to the enum without a range check, so pass a value that ExpType declares.
inline Q7::Protocol::NpcExpAward expAward(int type, int newExp, int levelUp, int oldLevel) {
    Q7::Protocol::NpcExpAward out;
    out.set_id(21);
    out.set_exp(10);
    // A negative levelUp leaves the field unset, which differs on the wire from a level-up of 0:
    // expAward(3, 50, -1, 1) has no such field, expAward(3, 50, 0, 1) has one holding 0.
    if (levelUp >= 0) out.set_levelup(levelUp);
    out.set_newexp(newExp);
    out.set_oldlevel(oldLevel);
    out.set_type(static_cast<Q7::Protocol::ExpType>(type));
    return out;
}

inline Q7::Protocol::TodayPeachStatus peachStatus(bool noon, bool night, int time) {
    Q7::Protocol::TodayPeachStatus out;
    out.set_noon(noon);
    out.set_night(night);
    out.set_currenttime(time);
    return out;
}

// Sets the login day count alone; a test that needs awards in the list adds them to the returned
// message.
inline Q7::Protocol::GetNewcomerAwardList newcomerList(int loginDays) {
    Q7::Protocol::GetNewcomerAwardList out;
    out.set_logindaycount(loginDays);
    return out;
}

inline Q7::Protocol::Task task(int64_t id, bool done) {
    Q7::Protocol::Task out;
    out.set_taskid(id);
    out.set_accomplished(done);
    return out;
}

// A body that parses for each row of the observer table, with the ids the seeded model holds
// (companion "1", horse "61", weapon "21", equipment "31", stage 50001, scene 1).
inline std::map<std::string, std::string> validBodies() {
    using namespace Q7::Protocol;
    // Filled anew on each call and returned by value, so a test may change or remove an entry
    // without touching the next caller's map.
    std::map<std::string, std::string> out;
    Login login;
    login.set_label(1);
    *login.mutable_character() = gametest::characterInfo(1);
    out["CharacterLogin"] = bytesOf(login);
    out["CharacterAllInfo"] = bytesOf(AllInfo());
    out["AllNpc"] = bytesOf(AllNpc());
    out["AllEquip"] = bytesOf(AllMagic());
    out["AllMagic"] = bytesOf(AllEquip());
    out["AllItem"] = bytesOf(AllItem());
    out["AllSpirit"] = bytesOf(AllSpirit());
    out["AllHorse"] = bytesOf(AllHorse());
    out["AllFragment"] = "";
    // Id 1 is the seeded companion, so this update names a record that the model already holds.
    UpdateNpcProperty npcUpdate;
    *npcUpdate.mutable_npc() = gametest::npc(1, 10002, 1);
    out["NpcUpProperty"] = bytesOf(npcUpdate);
    UpdateCharacterProperty characterUpdate;
    *characterUpdate.mutable_character() = gametest::characterInfo(1);
    out["CharacterUpProperty"] = bytesOf(characterUpdate);
    // Id 32 is not among the seeded records, where the only equipment is "31".
    GetEquip equipGain;
    *equipGain.mutable_equip() = gametest::equip(32, 30006, 0);
    out["EquipGet"] = bytesOf(equipGain);
    // Reuses id 41 of the seeded item, but with 40013 where the seed has 40016, so a state text
    // taken after it can show whether the record was touched.
    GetItem itemGain;
    *itemGain.mutable_item() = gametest::item(41, 40013, 2);
    out["ItemGet"] = bytesOf(itemGain);
    GetMagic magicGain;
    *magicGain.mutable_magic() = gametest::magic(22, 20002, 0);
    out["MagicGet"] = bytesOf(magicGain);
    // The horses gained have ids of their own, 62 here and 63 in the capture result further down,
    // so neither collides with the seeded 61 or with the other.
    GetHorse horseGain;
    *horseGain.mutable_horse() = gametest::horse(62, 60001, 0);
    horseGain.set_index(0);
    out["HorseGet"] = bytesOf(horseGain);
    GetNewcomerAwardList newcomers = newcomerList(2);
    out["DataGetNewcomerAwardList"] = bytesOf(newcomers);
    TakeNewcomerAward taken;
    *taken.mutable_status() = newcomers;
    out["DataTakeNewcomerAward"] = bytesOf(taken);
    // The three quest bodies fit together: quest 5 is current and open, the award brings quest 6
    // as the next one, and the last reports quest 5 as done.
    CurrentTask current;
    *current.mutable_task() = task(5, false);
    out["Get_CurrentTask"] = bytesOf(current);
    TakeTaskAward taskAward;
    *taskAward.mutable_newtask() = task(6, false);
    out["Get_TaskAward"] = bytesOf(taskAward);
    TaskAccomplished accomplished;
    *accomplished.mutable_task() = task(5, true);
    out["Notify_TaskComplished"] = bytesOf(accomplished);
    GetAward awards;
    *awards.add_awardlist() = modeltest::award(7, 40013, 1);
    out["AwardGet"] = bytesOf(awards);
    out["DataGetRecruitInfo"] = bytesOf(recruitInfo(1));
    RecruitBySpirit bySpirit;
    // The trailing underscore comes from protobuf, which adds it to accessors that would otherwise
    // be a C++ keyword, here typeid.
    bySpirit.set_typeid_(10002);
    bySpirit.set_newcount(1);
    out["RecruitBySpiritNPC"] = bytesOf(bySpirit);
    GetSpirit spiritGain;
    *spiritGain.mutable_spirit() = gametest::spirit(0, 10002, 3);
    out["DataGetSpirit"] = bytesOf(spiritGain);
    RecruitNpc draw;
    *draw.mutable_recruitinfo() = recruitInfo(1);
    out["DataRecruitNpc"] = bytesOf(draw);
    // The companion and its weapon arrive in one body. The weapon is built with 7, the id of the
    // new companion, so change both numbers together.
    NewNpc newNpc;
    *newNpc.mutable_thenpc() = gametest::npc(7, 10003, 2);
    *newNpc.mutable_geniusmagic() = gametest::magic(70, 20002, 7);
    out["GetNpc"] = bytesOf(newNpc);
    out["CreateCharacterResult"] = bytesOf(CreateCharacterResult());
    GetLevelRecords records;
    records.set_currentsceneid(1);
    records.set_currentlevelid(50001);
    records.set_nextsweeptime(30);
    out["GetLevelRecordsToClient"] = bytesOf(records);
    ChangeNpcPosition move;
    move.set_id(1);
    move.set_position(3);
    out["ChangeNpcPosition"] = bytesOf(move);
    RearrangeNpc rearrange;
    rearrange.add_npcidlist(1);
    out["RearrangeNpc"] = bytesOf(rearrange);
    // Companion 1 already rides horse 61 in the seed, so this row repeats an existing pair; a test
    // of a change of rider needs other ids.
    EquipHorse equipHorse;
    equipHorse.set_label(1);
    equipHorse.set_equiptorid(1);
    equipHorse.set_equipid(61);
    out["DataEquipHorse"] = bytesOf(equipHorse);
    UpdateHorseProperty horseUpdate;
    *horseUpdate.mutable_horse() = gametest::horse(61, 60001, 0);
    out["DataUpdateHorseProperty"] = bytesOf(horseUpdate);
    SellHorse sell;
    sell.add_id(61);
    sell.set_soldmerit(1);
    sell.set_newmerit(2);
    out["DataSellHorse"] = bytesOf(sell);
    NpcEaten eaten;
    eaten.add_npcids(1);
    out["DataNpcEaten"] = bytesOf(eaten);
    AttackLevel attack;
    attack.set_levelid(50001);
    attack.set_star(3);
    attack.set_sceneid(1);
    out["DataAttackLevel"] = bytesOf(attack);
    SweepLevel sweep;
    sweep.set_levelid(50001);
    sweep.set_updatedattackcount(2);
    sweep.set_nextsweeptime(10);
    out["SweepLevelRes"] = bytesOf(sweep);
    CoolDownSweepLevel coolDown;
    coolDown.set_newdollar(5);
    out["CoolDownSweepLevel"] = bytesOf(coolDown);
    BuyAttackLevelTimes bought;
    bought.set_levelid(50001);
    bought.set_newdollar(5);
    bought.set_boughttimes(1);
    out["BuyAttackLevelTimes"] = bytesOf(bought);
    // The weapon id occurs twice, set here and fixed as 21 inside expAward(). The award's
    // arguments read: type 3, new experience 50, level-up 2, old level 1.
    LevelUpMagic levelUp;
    levelUp.set_id(21);
    *levelUp.mutable_expaward() = expAward(3, 50, 2, 1);
    out["DataLevelUpMagic"] = bytesOf(levelUp);
    ReleaseSoul release;
    release.set_merit(5);
    release.set_newmerit(50);
    out["DataReleaseSoul"] = bytesOf(release);
    EvolveLevel evolveLevel;
    evolveLevel.set_success(true);
    out["DataEvolveLevel"] = bytesOf(evolveLevel);
    Evolve evolve;
    evolve.set_originalactor(1);
    out["DataEvolve"] = bytesOf(evolve);
    CombineBudda combine;
    combine.set_targetid(10003);
    combine.set_newdollar(9);
    out["DataCombineBudda"] = bytesOf(combine);
    // Noon is set and night is not, while the status body after it sets both, so the two rows
    // leave different values to look for.
    EatDailyPeach dailyPeach;
    *dailyPeach.mutable_status() = peachStatus(true, false, 100);
    dailyPeach.set_newstamina(60);
    out["EatDailyPeach"] = bytesOf(dailyPeach);
    out["DataTodayPeachStatus"] = bytesOf(peachStatus(true, true, 100));
    SignToday sign;
    *sign.add_awardlist() = modeltest::award(7, 40013, 1);
    out["DataSignToday"] = bytesOf(sign);
    EatPeach peach;
    peach.set_sceneid(1);
    peach.set_stamina(1);
    peach.set_newstamina(2);
    out["DataEatPeach"] = bytesOf(peach);
    CaptureHorseResult capture;
    capture.set_success(true);
    *capture.mutable_horse() = gametest::horse(63, 60001, 0);
    out["DataCaptureHorseResult"] = bytesOf(capture);
    GetAwardList gained;
    *gained.add_items() = gametest::item(42, 40016, 1);
    out["DataGetAllAwardList"] = bytesOf(gained);
    UpdateNpcList npcList;
    *npcList.add_list() = gametest::npc(1, 10002, 1);
    out["DataUpdateNpcList"] = bytesOf(npcList);
    // This row and the refresh after it address the same horse but different places: talent 900 at
    // index 0, talent 901 at index 1.
    ActivateHorseGenius activate;
    activate.set_horseid(61);
    activate.set_geniusid(900);
    activate.set_index(0);
    out["DataActivateHorseGenius"] = bytesOf(activate);
    RefreshHorseGenius refresh;
    refresh.set_horseid(61);
    refresh.set_geniusid(901);
    refresh.set_index(1);
    out["DataRefreshHorseGenius"] = bytesOf(refresh);
    DeleteNpc deleted;
    deleted.add_npcids(1);
    out["DataDeleteNpc"] = bytesOf(deleted);
    DessembleEquip dessembleEquip;
    dessembleEquip.set_equipid(31);
    out["DessembleEquip"] = bytesOf(dessembleEquip);
    DessembleMagic dessembleMagic;
    dessembleMagic.set_magicid(21);
    out["DessembleMagic"] = bytesOf(dessembleMagic);
    out["CombineEquip"] = bytesOf(CombineEquip());
    RecruitNpcsList tenfold;
    *tenfold.mutable_recruitinfo() = recruitInfo(1);
    tenfold.add_npcids(10002);
    out["DataShilianchou"] = bytesOf(tenfold);
    TeamInfo team;
    // Calling the mutable accessor is enough to mark the submessage as present, though it holds
    // nothing yet; without the call the field would be absent from the body.
    team.mutable_info();
    out["DataSectViewTeam"] = bytesOf(team);
    UpdateBattlePower power;
    power.set_battlepower(777);
    out["DataUpdateBattlePower"] = bytesOf(power);
    // Copies the bytes stored just above, so it must stay after that entry: operator[] on a key
    // not yet there would insert an empty string and copy that.
    out["DataViewTeam"] = out["DataSectViewTeam"];
    UseActivationCode gift;
    gift.set_result(USE_ACTIVATION_CODE_RESULT_ACCEPTED);
    *gift.add_awardlist() = modeltest::award(7, 40013, 1);
    out["UseActivationCode"] = bytesOf(gift);
    socialmsg::addValidBodies(&out);
    return out;
}

// Companion "1" (template 10002, line-up 1) wearing equipment "31", weapons "21" (slot 0) and
// "22" (slot 1, innate) and riding horse "61"; item "41"; soul stone 10002 x4; stage records
// as the tables start them.
inline void seedModel(Person* person) {
    // Each record below goes the same way: build it, set its remaining fields, hand it to the
    // person, then release the local reference. The local pointer is not used after the release.
    // The lists are not cleared here, so the person passed in should be a fresh one.
    NPC* npc = modeltest::npc("1", "10002", "1");
    npc->name = "伙伴一";
    person->addNpc(npc);
    npc->release();
    Equipe* equip = modeltest::equip("31", "30006", "1");
    person->addEquip(equip);
    equip->release();
    MagicWeapon* worn = modeltest::magic("21", "20002", "1", "0");
    person->addMagic(worn);
    worn->release();
    MagicWeapon* innate = modeltest::magic("22", "20001", "1", "1");
    person->addMagic(innate);
    innate->release();
    HorseOne* horse = modeltest::horse("61", "60001", "1");
    horse->name = "青鬃马";
    person->addHorse(horse);
    horse->release();
    sClient::Item* item = modeltest::item("41", "40016");
    item->count = "2";
    person->addItem(item);
    item->release();
    // The stone has the same template, 10002, as the seeded companion and as the spirit bodies in
    // validBodies(), which therefore meet an existing stack.
    SoulNPC* stone = modeltest::soul("10002", "4", "10", "1");
    person->addSpirit(stone);
    stone->release();
    // Comes last so that it works on the companion together with all the gear, the horse and the
    // stone added above.
    person->updateLineup();
}

// The model state the handlers write, as one text: the player's lists with owners and
// counts, the figures, the quest, the peaches, the run-state record, the stage run state and
// the viewed team.  Equal texts mean nothing the handlers write has changed.
inline std::string modelState() {
    std::string out;
    Person* person = PersonManager::getInstance()->getPerson();
    // Each fact becomes one "key=value" line, so when two texts differ, the line that differs
    // names the record or figure behind it.
    auto add = [&out](const std::string& key, const std::string& value) { out += key + "=" + value + "\n"; };
    // Without a player the block is left out, but the manager figures further down are still
    // written, so the texts remain comparable.
    if (person != nullptr) {
        // The companion, weapon and soul stone lists are read without a null test and must exist.
        // The horse and item lists may be null and then add no lines.
        engine::CCArray* npcs = person->getNpcList();
        for (unsigned i = 0; i < npcs->count(); ++i) {
            auto* npc = static_cast<NPC*>(npcs->objectAtIndex(i));
            add("npc." + npc->id, npc->typeID + "/" + npc->position + "/" + npc->consumeMerit);
        }
        // These lines share the bare key "equip" and carry the id in the value, as in
        // "equip=31:1".
        for (const std::string& entry : owners<Equipe>(person->getEquipList())) add("equip", entry);
        engine::CCArray* magics = person->getMagicList();
        for (unsigned i = 0; i < magics->count(); ++i) {
            auto* magic = static_cast<MagicWeapon*>(magics->objectAtIndex(i));
            add("magic." + magic->id, magic->equiptorid + "/" + magic->level + "/" + magic->exp + "/" +
                                          std::to_string(magic->buffType) + ":" + magic->buffValue);
        }
        engine::CCArray* horses = person->horseList;
        for (unsigned i = 0; horses != nullptr && i < horses->count(); ++i) {
            auto* horse = static_cast<HorseOne*>(horses->objectAtIndex(i));
            std::string talents;
            // Talents are joined in list order with a comma after each, so 900 and 901 give
            // "900,901," and swapping them changes the text. No talents give an empty part.
            for (const std::string& talent : horse->geniusids) talents += talent + ",";
            add("horse." + horse->id, horse->equiptorid + "/" + horse->level + "/" + talents);
        }
        engine::CCArray* items = person->itemList;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = static_cast<sClient::Item*>(items->objectAtIndex(i));
            add("item." + item->id, item->typeID + "x" + item->count);
        }
        engine::CCArray* stones = person->getSpiritList();
        for (unsigned i = 0; i < stones->count(); ++i) {
            auto* stone = static_cast<SoulNPC*>(stones->objectAtIndex(i));
            add("spirit." + stone->typeID, stone->count);
        }
        add("dollar", person->dollar);
        add("merit", person->merit);
        add("stamina", person->stamina);
        add("battlepower", person->battlepower + "/" + person->battlePowerBefore + "/" + person->battlePowerAfter);
        add("task", std::to_string(person->currentTaskId) + "/" + std::to_string(person->currentTaskStatus));
        add("peach", std::to_string(person->getnoon()) + "/" + std::to_string(person->getnight()) + "/" +
                         std::to_string(person->getcurrenttime()));
        add("freeLow", std::to_string(person->getFreeLowRecruitsLeft()));
        // A null list and an empty one both count as 0, so a handler that merely replaces one with
        // the other does not show up as a change. Only the sizes are written, not which companions
        // or awards were drawn.
        add("tenfold", std::to_string(person->getShilianchouNpcs() ? person->getShilianchouNpcs()->count() : 0) +
                           "/" +
                           std::to_string(person->getShilianchouAwards() ? person->getShilianchouAwards()->count()
                                                                         : 0));
    }
    GameInfo* game = GameInfo::getInstance();
    add("bagRowShift", std::to_string(game->getBagRowShift()));
    TaskManager* tasks = TaskManager::getInstance();
    add("sweep", std::to_string(tasks->getSweepCoolDown()) + "/" + std::to_string(tasks->isNeedRefresh()) + "/" +
                     std::to_string(tasks->getBoughtResetTimes()));
    // The loop macro needs this pointer declared beforehand, and both loops use it. Stage and
    // scene lines come in the dictionaries' own iteration order, and reading getStrKey() requires
    // that the entries are keyed by strings.
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(tasks->getTaskDic(), element) {
        auto* level = static_cast<TaskLevel*>(element->getObject());
        add(std::string("stage.") + element->getStrKey(), level->id + "/" + level->star + "/" + level->attackCountToday);
    }
    CCDICT_FOREACH(tasks->getSceneDic(), element) {
        add(std::string("scene.") + element->getStrKey(),
            std::to_string(static_cast<TaskScene*>(element->getObject())->peacheaten));
    }
    PersonManager* persons = PersonManager::getInstance();
    add("loginDays", std::to_string(persons->getLoginDayCount()));
    add("newcomers", std::to_string(persons->getNewcomerAwardList() ? persons->getNewcomerAwardList()->count() : 0));
    ArenaManager* arena = ArenaManager::getInstance();
    // The viewed team appears only as its experience text and its number of companions; a test
    // that cares who they are has to read getViewNpcs() itself, for example through ids().
    add("view", arena->exp + "/" + std::to_string(arena->getViewNpcs() ? arena->getViewNpcs()->count() : 0));
    return out;
}

// Base for the handler tests: every test starts with reset stage records, the seeded player and an
// empty record of notifications.
class CharacterHandlerFixture : public gametest::ModelControllerFixture {
protected:
    void SetUp() override {
        ModelControllerFixture::SetUp();
        // Done here and not in seed(), so a test that calls seed() again halfway and also needs
        // fresh stage records should repeat this call.
        TaskManager::getInstance()->resetLevelRecords();
        seed();
    }

    CharacterController* controller() { return GameManager::getInstance()->getCharacterController(); }
    // A fresh player with the seeded records (see seedModel), nothing recorded yet.
    void seed() {
        resetModel();
        seedModel(person());
        // Cleared after the reset and the seeding, so that notifications posted during those steps
        // are not taken for the work of the handler under test.
        posts.clear();
    }
    // The body cut short: it never parses.
    static std::string truncated(const google::protobuf::MessageLite& message) {
        // Needs a message with at least one byte. For an empty body size() - 1 wraps round to the
        // largest value, and substr() returns the same empty string, with nothing cut off.
        const std::string bytes = bytesOf(message);
        return bytes.substr(0, bytes.size() - 1);
    }
    // Calls a handler directly with a name-less Msg, as the tutorial does.
    void callDirectly(void (CharacterController::*handler)(engine::CCObject*),
                      const google::protobuf::MessageLite& message) {
        const std::string body = bytesOf(message);
        // The new object starts with one reference, which is given up after the call. A handler
        // that wants to keep the message longer has to retain it.
        auto* msg = new Msg();
        msg->name = nullptr;
        msg->length = static_cast<int>(body.size());
        // The body is copied byte for byte with no terminator, since protobuf data may contain
        // zero bytes; length alone tells the handler where it ends.
        msg->data = new char[body.size()];
        std::copy(body.begin(), body.end(), msg->data);
        (controller()->*handler)(msg);
        msg->release();
    }
    // The body without its required fields.
    static std::string partial(const google::protobuf::MessageLite& message) {
        // Removes nothing itself: the caller passes a message whose required fields are unset, and
        // the partial variant writes it without protobuf's check for them.
        return message.SerializePartialAsString();
    }

    gametest::PostRecorder posts{postedNames()};
    // Unlike posts, this recorder is not cleared by seed().
    gametest::CommandRecorder commands;
};

}  // namespace charhandlers
