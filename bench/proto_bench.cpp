// Parse plus a full read of protocol bodies, against a raw wire walk over the same bytes
// measured in the same run.  Counters: parse_read_ns and walk_ns per body, and their ratio
// (the goal is at most 5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"

namespace {

namespace qp = ::Q7::Protocol;

void fillNpc(qp::Npc* n, int i) {
    n->set_id(900000000000LL + i);
    n->set_name("companion");
    n->set_position(i % 6);
    n->set_typeid_(10000 + i % 300);
    n->set_maxhp(1000 + i);
    n->set_attack(100 + i);
    n->set_defense(90 + i);
    n->set_magic(80 + i);
    n->set_exp(i * 10);
    n->set_npcclass(i % 5);
    n->set_level(1 + i % 90);
    n->set_nextlevelexp(1000 + i);
    n->set_baseattack(90);
    n->set_basedefense(80);
    n->set_basehp(900);
    n->set_basemagic(70);
    n->set_ismain(i == 0);
    n->set_relation(i % 64);
    n->set_battlepower(2000 + i);
    n->set_potential(i % 7);
    n->set_evolvelevel(i % 3);
    n->set_inxiulian(false);
    n->set_inhufa(i % 4 == 0);
    n->set_activatedmifaindex(i % 2);
    n->set_seq(i);
}

std::string allNpcBody() {
    qp::AllNpc list;
    for (int i = 0; i < 500; ++i) fillNpc(list.add_npclist(), i);
    std::string out;
    q7proto::serialize(list, &out);
    return out;
}

std::string characterBody() {
    qp::CharacterInfo c;
    c.set_id(10001);
    c.set_name("player");
    c.set_level(60);
    c.set_exp(12345);
    c.set_dollar(5000);
    c.set_coin(99999);
    c.set_vip(5);
    c.set_stamina(30);
    c.set_qi(20);
    c.set_qishi(3);
    c.set_nextlevelexp(20000);
    c.set_merit(800);
    c.set_vipexp(3000);
    c.set_hastoppedup(true);
    c.set_buystaminatime(2);
    c.set_firsttopupdollar(60);
    c.set_hastakenfirsttopupaward(true);
    c.set_buyqitime(1);
    c.set_towerlevel(4);
    c.set_lingshicount(10);
    c.set_battlepower(150000);
    for (int i = 0; i < 8; ++i) c.add_levelawardretrieved(i % 2 == 0);
    c.set_todaydollarrefreshhorsetime(1);
    c.set_templelevel(5);
    c.set_believernumber(300);
    c.set_godstamina(20);
    c.set_buygodstaminatime(1);
    c.set_todaytempleawardtaken(true);
    c.set_boughtattackleveltime(2);
    c.set_userguidestep(30);
    c.set_jinshenlevel(2);
    c.set_todayrefreshhorsegeniuscount(3);
    c.set_longgongopening(true);
    for (int i = 0; i < 20; ++i) c.add_activityopening(i % 3 == 0);
    c.set_invitationcodeentered(false);
    c.set_ganwu(4);
    c.set_zhihui(5);
    c.set_cantakearenatopaward(true);
    c.set_seq(7);
    for (int i = 0; i < 4; ++i) c.add_maincharacterskillenabled(true);
    c.mutable_routineactivitystatus()->set_peachdoubled(true);
    c.mutable_routineactivitystatus()->set_arenascoretripled(false);
    c.mutable_routineactivitystatus()->set_robberytripled(true);
    c.set_monthvipactivated(true);
    c.set_horseinterferecount(1);
    c.set_horsegeniusinterferecount(2);
    c.set_hastakensecondtopupaward(false);
    c.set_secondtoppedup(true);
    c.set_hastakendailytopupaward(false);
    c.set_hastoppeduptoday(true);
    c.set_templedefence(50);
    c.set_mapoftemple(3);
    c.set_secttype(2);
    c.set_sectcredit(123456789012LL);
    c.set_sectfeats(4000);
    c.set_sectjob("elder");
    c.set_secttitle("guardian");
    c.set_hastakesecttitledailyaward(true);
    c.set_secttaofaling(3);
    c.set_changetemplemapremainingseconds(3600);
    c.set_secttitleid(4);
    c.set_secttitlelv(2);
    c.set_secttotalcredit(99999999LL);
    c.set_sectcreditrank(12);
    c.set_maxtempledefence(100);
    c.set_sectjobid(3);
    c.set_todaybuytaofalingtimes(1);
    c.set_activitytopupdollar(600);
    c.set_hasunopitionstatus(21);
    std::string out;
    q7proto::serialize(c, &out);
    return out;
}

int64_t readNpc(const qp::Npc& n) {
    return n.id() + static_cast<int64_t>(n.name().size()) + n.position() + n.typeid_() + n.maxhp() + n.attack() +
           n.defense() + n.magic() + n.exp() + n.npcclass() + n.level() + n.nextlevelexp() + n.baseattack() +
           n.basedefense() + n.basehp() + n.basemagic() + n.ismain() + n.relation() + n.battlepower() +
           n.potential() + n.evolvelevel() + n.inxiulian() + n.inhufa() + n.activatedmifaindex() + n.seq();
}

int64_t readCharacter(const qp::CharacterInfo& c) {
    int64_t s = c.id() + static_cast<int64_t>(c.name().size() + c.sectjob().size() + c.secttitle().size());
    s += c.level() + c.exp() + c.dollar() + c.coin() + c.vip() + c.stamina() + c.qi() + c.qishi() + c.nextlevelexp();
    s += c.merit() + c.vipexp() + c.hastoppedup() + c.buystaminatime() + c.firsttopupdollar();
    s += c.hastakenfirsttopupaward() + c.buyqitime() + c.towerlevel() + c.lingshicount() + c.battlepower();
    for (int i = 0; i < c.levelawardretrieved_size(); ++i) s += c.levelawardretrieved(i);
    s += c.todaydollarrefreshhorsetime() + c.templelevel() + c.believernumber() + c.godstamina();
    s += c.buygodstaminatime() + c.todaytempleawardtaken() + c.boughtattackleveltime() + c.userguidestep();
    s += c.jinshenlevel() + c.todayrefreshhorsegeniuscount() + c.longgongopening();
    for (int i = 0; i < c.activityopening_size(); ++i) s += c.activityopening(i);
    s += c.invitationcodeentered() + c.ganwu() + c.zhihui() + c.cantakearenatopaward() + c.seq();
    for (int i = 0; i < c.maincharacterskillenabled_size(); ++i) s += c.maincharacterskillenabled(i);
    s += c.routineactivitystatus().peachdoubled() + c.routineactivitystatus().arenascoretripled() +
         c.routineactivitystatus().robberytripled();
    s += c.monthvipactivated() + c.horseinterferecount() + c.horsegeniusinterferecount();
    s += c.hastakensecondtopupaward() + c.secondtoppedup() + c.hastakendailytopupaward() + c.hastoppeduptoday();
    s += c.templedefence() + c.mapoftemple() + c.secttype() + c.sectcredit() + c.sectfeats();
    s += c.hastakesecttitledailyaward() + c.secttaofaling() + c.changetemplemapremainingseconds();
    s += c.secttitleid() + c.secttitlelv() + c.secttotalcredit() + c.sectcreditrank() + c.maxtempledefence();
    s += c.sectjobid() + c.todaybuytaofalingtimes() + c.activitytopupdollar() + c.hasunopitionstatus();
    return s;
}

// Reads a varint at *p; false when it runs past `end` or over ten bytes.
inline bool readVarint(const uint8_t*& p, const uint8_t* end, uint64_t* v) {
    if (p < end && *p < 0x80) {  // the common one-byte case
        *v = *p++;
        return true;
    }
    uint64_t out = 0;
    for (int shift = 0; shift < 70 && p < end; shift += 7) {
        const uint8_t b = *p++;
        out |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            *v = out;
            return true;
        }
    }
    return false;
}

// A raw wire walk: every key and value decoded, length-delimited fields at depth 0 walked
// as nested messages when `nestTop` says so.
bool walk(const uint8_t* p, const uint8_t* end, int depth, bool (*nestTop)(int), int64_t* sum) {
    while (p < end) {
        uint64_t k = 0;
        uint64_t v = 0;
        if (!readVarint(p, end, &k)) return false;
        switch (k & 7) {
            case 0:
                if (!readVarint(p, end, &v)) return false;
                *sum += static_cast<int64_t>(v);
                break;
            case 1:
                if (end - p < 8) return false;
                p += 8;
                break;
            case 2:
                if (!readVarint(p, end, &v) || v > static_cast<uint64_t>(end - p)) return false;
                if (depth == 0 && nestTop(static_cast<int>(k >> 3))) {
                    if (!walk(p, p + v, depth + 1, nestTop, sum)) return false;
                } else {
                    *sum += static_cast<int64_t>(v);
                }
                p += v;
                break;
            case 5:
                if (end - p < 4) return false;
                p += 4;
                break;
            default:
                return false;
        }
    }
    return true;
}

template <typename M>
void runComparison(benchmark::State& state, const std::string& body, int64_t (*read)(const M&),
                   bool (*nestTop)(int)) {
    using Clock = std::chrono::steady_clock;
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    std::chrono::nanoseconds parseTime{0};
    std::chrono::nanoseconds walkTime{0};
    M message;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int64_t sum = 0;
        if (q7proto::parse(body.data(), body.size(), &message) == q7proto::ParseResult::Ok) sum = read(message);
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        int64_t walked = 0;
        bool ok = walk(bytes, bytes + body.size(), 0, nestTop, &walked);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(walked);
        const auto t2 = Clock::now();
        parseTime += t1 - t0;
        walkTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(body.size());
    state.counters["parse_read_ns"] = static_cast<double>(parseTime.count()) / n;
    state.counters["walk_ns"] = static_cast<double>(walkTime.count()) / n;
    state.counters["ratio"] = walkTime.count() > 0
                                  ? static_cast<double>(parseTime.count()) / static_cast<double>(walkTime.count())
                                  : 0.0;
}

void BM_AllNpc500(benchmark::State& state) {
    static const std::string body = allNpcBody();
    runComparison<qp::AllNpc>(
        state, body,
        [](const qp::AllNpc& list) {
            int64_t s = 0;
            for (int i = 0; i < list.npclist_size(); ++i) s += readNpc(list.npclist(i));
            return s;
        },
        [](int number) { return number == 1; });
}
BENCHMARK(BM_AllNpc500);

void BM_CharacterInfoFull(benchmark::State& state) {
    static const std::string body = characterBody();
    runComparison<qp::CharacterInfo>(state, body, readCharacter, [](int number) { return number == 82; });
}
BENCHMARK(BM_CharacterInfoFull);

}  // namespace
