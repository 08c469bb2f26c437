// The player's own record: the snapshot of the login and of the property updates, and the
// recruiting state.
#include <algorithm>
#include <cinttypes>
#include <cstdint>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/guide/FunctionOpen.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

// The name handed to parseMsgBody in updateCharacterProperty, the only handler here that takes a
// raw notification object. updatePersonInfo and applyRecruitInfo receive messages that are already
// parsed.
const char* const kUpPropertyMessage = "CharacterUpProperty";

// Free low draws a day; the server counts the ones used.
constexpr int kFreeLowRecruitsPerDay = 5;

// The player keeps these counters as 32-bit numbers: a 64-bit value keeps its low 32 bits.
int low32(int64_t value) {
    // Going through unsigned types makes the narrowing wrap instead of saturating: 4294967301
    // (2^32 + 5) becomes 5, and 2147483648 becomes -2147483648. A caller that needs the full
    // 64-bit value must not pass through here.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

// Copies the elements of a repeated flag field into a model array through its element setter,
// at most as many as the array holds; the excess is dropped with one log line.
template <class Repeated, class Setter>
void copyFlags(const Repeated& from, int room, const char* what, Setter set) {
    // The smaller of the two sizes bounds the loop, so neither the message nor the model array is
    // read or written past its end. With 8 flags sent and room for 5, indexes 0 to 4 are set and
    // one line reports 8 and 5. With 2 sent, indexes 2 and up are not touched and keep what they
    // held, so a caller that wants them reset has to clear them first.
    const int count = from.size() < room ? from.size() : room;
    for (int i = 0; i < count; ++i) set(i, from.Get(i));
    if (from.size() > room) CCLog("%s: %d flags, %d kept", what, from.size(), room);
}

}  // namespace

// Merges one record into the player, creating the player when there is none yet. Most optional
// fields are copied only when present, so a partial update leaves the other values as they were. A
// field added here needs the same has_ check unless absence is meant to reset it.
void CharacterController::updatePersonInfo(const Q7::Protocol::CharacterInfo& info) {
    PersonManager* persons = PersonManager::getInstance();
    Person* me = persons->getPerson();
    const bool created = me == nullptr;
    // The flag is kept because me is no longer null after this line, and the end of the merge
    // still has to know whether the object must be registered with PersonManager.
    if (created) me = new Person();
    Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();

    // The id is written without a presence check, unlike the fields below. Only a non-zero id is
    // passed on as the analytics account.
    me->id = longToString(info.id());
    if (info.id() != 0) analytics->setAccount(me->id);
    if (info.has_name()) {
        me->name = info.name();
        analytics->setAccountName(info.name());
    }
    // -1 stands for no function to announce. It stays so when the message has no level, because
    // checkFunctionOpen runs only on a level that was sent.
    int newFunction = -1;
    if (info.has_level()) {
        me->level = longToString(info.level());
        CCLog("目前等级是%d = ", info.level());
        newFunction = checkFunctionOpen(info.level());
        analytics->setLevel(info.level());
    }
    if (info.has_dollar()) me->dollar = longToString(info.dollar());
    if (info.has_coin()) me->coin = longToString(info.coin());
    if (info.has_exp()) me->exp = longToString(info.exp());
    // Qi is the one value floored here: a sent -3 is stored as "0", while the other numbers are
    // stored as they come.
    if (info.has_qi()) me->qi = longToString(info.qi() < 0 ? 0 : info.qi());
    if (info.has_qishi()) me->qishi = longToString(info.qishi());
    if (info.has_stamina()) me->stamina = longToString(info.stamina());
    if (info.has_nextlevelexp()) me->nextlevelexp = longToString(info.nextlevelexp());
    if (info.has_merit()) me->merit = longToString(info.merit());
    if (info.has_vip()) me->vip = longToString(info.vip());
    if (info.has_vipexp()) me->vipexp = longToString(info.vipexp());
    if (info.has_hastoppedup()) me->hastoppedup = info.hastoppedup();
    if (info.has_buystaminatime()) me->buystaminatime = longToString(info.buystaminatime());
    if (info.has_hastakenfirsttopupaward()) me->hastakenfirsttopupaward = info.hastakenfirsttopupaward();
    if (info.has_buyqitime()) me->buyqitime = longToString(info.buyqitime());
    if (info.has_battlepower()) {
        me->battlepower = longToString(info.battlepower());
        // The pair the battle-power pop-up compares starts at the first value seen.
        if (sortTextValue(me->battlePowerBefore.c_str()) == 0) {
            me->battlePowerBefore = me->battlepower;
            me->battlePowerAfter = me->battlepower;
        }
    }
    if (info.has_towerlevel()) me->towerlevel = longToString(info.towerlevel());
    // The list has no presence check because an empty one simply copies nothing. A shorter list
    // than before leaves the later award flags as they were.
    copyFlags(info.levelawardretrieved(), Person::kLevelAwardFlags, "levelawardretrieved",
              [me](int i, bool value) { me->setLevelawardretrieved(i, value); });
    if (info.has_secondtoppedup()) me->secondtoppedup = info.secondtoppedup();
    if (info.has_hastakensecondtopupaward()) me->hastakensecondtopupaward = info.hastakensecondtopupaward();

    // The announcement waits until the level and the other basic fields are in the player. The id
    // goes into GameInfo before the post, since the notification carries no payload and a listener
    // has to read it from there.
    if (newFunction != -1) {
        CCLog("具备新功能条件");
        GameInfo::getInstance()->newFunctionId = newFunction;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiNewFun");
    }
    // Only a player made in this call is registered; an existing one was changed in place. The
    // pointer stays in use below, so the remaining fields reach the registered object as well.
    if (created) persons->setPerson(me);

    // The presence of the temple level stands for the whole group. The three fields after it have
    // no check of their own, so any of them missing from a message with a temple level is
    // overwritten with its protobuf default.
    if (info.has_templelevel()) {
        me->templelevel = longToString(info.templelevel());
        me->believernumber = longToString(info.believernumber());
        me->godstamina = longToString(info.godstamina());
        me->buygodstaminatime = longToString(info.buygodstaminatime());
    }
    if (info.has_boughtattackleveltime()) {
        CCLog("info.boughttimes==%d", info.boughtattackleveltime());
        TaskManager::getInstance()->setBoughtResetTimes(info.boughtattackleveltime());
    }
    if (info.has_userguidestep()) {
        NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
        // The server's guide step counts only while a guide is running; otherwise it is ignored.
        // The guiding flag is dropped before the segment starts, and guide touch is switched off
        // after it, so startSegment has the chance to change either state in between.
        if (guide->isGuiding()) {
            guide->setGuiding(false);
            guide->startSegment(info.userguidestep());
            guide->setGuideTouchEnable(false);
        }
    }

    if (info.has_todayrefreshhorsegeniuscount()) {
        me->settodayrefreshhorsegeniuscount(info.todayrefreshhorsegeniuscount());
        CCLog("todayRefreshHorseGeniusCount()==%d", info.todayrefreshhorsegeniuscount());
    }
    if (info.has_horsegeniusinterferecount()) me->sethorsegeniusinterferecount(info.horsegeniusinterferecount());
    if (info.has_todaydollarrefreshhorsetime()) {
        me->settodaydollarrefreshhorsetime(info.todaydollarrefreshhorsetime());
        CCLog("has_todaydollarrefreshhorsetime()==%d", info.todaydollarrefreshhorsetime());
    }
    if (info.has_horseinterferecount()) me->sethorseinterferecount(info.horseinterferecount());

    copyFlags(info.activityopening(), Person::kActivityFlags, "activityopening",
              [me](int i, bool value) { me->setActivityopening(i, value); });
    GameInfo* game = GameInfo::getInstance();
    // Entries 0 and 6 are mirrored into GameInfo straight from the message, not from the player's
    // array. Each size check guards its index: entry 6 needs at least seven flags, and a shorter
    // list leaves the earlier mirrored value standing.
    if (info.activityopening_size() > 0) game->activityopening0 = info.activityopening(0);
    if (info.activityopening_size() > 6) game->activityopening6 = info.activityopening(6);

    // All skill flags are cleared before the copy, because copyFlags does not touch indexes beyond
    // the list it gets. If only two flags arrive, every skill from index 2 up ends disabled, and
    // an empty list disables them all. The level award and activity flags above are not cleared
    // this way and keep their older entries.
    for (int i = 0; i < Person::kSkillFlags; ++i) me->setMaincharacterskillenabled(i, false);
    copyFlags(info.maincharacterskillenabled(), Person::kSkillFlags, "maincharacterskillenabled",
              [me](int i, bool value) { me->setMaincharacterskillenabled(i, value); });

    if (info.has_invitationcodeentered()) me->setInvitationCodeEntered(info.invitationcodeentered());
    if (info.has_lingshicount()) {
        me->setlingshicount(info.lingshicount());
        CCLog("info.lingshicount()=%d,me->setLingshiCount==%d", info.lingshicount(), me->getlingshicount());
    }
    if (info.has_ganwu()) me->setganwu(info.ganwu());
    if (info.has_zhihui()) me->setzhihui(info.zhihui());
    if (info.has_jinshenlevel()) me->jinshenlevel = longToString(info.jinshenlevel());
    if (info.has_cantakearenatopaward()) me->setcantakearenatopaward(info.cantakearenatopaward());
    if (info.has_monthvipactivated()) me->monthvipactivated = info.monthvipactivated();

    // These two are set on every call without a presence check, so a message that omits them
    // writes their protobuf default over the held value.
    me->sethastakendailytopupaward(info.hastakendailytopupaward());
    me->sethastoppeduptoday(info.hastoppeduptoday());

    if (info.has_secttype()) me->setsecttype(info.secttype());
    // The 64-bit fields of this group pass through low32 because their setters take 32-bit
    // counters; the remaining ones are handed over as they are.
    if (info.has_mapoftemple()) me->setmapoftemple(low32(info.mapoftemple()));
    if (info.has_templedefence()) me->settempledefence(info.templedefence());
    if (info.has_sectcredit()) me->setsectcredit(low32(info.sectcredit()));
    if (info.has_sectcreditrank()) me->setsectcreditrank(info.sectcreditrank());
    if (info.has_sectfeats()) me->setsectfeats(low32(info.sectfeats()));
    if (info.has_sectjob()) {
        me->setsectjob(info.sectjob());
        CCLog("info.sectjob()==%s", info.sectjob().c_str());
    }
    if (info.has_secttitle()) {
        me->setsecttitle(info.secttitle());
        CCLog("info.secttitle()==%s", info.secttitle().c_str());
    }
    if (info.has_hastakesecttitledailyaward()) me->sethastakesecttitledailyaward(info.hastakesecttitledailyaward());
    if (info.has_secttaofaling()) me->setsecttaofaling(info.secttaofaling());
    if (info.has_changetemplemapremainingseconds()) {
        me->setchangetemplemapremainingseconds(low32(info.changetemplemapremainingseconds()));
    }
    if (info.has_secttitleid()) me->setsecttitleid(info.secttitleid());
    if (info.has_secttitlelv()) me->setsecttitlelv(info.secttitlelv());
    if (info.has_secttotalcredit()) me->setsecttotalcredit(low32(info.secttotalcredit()));
    // The rank by credit and the credit rank are one member of the player.
    if (info.has_maxtempledefence()) me->setmaxtempledefence(info.maxtempledefence());
    if (info.has_sectjobid()) me->setsectjobid(info.sectjobid());
    if (info.has_todaybuytaofalingtimes()) me->settodaybuytaofalingtimes(info.todaybuytaofalingtimes());
    if (info.has_activitytopupdollar()) me->setactivitytopupdollar(info.activitytopupdollar());

    // These flags belong to RemindManager, not to the player, and are replaced only when the
    // message carries them.
    if (info.has_hasunopitionstatus()) Singleton<RemindManager>::getInstance()->setFlags(info.hasunopitionstatus());

    CCLog("me->ID==%s", me->id.c_str());
}

// Unlike the recruiting state below, this needs no existing player, since updatePersonInfo creates
// one. A message that does not parse changes nothing and posts nothing. The post comes last so
// that listeners read the merged values.
void CharacterController::updateCharacterProperty(engine::CCObject* object) {
    Q7::Protocol::UpdateCharacterProperty message;
    if (!parseMsgBody(object, kUpPropertyMessage, &message)) return;
    updatePersonInfo(message.character());
    m_notificationCenter->postNotification("UIUpdatePersonData");
}

// Requires a player made earlier by updatePersonInfo and never creates one. The refusal has to
// leave the method, as me is dereferenced on the next line. All fields are copied without presence
// checks, so each message replaces the whole recruiting state.
void CharacterController::applyRecruitInfo(const Q7::Protocol::GetRecruitInfo& info) {
    Person* me = PersonManager::getInstance()->getPerson();
    CC_REFUSE_IF(me == nullptr, "applyRecruitInfo: no player yet");
    me->setdonefirstrecruitmiddle(info.donefirstrecruitmiddle());
    me->setdonefirstrecruithigh(info.donefirstrecruithigh());
    me->setnextrecruitlowtime(info.nextrecruitlowtime());
    me->setnextrecruitmiddletime(info.nextrecruitmiddletime());
    me->setnextrecruithightime(info.nextrecruithightime());
    // The server's count is clamped to the day's draws before the subtraction: a count below
    // zero cannot give more free draws than a day has, nor one past it fewer than none.
    const int used = std::clamp(info.todayrecruitlowcount(), 0, kFreeLowRecruitsPerDay);
    // Logs only when the clamp changed the number. A count of 3 passes silently and leaves 2 free
    // draws; 7 is read as 5 and leaves 0; -2 is read as 0 and leaves 5.
    if (used != info.todayrecruitlowcount()) {
        CCLog("recruit state: today's low draw count %d read as %d", info.todayrecruitlowcount(), used);
    }
    me->setFreeLowRecruitsLeft(kFreeLowRecruitsPerDay - used);
    me->setlowrecruititemcount(info.lowrecruititemcount());
    me->setmidrecruititemcount(info.midrecruititemcount());
    me->sethighrecruititemcount(info.highrecruititemcount());
    // Set last, once the draw counts, times and item counts that changed are all in the player.
    GameInfo::getInstance()->setRedDotDirty(true);
}
