// Parse plus a full read of protocol bodies, against a raw wire walk over the same bytes
// measured in the same run.  Counters: parse_read_ns and walk_ns per body, and their ratio
// (the goal is at most 5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "bench/BattleBenchBody.h"

namespace {

namespace qp = ::Q7::Protocol;

// Builds protocol messages with made-up values, serialises them once, and then times two ways of
// going through the same bytes. One side parses the body and adds up the fields through a read
// function; the other decodes the raw wire format with walk or walkTree and builds no objects.
// Both return a sum so that the compiler cannot drop the work. Fill and read functions come in
// pairs: a field filled but not read would make the parse side look cheaper than a full read.
// runComparison holds the timing loop for bodies nested one level deep, and the battle case has
// its own loop because its messages nest further.
void fillNpc(qp::Npc* n, int i) {
    // Ids need 40 bits, so each takes six bytes as a varint and also checks that the field is
    // carried in 64 bits.
    n->set_id(900000000000LL + i);
    n->set_name("companion");
    n->set_position(i % 6);
    // Stays between 10000 and 10299, below 16384, and so fits a two-byte varint.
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
    // add_npclist returns a new entry owned by the list, which fillNpc fills in place. The index
    // varies the values, so the 500 entries are not copies of one another.
    for (int i = 0; i < 500; ++i) fillNpc(list.add_npclist(), i);
    std::string out;
    q7proto::serialize(list, &out);
    return out;
}

// Fills a single large message of mostly small scalars, the opposite case to a long list of equal
// entries. readCharacter reads back the fields set here; a field added to one belongs in the other
// too.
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
    // Repeated flags in alternation: four of the eight are true.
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
    // The first mutable call creates the nested message and the later ones return the same one, so
    // the three flags end up together.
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
    // Above the 32-bit range, so this one takes six bytes as a varint.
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
    // The sum runs from left to right and its second term is cast to 64 bits, so the narrower
    // fields after it are added in 64 bits as well. A name counts by its length and a flag as 0 or
    // 1.
    return n.id() + static_cast<int64_t>(n.name().size()) + n.position() + n.typeid_() + n.maxhp() + n.attack() +
           n.defense() + n.magic() + n.exp() + n.npcclass() + n.level() + n.nextlevelexp() + n.baseattack() +
           n.basedefense() + n.basehp() + n.basemagic() + n.ismain() + n.relation() + n.battlepower() +
           n.potential() + n.evolvelevel() + n.inxiulian() + n.inhufa() + n.activatedmifaindex() + n.seq();
}

int64_t readCharacter(const qp::CharacterInfo& c) {
    // The strings are covered by their lengths; their characters are not looked at.
    int64_t s = c.id() + static_cast<int64_t>(c.name().size() + c.sectjob().size() + c.secttitle().size());
    // Where the fields are narrower than 64 bits, the right side is added up before it is widened
    // into s. With the values from characterBody this line comes to 137462, far from overflow;
    // much larger test values would need a cast.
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
    // Small numbers and the keys of fields 1 to 15 take this path and skip the loop. A byte below
    // 0x80 has no continuation bit and is the value itself.
    if (p < end && *p < 0x80) {  // the common one-byte case
        *v = *p++;
        return true;
    }
    // Seven bits per byte, lowest group first: for AC 02, 0xAC gives 44 with the continuation bit
    // set, 0x02 gives 2 << 7 = 256, and the result is 300.
    uint64_t out = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits in groups of seven. In the tenth byte
    // just the lowest bit still fits; the others are shifted out.
    for (int shift = 0; shift < 70 && p < end; shift += 7) {
        const uint8_t b = *p++;
        out |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            *v = out;
            return true;
        }
    }
    // p may have moved by now and *v is unchanged, so a caller must give up instead of carrying on
    // from here.
    return false;
}

// A raw wire walk: every key and value decoded, length-delimited fields at depth 0 walked
// as nested messages when `nestTop` says so.
bool walk(const uint8_t* p, const uint8_t* end, int depth, bool (*nestTop)(int), int64_t* sum) {
    while (p < end) {
        uint64_t k = 0;
        uint64_t v = 0;
        // A key holds the field number above its three lowest bits and the wire type in them: 0x0A
        // is field 1 with type 2.
        if (!readVarint(p, end, &k)) return false;
        switch (k & 7) {
            case 0:
                if (!readVarint(p, end, &v)) return false;
                *sum += static_cast<int64_t>(v);
                break;
            // Fixed-width values are stepped over after a length check and do not enter the sum.
            case 1:
                if (end - p < 8) return false;
                p += 8;
                break;
            case 2:
                // The length is checked against the bytes left before p is moved, so an oversized
                // value cannot carry the pointer past the end. The cast is sound because p does
                // not pass end.
                if (!readVarint(p, end, &v) || v > static_cast<uint64_t>(end - p)) return false;
                // Asked at depth 0 alone: a message inside a nested message counts by its length,
                // just like a string.
                if (depth == 0 && nestTop(static_cast<int>(k >> 3))) {
                    // The end of the field is the end of the nested walk, so a damaged inner
                    // length cannot read into the fields that follow.
                    if (!walk(p, p + v, depth + 1, nestTop, sum)) return false;
                } else {
                    *sum += static_cast<int64_t>(v);
                }
                // The nested call moved its own copy of p, so the whole field is still to be
                // skipped here.
                p += v;
                break;
            case 5:
                if (end - p < 4) return false;
                p += 4;
                break;
            // The group markers, types 3 and 4, and the unassigned types 6 and 7 end the walk as a
            // failure.
            default:
                return false;
        }
    }
    return true;
}

// Callers name M explicitly: a lambda cannot be used to deduce M through a function pointer, but
// converts to one once M is known. For the same reason the lambdas passed in must not capture
// anything.
template <typename M>
void runComparison(benchmark::State& state, const std::string& body, int64_t (*read)(const M&),
                   bool (*nestTop)(int)) {
    using Clock = std::chrono::steady_clock;
    // Unsigned bytes, because plain char may be signed, and then the test against 0x80 in
    // readVarint would not work.
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    std::chrono::nanoseconds parseTime{0};
    std::chrono::nanoseconds walkTime{0};
    // One message serves the whole run, so later parses can reuse storage it already holds, which
    // a message declared inside the loop could not do.
    M message;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int64_t sum = 0;
        // A failed parse reads nothing and leaves the sum at zero, which would time something
        // other than a full read.
        if (q7proto::parse(body.data(), body.size(), &message) == q7proto::ParseResult::Ok) sum = read(message);
        benchmark::DoNotOptimize(sum);
        // One clock reading closes the parse side and opens the walk side, so both are measured
        // next to each other in the same iteration.
        const auto t1 = Clock::now();
        int64_t walked = 0;
        bool ok = walk(bytes, bytes + body.size(), 0, nestTop, &walked);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(walked);
        const auto t2 = Clock::now();
        parseTime += t1 - t0;
        walkTime += t2 - t1;
    }
    // The counters are set as plain numbers, so the totals are divided by the iteration count here
    // to give nanoseconds per body.
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(body.size());
    state.counters["parse_read_ns"] = static_cast<double>(parseTime.count()) / n;
    state.counters["walk_ns"] = static_cast<double>(walkTime.count()) / n;
    // Guards the division if the clock saw no time pass on the walk side. A parse total of 400,000
    // ns over a walk total of 100,000 ns gives 4.0, within the goal.
    state.counters["ratio"] = walkTime.count() > 0
                                  ? static_cast<double>(parseTime.count()) / static_cast<double>(walkTime.count())
                                  : 0.0;
}

void BM_AllNpc500(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the body is built on the first call.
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
// Without manual time, the library's own time column covers parse and walk together; the separate
// figures are in the counters.
BENCHMARK(BM_AllNpc500);

void BM_CharacterInfoFull(benchmark::State& state) {
    static const std::string body = characterBody();
    // The walk enters field 82 and counts the other length-delimited fields by their size.
    runComparison<qp::CharacterInfo>(state, body, readCharacter, [](int number) { return number == 82; });
}
BENCHMARK(BM_CharacterInfoFull);

// ---- A whole battle and a large award list ----------------------------------------------

int64_t readBuff(const qp::BuffEffect& e) {
    return e.actorid() + e.leaderid() + e.mifatypeid() + e.iconactiviated();
}

int64_t readAction(const qp::BattleActionResult& a) {
    int64_t s = a.leaderid() + a.actorid() + a.action() + a.value();
    for (const qp::BuffEffect& e : a.prebuffeffect()) s += readBuff(e);
    for (const qp::BuffEffect& e : a.postbuffeffect()) s += readBuff(e);
    // An action can hold further actions, so this calls itself until it reaches one with no
    // consequences. The depth is that of the data.
    for (const qp::BattleActionResult& c : a.consequence()) s += readAction(c);
    return s;
}

int64_t readGroup(const qp::BattleGroup& g) {
    int64_t s = g.leaderid() + g.battlepower() + static_cast<int64_t>(g.leadername().size());
    for (const qp::BattleActor& a : g.actors()) {
        s += a.id() + a.typeid_() + a.maxhp() + a.magic() + static_cast<int64_t>(a.name().size() + a.code().size());
        s += a.quality() + a.seq();
        // A repeated number is read element by element, so the cost of reaching each value is part
        // of the reading time.
        for (int k = 0; k < a.bufftype_size(); ++k) s += a.bufftype(k);
    }
    return s;
}

int64_t readBattle(const qp::BattleResult& b) {
    int64_t s = b.win() + b.star() + readGroup(b.attacker()) + readGroup(b.defender());
    const qp::BattleAward& a = b.award();
    s += a.coin() + a.cexp() + a.levelup() + a.levelupdollar() + a.newcexp() + a.oldlevel() + a.arenascore();
    s += a.sectfeats() + a.sectcredit();
    for (const qp::NpcExpAward& e : a.npcawards()) s += e.id() + e.exp() + e.levelup() + e.newexp() + e.oldlevel() + e.type();
    s += b.attackerfirst() + b.battletype() + static_cast<int64_t>(b.battlename().size()) + b.tripleaward();
    // Counted by number of entries; the fields inside them are not read.
    s += b.otheraward_size();
    for (const qp::BattleRoundResult& r : b.rounds()) {
        s += r.finished();
        for (const qp::BattleActionResult& t : r.turns()) s += readAction(t);
        for (const qp::BuffEffect& e : r.prebuffeffect()) s += readBuff(e);
    }
    for (const qp::FailStat& f : b.failstat()) s += f.id() + f.failedround() + f.alldamage();
    s += b.liudaolevelstar() + b.beststar() + b.levelid() + b.skiptype();
    return s;
}

// Which length-delimited fields of a message are messages themselves, and of what shape.
struct WalkShape {
    // Indexed by field number, with null for a field that is not to be entered. Slots 0 to 15
    // exist, so walkTree can descend into fields below 16 and no others.
    const WalkShape* child[16];
};

// A raw wire walk that descends into every nested message that `shape` names.
bool walkTree(const uint8_t* p, const uint8_t* end, const WalkShape& shape, int64_t* sum) {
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
            case 2: {
                if (!readVarint(p, end, &v) || v > static_cast<uint64_t>(end - p)) return false;
                const uint64_t number = k >> 3;
                // The range test must come before the lookup, since a number from the wire can be
                // far larger than the table. Key 0x5A is 90, or 11 << 3 plus 2, so it looks up
                // child[11].
                const WalkShape* sub = number < 16 ? shape.child[number] : nullptr;
                if (sub != nullptr) {
                    // A shape may name itself, yet the recursion ends: the nested body lies inside
                    // its parent after the key and length, so it is shorter at every level.
                    if (!walkTree(p, p + v, *sub, sum)) return false;
                } else {
                    *sum += static_cast<int64_t>(v);
                }
                p += v;
                break;
            }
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

// The shapes of a battle body, linked by pointers between members of the same object. A copy would
// still point into the original, so the one instance is shared by reference. The empty braces set
// every child to null, and the constructor fills in just the fields to enter.
struct BattleShapes {
    WalkShape flat{}, action{}, round{}, group{}, award{}, result{};
    BattleShapes() {
        action.child[6] = action.child[7] = &flat;
        // Points back to itself, the counterpart of the recursion in readAction: one shape
        // describes nested actions of any depth.
        action.child[11] = &action;
        round.child[1] = &action;
        round.child[3] = &flat;
        group.child[2] = &flat;
        award.child[11] = &flat;
        result.child[3] = result.child[4] = &group;
        result.child[5] = &award;
        result.child[8] = &flat;
        result.child[11] = &round;
        result.child[12] = &flat;
    }
};

const BattleShapes& battleShapes() {
    // Built on the first call and kept until the program ends, so the addresses stored inside the
    // shapes stay valid.
    static const BattleShapes shapes;
    return shapes;
}

void BM_BattleResult8v8(benchmark::State& state) {
    static const std::string body = benchbattle::battleBody();
    using Clock = std::chrono::steady_clock;
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    const WalkShape& shape = battleShapes().result;
    qp::BattleResult check;
    // Checked once before timing, because inside the loop a failed parse would merely leave the
    // sum at zero and produce a ratio that means nothing.
    if (q7proto::parse(body.data(), body.size(), &check) != q7proto::ParseResult::Ok) {
        state.SkipWithError("the battle body does not parse");
        return;
    }
    std::chrono::nanoseconds parseTime{0};
    std::chrono::nanoseconds walkTime{0};
    qp::BattleResult message;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int64_t sum = 0;
        // Parsing and reading are timed together, so any work put off until a field is read still
        // counts.
        if (q7proto::parse(body.data(), body.size(), &message) == q7proto::ParseResult::Ok) sum = readBattle(message);
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        int64_t walked = 0;
        // The root shape is that of the result; the walk finds its way to groups, rounds and
        // actions through the child pointers.
        bool ok = walkTree(bytes, bytes + body.size(), shape, &walked);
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
    // Total over total, so long iterations weigh more than they would in a mean of per-iteration
    // ratios.
    state.counters["ratio"] = walkTime.count() > 0
                                  ? static_cast<double>(parseTime.count()) / static_cast<double>(walkTime.count())
                                  : 0.0;
}
BENCHMARK(BM_BattleResult8v8);

void fillItem(qp::Item* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_name("name");
    // Offset from a 40-bit base like the id, so the entry carries several six-byte varints and not
    // just small numbers.
    r->set_typeid_(900000000000LL + i);
    r->set_count(4 + i);
    r->set_remainingseconds(900000000000LL + i);
    r->set_alreadytopupmoney(6 + i);
    r->set_opendollar(7 + i);
    r->set_requiredtopupmoney(8 + i);
    r->set_seq(11 + i);
}

int64_t readItem(const qp::Item& r) {
    int64_t s = 0;
    s += r.id();
    s += static_cast<int64_t>(r.name().size());
    s += r.typeid_();
    s += r.count();
    s += r.remainingseconds();
    s += r.alreadytopupmoney();
    s += r.opendollar();
    s += r.requiredtopupmoney();
    s += r.seq();
    return s;
}

// An entry made of numbers alone, without a string, so parsing it needs no text storage.
void fillMagicFragment(qp::MagicFragment* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_typeid_(900000000000LL + i);
    r->set_magictypeid(900000000000LL + i);
    r->set_index(4 + i);
    r->set_count(5 + i);
    r->set_seq(11 + i);
}

int64_t readMagicFragment(const qp::MagicFragment& r) {
    int64_t s = 0;
    s += r.id();
    s += r.typeid_();
    s += r.magictypeid();
    s += r.index();
    s += r.count();
    s += r.seq();
    return s;
}

void fillHorse(qp::Horse* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_equiptorid(900000000000LL + i);
    r->set_typeid_(900000000000LL + i);
    r->set_todaytrainingtimes(4 + i);
    r->set_level(6 + i);
    r->set_name("name");
    r->set_battlepower(8 + i);
    r->set_exp(9 + i);
    r->set_nextlevelexp(10 + i);
    r->set_attack(11 + i);
    r->set_defense(12 + i);
    r->set_magic(13 + i);
    r->set_hp(14 + i);
    // Three consecutive numbers per entry: for i = 5 they are 5, 6 and 7. This is the one repeated
    // field in the seven kinds of entry.
    for (int k = 0; k < 3; ++k) r->add_geniusids(i + k);
    r->set_seq(21 + i);
    r->set_satisfied(i % 2 == 0);
}

int64_t readHorse(const qp::Horse& r) {
    int64_t s = 0;
    s += r.id();
    s += r.equiptorid();
    s += r.typeid_();
    s += r.todaytrainingtimes();
    s += r.level();
    s += static_cast<int64_t>(r.name().size());
    s += r.battlepower();
    s += r.exp();
    s += r.nextlevelexp();
    s += r.attack();
    s += r.defense();
    s += r.magic();
    s += r.hp();
    // Goes by the size found in the parsed message instead of the three that fillHorse adds, so
    // the two need not agree on a count.
    for (int k = 0; k < r.geniusids_size(); ++k) s += r.geniusids(k);
    s += r.seq();
    s += r.satisfied();
    return s;
}

void fillEquip(qp::Equip* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_equiptorid(900000000000LL + i);
    r->set_typeid_(900000000000LL + i);
    r->set_level(6 + i);
    r->set_name("name");
    r->set_battlepower(8 + i);
    r->set_attack(11 + i);
    r->set_defense(12 + i);
    r->set_magic(13 + i);
    r->set_hp(14 + i);
    r->set_seq(21 + i);
    // True for even entries, so both values of the flag occur across the list.
    r->set_satisfied(i % 2 == 0);
}

int64_t readEquip(const qp::Equip& r) {
    int64_t s = 0;
    s += r.id();
    s += r.equiptorid();
    s += r.typeid_();
    s += r.level();
    s += static_cast<int64_t>(r.name().size());
    s += r.battlepower();
    s += r.attack();
    s += r.defense();
    s += r.magic();
    s += r.hp();
    s += r.seq();
    s += r.satisfied();
    return s;
}

void fillMagic(qp::Magic* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_name("name");
    r->set_typeid_(900000000000LL + i);
    r->set_category(qp::MAGIC_CATEGORY_3);
    r->set_power(5 + i);
    r->set_equippart(qp::MAGIC_PART_3);
    r->set_level(7 + i);
    r->set_equiptorid(900000000000LL + i);
    r->set_battlepower(9 + i);
    r->set_exp(10 + i);
    // Halves are exact in binary floating point, so these values survive serialising and parsing
    // without rounding.
    r->set_buffattack(i + 0.5);
    r->set_buffdefense(i + 0.5);
    r->set_buffmagic(i + 0.5);
    r->set_buffhp(i + 0.5);
    r->set_magicpower(15 + i);
    r->set_nextlevelexp(21 + i);
    r->set_seq(31 + i);
    r->set_satisfied(i % 2 == 0);
}

int64_t readMagic(const qp::Magic& r) {
    int64_t s = 0;
    s += r.id();
    s += static_cast<int64_t>(r.name().size());
    s += r.typeid_();
    s += r.category();
    s += r.power();
    s += r.equippart();
    s += r.level();
    s += r.equiptorid();
    s += r.battlepower();
    s += r.exp();
    // The cast drops the fraction, so 3.5 adds 3. It keeps the running sum an integer; the field
    // is still fetched and converted.
    s += static_cast<int64_t>(r.buffattack());
    s += static_cast<int64_t>(r.buffdefense());
    s += static_cast<int64_t>(r.buffmagic());
    s += static_cast<int64_t>(r.buffhp());
    s += r.magicpower();
    s += r.nextlevelexp();
    s += r.seq();
    s += r.satisfied();
    return s;
}

void fillSpirit(qp::Spirit* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_name("name");
    r->set_typeid_(900000000000LL + i);
    r->set_count(4 + i);
    r->set_seq(11 + i);
}

int64_t readSpirit(const qp::Spirit& r) {
    int64_t s = 0;
    s += r.id();
    s += static_cast<int64_t>(r.name().size());
    s += r.typeid_();
    s += r.count();
    s += r.seq();
    return s;
}

// Mostly small numbers in many separate fields, so key decoding weighs heavily against the few
// bytes of value behind each key.
void fillBook(qp::Book* r, int i) {
    r->set_id(900000000000LL + i);
    r->set_equiptorid(900000000000LL + i);
    r->set_typeid_(900000000000LL + i);
    r->set_level(4 + i);
    r->set_battlepower(5 + i);
    r->set_exp(6 + i);
    r->set_equippart(qp::BOOK_PART_7);
    r->set_attackinc(11 + i);
    r->set_defenseinc(12 + i);
    r->set_hpinc(13 + i);
    r->set_magicinc(14 + i);
    r->set_waterinc(15 + i);
    r->set_fireinc(16 + i);
    r->set_thunderinc(17 + i);
    r->set_poisoninc(18 + i);
    r->set_commonattackinc(19 + i);
    r->set_magicpowerinc(20 + i);
    r->set_commondefinc(21 + i);
    r->set_magicdefinc(22 + i);
    r->set_waterdefinc(23 + i);
    r->set_firedefinc(24 + i);
    r->set_thunderdefinc(25 + i);
    r->set_poisondefinc(36 + i);
}

int64_t readBook(const qp::Book& r) {
    int64_t s = 0;
    s += r.id();
    s += r.equiptorid();
    s += r.typeid_();
    s += r.level();
    s += r.battlepower();
    s += r.exp();
    s += r.equippart();
    s += r.attackinc();
    s += r.defenseinc();
    s += r.hpinc();
    s += r.magicinc();
    s += r.waterinc();
    s += r.fireinc();
    s += r.thunderinc();
    s += r.poisoninc();
    s += r.commonattackinc();
    s += r.magicpowerinc();
    s += r.commondefinc();
    s += r.magicdefinc();
    s += r.waterdefinc();
    s += r.firedefinc();
    s += r.thunderdefinc();
    s += r.poisondefinc();
    return s;
}

// 100 entries in each of the seven lists.
std::string awardListBody() {
    qp::GetAwardList list;
    for (int i = 0; i < 100; ++i) {
        // The seven lists grow side by side from the same index, so entry i of one list has the
        // same base id as entry i of the others.
        fillItem(list.add_items(), i);
        fillMagicFragment(list.add_frags(), i);
        fillHorse(list.add_horses(), i);
        fillEquip(list.add_equips(), i);
        fillMagic(list.add_magics(), i);
        fillSpirit(list.add_spirits(), i);
        fillBook(list.add_books(), i);
    }
    std::string out;
    q7proto::serialize(list, &out);
    return out;
}

// Reads the lists one after another, in contrast to the interleaved filling, and passes each entry
// by reference so that no copying is timed.
int64_t readAwardList(const qp::GetAwardList& list) {
    int64_t s = 0;
    for (const qp::Item& r : list.items()) s += readItem(r);
    for (const qp::MagicFragment& r : list.frags()) s += readMagicFragment(r);
    for (const qp::Horse& r : list.horses()) s += readHorse(r);
    for (const qp::Equip& r : list.equips()) s += readEquip(r);
    for (const qp::Magic& r : list.magics()) s += readMagic(r);
    for (const qp::Spirit& r : list.spirits()) s += readSpirit(r);
    for (const qp::Book& r : list.books()) s += readBook(r);
    return s;
}

void BM_GetAwardList100(benchmark::State& state) {
    static const std::string body = awardListBody();
    qp::GetAwardList check;
    // The empty test is needed as well: zero bytes are a valid encoding of a message with nothing
    // set, so an empty body could parse without error and leave nothing to measure.
    if (body.empty() || q7proto::parse(body.data(), body.size(), &check) != q7proto::ParseResult::Ok) {
        state.SkipWithError("the award list body does not parse");
        return;
    }
    // Fields 1 to 7 are entered as messages. Inside an entry the walk is at depth 1, where a name
    // or any other length-delimited field counts by its length.
    runComparison<qp::GetAwardList>(state, body, readAwardList, [](int number) { return number >= 1 && number <= 7; });
}
BENCHMARK(BM_GetAwardList100);

}  // namespace
