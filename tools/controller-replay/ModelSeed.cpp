/*
 * Fills the player held by PersonManager, and the stage tables held by TaskManager, with chosen
 * state. The constructor finds or makes the player; the chained calls then write plain fields, or
 * build one record and add it to one of the player's lists. Text arguments are stored as given,
 * without parsing or range checks. Order matters: player() goes before mail(Letter) and speak(),
 * which read the player's id, and lineup() goes after the companions.
 */
#include "tools/controller-replay/ModelSeed.h"

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"

namespace controllerprobe {

ModelSeed::ModelSeed() {
    PersonManager* people = PersonManager::getInstance();
    if (people->getPerson() == nullptr) {
        // The manager holds the player from here on, as after the first login reply.
        people->setPerson(new Person());
    }
    // The seed keeps this plain pointer, so it goes on writing to the same player even if the
    // manager is later given another.
    m_person = people->getPerson();
}

ModelSeed& ModelSeed::player(const std::string& id, const std::string& name, const std::string& level) {
    m_person->id = id;
    m_person->name = name;
    m_person->level = level;
    return *this;
}

ModelSeed& ModelSeed::figures(const std::string& vipLevel, const std::string& stamina) {
    vip(vipLevel);
    m_person->stamina = stamina;
    return *this;
}

// Position "0" means the bench, as for the third companion of standard(). The position is only
// stored here, so lineup() has to run after the last companion.
ModelSeed& ModelSeed::companion(const std::string& id, const std::string& typeId, const std::string& position,
                                const std::string& level, const std::string& evolveLevel, bool isMain) {
    auto* npc = new NPC();
    npc->npcKind = 1;
    npc->id = id;
    npc->typeID = typeId;
    npc->position = position;
    npc->level = level;
    npc->evolvelevel = evolveLevel;
    npc->ismain = isMain;
    npc->quality = "1";
    npc->battlepower = "100";
    m_person->addNpc(npc);
    // Gives up the reference that new created. The pointer must not be used after this, which
    // holds for the other records built this way too.
    npc->release();
    return *this;
}

// The owner is a companion's id, or "0" for a piece nobody wears. It is not looked up, so a piece
// can name a companion that was never added.
ModelSeed& ModelSeed::equip(const std::string& id, const std::string& typeId, const std::string& owner,
                            const std::string& level, const std::string& type) {
    auto* piece = new Equipe();
    piece->id = id;
    piece->typeID = typeId;
    piece->equiptorid = owner;
    piece->level = level;
    piece->type = type;
    piece->quality = "1";
    piece->battlepower = "10";
    m_person->addEquip(piece);
    piece->release();
    return *this;
}

ModelSeed& ModelSeed::magic(const std::string& id, const std::string& typeId, const std::string& owner,
                            const std::string& part, const std::string& level) {
    auto* weapon = new MagicWeapon();
    weapon->id = id;
    weapon->typeID = typeId;
    weapon->equiptorid = owner;
    weapon->equippart = part;
    weapon->level = level;
    weapon->quality = "1";
    weapon->exp = "0";
    weapon->nextlevelexp = "100";
    m_person->addMagic(weapon);
    weapon->release();
    return *this;
}

ModelSeed& ModelSeed::horse(const std::string& id, const std::string& typeId, const std::string& owner,
                            const std::string& level) {
    auto* mount = new HorseOne();
    mount->id = id;
    mount->typeID = typeId;
    mount->equiptorid = owner;
    mount->level = level;
    mount->quality = "1";
    m_person->addHorse(mount);
    mount->release();
    return *this;
}

ModelSeed& ModelSeed::item(const std::string& id, const std::string& typeId, const std::string& count) {
    auto* held = new sClient::Item();
    held->id = id;
    held->typeID = typeId;
    held->count = count;
    held->sortIndex = "0";
    m_person->addItem(held);
    held->release();
    return *this;
}

ModelSeed& ModelSeed::activityOpening(std::initializer_list<int> open) {
    // Clearing first makes each call replace the set of the call before; an empty list closes
    // every entry.
    m_person->activityopening.fill(false);
    for (int entry : open) {
        // The range is tested while the value is still signed: cast first, -1 would become a huge
        // index. For {-1, 0} the -1 is skipped and only entry 0 opens.
        if (entry >= 0 && entry < Person::kActivityFlags) m_person->activityopening[static_cast<size_t>(entry)] = true;
    }
    return *this;
}

ModelSeed& ModelSeed::spirit(const std::string& typeId, const std::string& count) {
    auto* stone = new SoulNPC();
    stone->npcKind = 2;
    stone->typeID = typeId;
    stone->count = count;
    stone->quality = "1";
    m_person->addSpirit(stone);
    stone->release();
    return *this;
}

ModelSeed& ModelSeed::mail(const std::string& id, const std::string& subject, int type) {
    auto* letter = new MailInfo();
    letter->id = id;
    letter->subject = subject;
    letter->type = type;
    letter->status = "0";
    letter->sendtime = "1700000000";
    m_person->addMail(letter);
    letter->release();
    return *this;
}

ModelSeed& ModelSeed::mail(const Letter& fields) {
    auto* letter = new MailInfo();
    letter->id = fields.id;
    letter->type = fields.kind;
    letter->senderid = fields.senderId;
    letter->sendername = fields.senderName;
    letter->subject = fields.subject;
    letter->content = fields.content;
    letter->hasattachment = fields.attached;
    letter->friendadded = fields.friendAdded;
    letter->sendtime = fields.sendTime;
    // The receiver is taken from the player as it is now; a later player() call does not reach
    // mails already added.
    letter->receiverid = m_person->id;
    letter->receivername = m_person->name;
    letter->status = "0";
    m_person->addMail(letter);
    letter->release();
    return *this;
}

ModelSeed& ModelSeed::vip(const std::string& level) {
    m_person->vip = level;
    return *this;
}

ModelSeed& ModelSeed::friendEntry(const std::string& id, const std::string& name, const std::string& level,
                                  int relation) {
    auto* entry = new FriendArena();
    entry->id = id;
    entry->name = name;
    entry->level = level;
    entry->relationType = relation;
    m_person->addFriend(entry);
    entry->release();
    return *this;
}

ModelSeed& ModelSeed::friendsLoaded(bool loaded) {
    m_person->setFriendsLoaded(loaded);
    return *this;
}

ModelSeed& ModelSeed::fansLoaded(bool loaded) {
    m_person->setFansLoaded(loaded);
    return *this;
}

ModelSeed& ModelSeed::speak(int channel, const std::string& speakerId, const std::string& name,
                            const std::string& text, const std::string& vip, const std::string& typeId) {
    auto* line = new Speaks();
    line->channel = channel;
    line->speakerid = speakerId;
    line->speakername = name;
    line->content = text;
    line->viplevel = vip;
    line->speakertypeid = typeId;
    // Compared with the id at this moment: after player("1001", ...) a line by "1001" is the
    // player's own, one by "1002" is not.
    line->isSelf = speakerId == m_person->id;
    // The chat list takes over the reference.
    m_person->addSpeak(line);
    return *this;
}

// Writes to the level tables TaskManager shares, not to the player, so the values stay for a later
// seed, even one with a new player, until something sets them again.
ModelSeed& ModelSeed::stage(const std::string& levelId, const std::string& star, const std::string& attacks) {
    if (TaskLevel* level = TaskManager::getInstance()->getTaskLevelByKey(levelId)) {
        level->star = star;
        level->attackCountToday = attacks;
    }
    return *this;
}

ModelSeed& ModelSeed::scenePeach(const std::string& sceneId, bool eaten) {
    if (TaskScene* scene = TaskManager::getInstance()->getSceneByKey(sceneId)) scene->peacheaten = eaten;
    return *this;
}

ModelSeed& ModelSeed::lineup() {
    m_person->updateLineup();
    return *this;
}

// Nothing is cleared first, so on a player that already has records these are added to them. The
// returned seed holds just the pointer, so it and its copies work on the same player.
ModelSeed ModelSeed::standard() {
    ModelSeed seed;
    seed.player("1001", "种子", "20")
        .companion("1", "10001", "1", "20", "0", true)
        .companion("2", "10002", "2", "10", "1")
        .companion("3", "10003", "0", "5")
        .equip("31", "30006", "1")
        .equip("32", "30006", "0")
        .magic("21", "20002", "1", "1")
        .magic("22", "20001", "0", "0")
        .horse("61", "60001", "1")
        .horse("62", "60009", "0")
        .item("41", "40016", "3")
        .item("42", "40013", "1")
        .spirit("10002", "4")
        .mail("501", "seed")
        .lineup();
    // The stage id comes from the loaded tables, so those have to be loaded first; an id of 0 or
    // below skips the stage step and leaves the rest of the seed as built.
    const int first = TaskManager::getInstance()->getFirstLevelId();
    if (first > 0) seed.stage(std::to_string(first), "3", "1");
    return seed;
}

}  // namespace controllerprobe
