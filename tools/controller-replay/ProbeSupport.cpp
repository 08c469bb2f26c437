/*
 * Feeds messages to the controllers and turns what they post into text. dispatch() sends bytes
 * through MessageHandler, a PostLog alive at that time records the notifications that follow, and
 * summarize() renders each posted object so that runs can be compared. The observer-row lookups
 * give the message class listed for a name, and newMessage() makes an empty instance of such a
 * class. loadGameData() has to succeed before anything that needs the language texts or config
 * tables runs.
 */
#include "tools/controller-replay/ProbeSupport.h"

#include <cstring>
#include <filesystem>

#include <google/protobuf/message_lite.h>

#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/protocol/ProtocolCatalogue.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCNotificationCenter.h"

namespace controllerprobe {

namespace {

// The list is included with POSTED_NAME defined to emit its argument and a comma, so each entry
// there becomes one array element. Names are added in that list, not here.
const char* const kPostedNames[] = {
#define POSTED_NAME(name) name,
#include "tools/controller-replay/PostedNames.inc"
#undef POSTED_NAME
};

// "attacker=1001 \"Replay\" power=2082 actors=2" of one side of a battle record.
std::string side(const char* label, const DT_BattleGroup* group) {
    if (group == nullptr) return std::string(label) + "=none";
    return std::string(label) + "=" + std::to_string(group->getLeaderId()) + " \"" + group->getLeaderName() +
           "\" power=" + std::to_string(group->getBattlePower()) +
           " actors=" + std::to_string(group->getActors() != nullptr ? group->getActors()->count() : 0);
}

// The first cast that fits decides the text. A cast to a base class also fits its derived classes,
// so a derived type has to be tested before its base; keep NPC and SoulNPC ahead of Character. A
// type with no branch gives just "object", so two different ones look alike in a log.
std::string record(engine::CCObject* object) {
    if (auto* battle = dynamic_cast<DT_BattleResult*>(object)) {
        return "DT_BattleResult type=" + std::to_string(battle->getBattleType()) +
               " win=" + (battle->getWin() ? "true" : "false") + " star=" + std::to_string(battle->getStar()) +
               " levelId=" + std::to_string(battle->getLevelId()) + " " + side("attacker", battle->getAttacker()) +
               " " + side("defender", battle->getDefender()) +
               " rounds=" + std::to_string(battle->getRounds() != nullptr ? battle->getRounds()->count() : 0);
    }
    if (auto* npc = dynamic_cast<NPC*>(object)) return "NPC id=" + npc->id + " typeID=" + npc->typeID;
    if (auto* soul = dynamic_cast<SoulNPC*>(object)) return "SoulNPC typeID=" + soul->typeID + " count=" + soul->count;
    if (auto* character = dynamic_cast<Character*>(object)) return "Character typeID=" + character->typeID;
    if (auto* award = dynamic_cast<AwardData*>(object)) {
        return "AwardData type=" + std::to_string(award->type) + " id=" + award->id + " count=" + award->count;
    }
    if (auto* equip = dynamic_cast<Equipe*>(object)) return "Equipe id=" + equip->id + " typeID=" + equip->typeID;
    if (auto* item = dynamic_cast<sClient::Item*>(object)) {
        return "Item id=" + item->id + " typeID=" + item->typeID + " count=" + item->count;
    }
    if (auto* magic = dynamic_cast<MagicWeapon*>(object)) return "MagicWeapon id=" + magic->id + " typeID=" + magic->typeID;
    if (auto* horse = dynamic_cast<HorseOne*>(object)) return "HorseOne id=" + horse->id + " typeID=" + horse->typeID;
    if (auto* exp = dynamic_cast<NpcExpAwardData*>(object)) {
        return "NpcExpAwardData id=" + exp->id + " exp=" + exp->exp + " levelup=" + exp->levelup;
    }
    if (auto* sweep = dynamic_cast<TaskAttackAwardData*>(object)) {
        return "TaskAttackAwardData levelid=" + sweep->levelid + " battleIndex=" + sweep->battleIndex +
               " coin=" + sweep->coin + " otherAward=" + sweep->otherAward;
    }
    if (auto* day = dynamic_cast<NoviceWelfareData*>(object)) {
        return "NoviceWelfareData day=" + std::to_string(day->logindayindex);
    }
    if (auto* line = dynamic_cast<Speaks*>(object)) return "Speaks speakerid=" + line->speakerid;
    return "object";
}

}  // namespace

// The bytes are copied into the message's own buffer, but the name is stored as a pointer, so its
// text must outlive the message. With size 0 nothing is copied and data may be null. The caller
// owns the one reference and releases it.
Msg* newMsg(const char* name, const void* data, size_t size) {
    Msg* msg = new Msg();
    msg->name = name;
    msg->length = static_cast<int>(size);
    if (size > 0) {
        msg->data = new char[size];
        std::memcpy(msg->data, data, size);
    }
    return msg;
}

void dispatch(const char* name, const void* data, size_t size) {
    Msg* msg = newMsg(name, data, size);
    MessageHandler::getInstance()->pushMsg(msg);
    // Our reference goes before the message is handled, so this order relies on the queue holding
    // its own until then.
    msg->release();
    // One tick of a thirtieth of a second runs on this thread, so whatever the handlers post
    // inside it is already logged when dispatch() returns.
    MessageHandler::getInstance()->update(1.0f / 30);
}

const std::vector<std::string>& postedNames() {
    static const std::vector<std::string> names(std::begin(kPostedNames), std::end(kPostedNames));
    return names;
}

bool isPostedName(const std::string& name) {
    for (const std::string& listed : postedNames()) {
        if (listed == name) return true;
    }
    return false;
}

// Boxed values come first and record() takes the rest. Array elements go through this same
// function, so nesting works and a null element reads "none": the integer 7 and a true flag give
// "CCArray 2 [CCInteger 7; CCBool true]".
std::string summarize(engine::CCObject* object) {
    if (object == nullptr) return "none";
    if (auto* text = dynamic_cast<engine::CCString*>(object)) return std::string("CCString \"") + text->getCString() + "\"";
    if (auto* number = dynamic_cast<engine::CCInteger*>(object)) return "CCInteger " + std::to_string(number->getValue());
    if (auto* flag = dynamic_cast<engine::CCBool*>(object)) return std::string("CCBool ") + (flag->getValue() ? "true" : "false");
    if (auto* msg = dynamic_cast<Msg*>(object)) return std::string("Msg ") + (msg->name != nullptr ? msg->name : "");
    if (auto* array = dynamic_cast<engine::CCArray*>(object)) {
        std::string out = "CCArray " + std::to_string(array->count()) + " [";
        for (unsigned i = 0; i < array->count(); ++i) out += (i ? "; " : "") + summarize(array->objectAtIndex(i));
        return out + "]";
    }
    return record(object);
}

// The callback receives the posted object but not the name, so each name gets its own listener
// that remembers it. m_log points into the PostLog, which must therefore stay at one address while
// its listeners are registered.
class PostLog::Listener : public engine::CCObject {
public:
    Listener(std::string name, std::vector<Entry>* log) : m_name(std::move(name)), m_log(log) {}
    // Rendered to text at once, because the object may be changed or freed after the post.
    void onPost(engine::CCObject* object) { m_log->push_back({m_name, summarize(object)}); }

private:
    std::string m_name;
    std::vector<Entry>* m_log;
};

PostLog::PostLog() {
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    for (const std::string& name : postedNames()) {
        auto* listener = new Listener(name, &m_entries);
        centre->addObserver(listener, callfuncO_selector(Listener::onPost), name.c_str(), nullptr);
        m_listeners.push_back(listener);
    }
}

PostLog::~PostLog() {
    for (Listener* listener : m_listeners) {
        // Unregistered before the release, or the centre could still call a listener that is gone.
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(listener);
        listener->release();
    }
}

std::string PostLog::text() const {
    std::string out;
    for (const Entry& entry : m_entries) out += "post " + entry.name + " " + entry.summary + "\n";
    return out;
}

bool loadGameData(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    // With an error code a bad path ends in false instead of an exception. Both paths are checked
    // before anything global changes, so a failed call leaves the earlier data in place.
    std::error_code ec;
    const fs::path root = fs::absolute(dir, ec);
    if (ec || !fs::is_directory(root / "config", ec) || !fs::is_regular_file(root / "game.cfg", ec)) {
        if (error != nullptr) *error = "no game data in " + dir + " (config/ and game.cfg expected)";
        return false;
    }
    engine::CCFileUtilsLinux::setBundleRoot(root.string());
    // Drops the shared file helper so that its next use builds one with the root just set; this
    // has to come before the loaders below.
    engine::CCFileUtils::purgeFileUtils();
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    return true;
}

const CharacterController::ObserverRow* findObserverRow(const std::string& name) {
    size_t count = 0;
    const CharacterController::ObserverRow* rows = CharacterController::observerTable(&count);
    for (size_t i = 0; i < count; ++i) {
        if (name == rows[i].name) return &rows[i];
    }
    return nullptr;
}

namespace {

// Copies a controller's rows into one common form, with the handler reduced to whether there is
// one. The braces fill AnyObserverRow by position, so its fields and this list must keep the same
// order.
template <class Controller>
void appendRows(const char* controller, std::vector<AnyObserverRow>* out) {
    size_t count = 0;
    const auto* rows = Controller::observerTable(&count);
    for (size_t i = 0; i < count; ++i) {
        out->push_back({controller, rows[i].name, rows[i].messageClass, rows[i].topic, rows[i].handler != nullptr,
                        rows[i].readsBody, rows[i].needsPerson});
    }
}

}  // namespace

const std::vector<AnyObserverRow>& allObserverRows() {
    // Built on the first call and not changed after, so the pointers findAnyObserverRow() returns
    // stay valid. The order of controllers decides which row it finds when two share a name.
    static const std::vector<AnyObserverRow> rows = [] {
        std::vector<AnyObserverRow> out;
        appendRows<CharacterController>("CharacterController", &out);
        appendRows<ItemController>("ItemController", &out);
        appendRows<BattleController>("BattleController", &out);
        appendRows<TempleController>("TempleController", &out);
        appendRows<ActivityController>("ActivityController", &out);
        return out;
    }();
    return rows;
}

const AnyObserverRow* findAnyObserverRow(const std::string& name) {
    for (const AnyObserverRow& row : allObserverRows()) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

std::unique_ptr<google::protobuf::MessageLite> newMessage(const std::string& className) {
    const std::string prefix = "Q7.Protocol.";
    if (className.compare(0, prefix.size(), prefix) != 0) return nullptr;
    // The catalogue is searched without the package prefix: "Q7.Protocol.Foo" is looked up as
    // "Foo".
    const std::string shortName = className.substr(prefix.size());
    const q7proto::CatalogueEntry* entries = q7proto::catalogueEntries();
    for (size_t i = 0; i < q7proto::catalogueSize(); ++i) {
        if (shortName == entries[i].name && entries[i].create != nullptr) {
            return std::unique_ptr<google::protobuf::MessageLite>(entries[i].create());
        }
    }
    return nullptr;
}

}  // namespace controllerprobe
