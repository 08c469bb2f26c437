/*
 * Assembles the tutorial's scripted replies from literals and the few ids and names passed in; no
 * value is looked up or calculated. firstBattle is the largest, with small helpers appending
 * actors, damage totals, experience awards and turns to its nested messages. The parts are tied
 * together by ids alone, so an actor id in a turn, or the wearer id on a weapon, must equal the id
 * given to the fighter or companion it means. The builders share no mutable state and return their
 * messages by value.
 */
#include "Classes/main/protocol/tutorial/TutorialMessages.h"

namespace q7tutorial {

namespace qp = ::Q7::Protocol;

namespace {

// The enemy side's leader id and the enemies' template id.
constexpr int64_t kEnemyLeader = -1;
constexpr int64_t kEnemyTypeId = 11270;

void addActor(qp::BattleGroup* group, int64_t id, int64_t typeId, int32_t maxHp, int32_t magic,
              const std::string& name) {
    // The group owns the actor that add_actors returns, and the order of the calls is the order of
    // the list. The underscore in set_typeid_ comes from the protobuf generator, because typeid is
    // a C++ keyword.
    qp::BattleActor* actor = group->add_actors();
    actor->set_id(id);
    actor->set_typeid_(typeId);
    actor->set_maxhp(maxHp);
    actor->set_magic(magic);
    actor->set_name(name);
}

// The total is passed in as a literal and not summed from the turns, so editing a turn leaves it
// unchanged.
void addFailStat(qp::BattleResult* battle, int64_t id, int32_t allDamage) {
    qp::FailStat* stat = battle->add_failstat();
    stat->set_id(id);
    stat->set_failedround(0);
    stat->set_alldamage(allDamage);
}

void addExpAward(qp::BattleAward* award, int64_t id) {
    qp::NpcExpAward* exp = award->add_npcawards();
    exp->set_id(id);
    // The 58 here is the same figure firstBattle gives the award as cexp and newcexp, but it is
    // written separately in each place.
    exp->set_exp(58);
    exp->set_newexp(58);
    exp->set_oldlevel(1);
    exp->set_type(qp::EXP_TYPE_1);
}

// One row of the turn table: who acts, what they do, and who is hit for how much. Rows are filled
// by position and all fields but the action are int64_t, so two swapped ids still compile. An
// actor id is paired with its leader id, which tells the sides apart.
struct Turn {
    int64_t leader;
    int64_t actor;
    qp::BattleActionType action;
    int64_t value;
    int64_t hitLeader;
    int64_t hitActor;
    int64_t damage;
};

void addTurn(qp::BattleRoundResult* round, const Turn& t) {
    qp::BattleActionResult* turn = round->add_turns();
    turn->set_leaderid(t.leader);
    turn->set_actorid(t.actor);
    turn->set_action(t.action);
    turn->set_value(t.value);
    // The hit is nested in the turn and uses the same message type; its action is fixed here, so a
    // table row cannot choose another consequence.
    qp::BattleActionResult* hit = turn->add_consequence();
    hit->set_leaderid(t.hitLeader);
    hit->set_actorid(t.hitActor);
    hit->set_action(qp::BATTLE_ACTION_TYPE_HIT);
    hit->set_value(t.damage);
}

}  // namespace

qp::BattleResult firstBattle(const Fighter& player, const Fighter& companion, const std::string& enemyName) {
    const int64_t p = player.id;
    const int64_t c = companion.id;
    qp::BattleResult battle;
    battle.set_win(true);
    battle.set_star(3);
    // Agrees with the turn table, whose first two rows belong to the player's side.
    battle.set_attackerfirst(true);
    battle.set_battletype(qp::BATTLE_TYPE_4);
    battle.set_battlename(enemyName);
    battle.set_tripleaward(false);
    battle.set_beststar(0);
    battle.set_levelid(0);
    battle.set_skiptype(qp::SKIP_BATTLE_TYPE_NEVER);

    qp::BattleGroup* attacker = new qp::BattleGroup;
    attacker->set_leaderid(p);
    attacker->set_battlepower(2082);
    attacker->set_leadername(player.name);
    addActor(attacker, p, player.typeId, 440, 300, player.name);
    addActor(attacker, c, companion.typeId, 300, 40, companion.name);
    // The battle takes ownership of the group here and deletes it with itself, so it must not be
    // deleted separately. The defender and the award are handed over the same way.
    battle.set_allocated_attacker(attacker);

    addFailStat(&battle, p, 600);
    addFailStat(&battle, c, 560);

    qp::BattleGroup* defender = new qp::BattleGroup;
    defender->set_leaderid(kEnemyLeader);
    defender->set_battlepower(0);
    defender->set_leadername(enemyName);
    // The ids 1 and 2 of the two enemies are the ones the turn table uses beside kEnemyLeader;
    // they have to change together.
    addActor(defender, 1, kEnemyTypeId, 500, 84, enemyName);
    addActor(defender, 2, kEnemyTypeId, 500, 84, enemyName);
    battle.set_allocated_defender(defender);

    qp::BattleAward* award = new qp::BattleAward;
    award->set_coin(12);
    award->set_cexp(58);
    award->set_levelup(0);
    award->set_newcexp(58);
    addExpAward(award, p);
    addExpAward(award, c);
    battle.set_allocated_award(award);

    const qp::BattleActionType attack = qp::BATTLE_ACTION_TYPE_ATTACK;
    // The damage fits the scripted win: enemy 1 takes 200 + 400 = 600 and enemy 2 takes 280 + 233
    // = 513, each against 500 hit points. The player keeps 440 - 260 = 180 and the companion 300 -
    // 280 = 20. Nothing checks this, so new numbers need the same sums.
    const Turn turns[] = {
        {p, p, attack, 1, kEnemyLeader, 1, 200},
        {p, c, attack, 1, kEnemyLeader, 2, 280},
        {kEnemyLeader, 1, attack, 1, p, p, 260},
        {kEnemyLeader, 2, attack, 1, p, c, 280},
        {p, p, qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK, 20059, kEnemyLeader, 1, 400},
        {p, c, attack, 1, kEnemyLeader, 2, 233},
    };
    qp::BattleRoundResult* round = battle.add_rounds();
    round->set_finished(true);
    for (const Turn& t : turns) addTurn(round, t);
    return battle;
}

qp::GetLevelRecords stageRecords() {
    qp::GetLevelRecords records;
    // The zeros are set explicitly because an unset field is absent from the message even though
    // its getter also returns 0, and q7proto::serialize refuses a message that lacks a required
    // field.
    records.set_currentsceneid(0);
    records.set_currentlevelid(0);
    records.set_nextsweeptime(0);
    return records;
}

qp::EvolveLevel evolveLevelSucceeded() {
    qp::EvolveLevel level;
    level.set_success(true);
    return level;
}

qp::Evolve evolve(int64_t originalActor) {
    qp::Evolve e;
    e.set_originalactor(originalActor);
    return e;
}

qp::NewNpc transformedCompanion(const TransformedCompanion& made) {
    constexpr int64_t kCompanionId = 10086;
    constexpr int64_t kWeaponId = 10087;
    qp::NewNpc reply;
    qp::Npc* npc = reply.mutable_thenpc();
    npc->set_id(kCompanionId);
    npc->set_name(made.name);
    npc->set_typeid_(made.typeId);
    npc->set_attack(300);
    npc->set_defense(160);
    npc->set_level(1);
    npc->set_magic(160);
    npc->set_maxhp(520);
    npc->set_position(2);
    npc->set_npcclass(made.npcClass);
    npc->set_ismain(false);
    npc->set_battlepower(0);
    npc->set_relation(2);
    npc->set_evolvelevel(0);
    npc->set_inhufa(false);
    // The four base figures equal the attack, defence, hit points and magic set above: 300, 160,
    // 520 and 160.
    npc->set_baseattack(300);
    npc->set_basedefense(160);
    npc->set_basehp(520);
    npc->set_basemagic(160);
    npc->set_activatedmifaindex(0);
    npc->set_inxiulian(false);
    npc->set_exp(0);
    npc->set_nextlevelexp(100);
    npc->set_potential(0);
    npc->set_seq(0);

    qp::Magic* weapon = reply.mutable_geniusmagic();
    weapon->set_id(kWeaponId);
    weapon->set_name(made.weaponName);
    weapon->set_typeid_(made.weaponTypeId);
    weapon->set_category(qp::MAGIC_CATEGORY_3);
    weapon->set_buffattack(0);
    weapon->set_buffdefense(10);
    weapon->set_buffhp(0);
    weapon->set_buffmagic(0);
    weapon->set_seq(0);
    weapon->set_magicpower(10);
    weapon->set_power(10);
    weapon->set_level(1);
    // Ties the weapon to the companion built above; both places use kCompanionId, so the link
    // survives a change of the id.
    weapon->set_equiptorid(kCompanionId);
    weapon->set_equippart(qp::MAGIC_PART_1);
    weapon->set_exp(0);
    weapon->set_nextlevelexp(100);
    weapon->set_satisfied(false);
    weapon->set_battlepower(0);
    return reply;
}



// ---- Temple -----------------------------------------------------------------------------

namespace {

// A scripted temple award: one unit of a template, shown as a preview, never "satisfied".
void addTempleAward(qp::CompleteTempleTask* reply, qp::EntityType kind, int64_t typeId) {
    qp::Award* award = reply->add_awardlist();
    award->set_entitytype(kind);
    // The first mutable_shadowentity call creates the nested entity and the next one returns the
    // same object, so both values land in one entity.
    award->mutable_shadowentity()->set_typeid_(typeId);
    award->mutable_shadowentity()->set_count(1);
    award->set_preview(true);
    award->set_satisfied(false);
}

}  // namespace

qp::CompleteTempleTask guideTempleTaskReply() {
    qp::CompleteTempleTask reply;
    reply.set_merit(100);
    reply.set_believer(100);
    reply.set_nexttaskindex(51);
    reply.set_battlewin(true);
    addTempleAward(&reply, qp::ENTITY_TYPE_MAGIC, 20008);
    reply.set_horsetypeid(60015);
    return reply;
}

// Unlike guideTempleTaskReply, this leaves battlewin and horsetypeid unset, and the award is
// equipment instead of a magic weapon.
qp::CompleteTempleTask tutorialTempleTaskReply(int32_t nextTaskIndex, int64_t equipTypeId) {
    qp::CompleteTempleTask reply;
    reply.set_merit(100);
    reply.set_believer(100);
    reply.set_nexttaskindex(nextTaskIndex);
    addTempleAward(&reply, qp::ENTITY_TYPE_EQUIP, equipTypeId);
    return reply;
}

// All three parameters are int64_t, so the compiler does not notice swapped arguments; the order
// is mount instance, wearer, mount template.
qp::CaptureHorseResult tutorialCaptureHorseResult(int64_t horseId, int64_t equiptorId, int64_t horseTypeId) {
    qp::CaptureHorseResult result;
    result.set_success(true);
    qp::Horse* horse = result.mutable_horse();
    horse->set_id(horseId);
    horse->set_equiptorid(equiptorId);
    horse->set_typeid_(horseTypeId);
    horse->set_todaytrainingtimes(0);
    horse->set_level(1);
    horse->set_battlepower(255);
    horse->set_exp(0);
    horse->set_nextlevelexp(100);
    horse->set_satisfied(false);
    return result;
}

}  // namespace q7tutorial
