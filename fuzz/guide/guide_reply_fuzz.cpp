// The tutorial's reply of one step (byte 0, modulo 16) for a player seeded from the rest of
// the input, one record a line:
//
//   p<name>,<level>,<temple stamina>,<believers>    the player (the last such line wins)
//   c<id>,<template>,<main 0|1>,<name>,<evolution>   a companion
//   h<id>,<template>,<owner>                         a mount
//
// Fields may be empty, non-numeric or missing; other lines are ignored.  The reply is handed
// to recording hooks, which require every body to parse as the message its hook or posted
// name carries, and to fill its Msg exactly.  No crash, no leak; the player is dropped and
// the pool drained after each input.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/GuideReplies.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCObject.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "fuzz/model/ModelFuzzSupport.h"
#include "tools/controller-replay/ModelSeed.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace guide_reply_fuzz {

namespace {

namespace qp = ::Q7::Protocol;

// Records are capped so one input stays a small model.
constexpr size_t kMaxRecords = 64;

// The message class each hook or posted name carries.
std::unique_ptr<google::protobuf::MessageLite> messageFor(const std::string& hook) {
    if (hook == "post:CompleteTempleTask") return std::make_unique<qp::CompleteTempleTask>();
    if (hook == "battle") return std::make_unique<qp::BattleResult>();
    if (hook == "character:getCaptureHorseResultData") return std::make_unique<qp::CaptureHorseResult>();
    if (hook == "character:getEvolveLevelData") return std::make_unique<qp::EvolveLevel>();
    if (hook == "character:getNpcData") return std::make_unique<qp::NewNpc>();
    if (hook == "character:getEvolveData") return std::make_unique<qp::Evolve>();
    if (hook == "character:getLevelRecordsData") return std::make_unique<qp::GetLevelRecords>();
    return nullptr;
}

// A delivered body that is not whole is a failure of the reply, not of the input.
void check(const std::string& hook, const Msg* msg) {
    if (msg == nullptr || msg->length < 0 || (msg->length > 0 && msg->data == nullptr)) abort();
    std::unique_ptr<google::protobuf::MessageLite> message = messageFor(hook);
    if (!message) abort();  // a hook or name no reply should use
    const size_t size = static_cast<size_t>(msg->length);
    if (q7proto::parse(msg->data, size, message.get()) != q7proto::ParseResult::Ok) abort();
    if (message->ByteSizeLong() != size) abort();
}

class PostWatcher : public engine::CCObject {
public:
    void onPost(engine::CCObject* object) { check("post:CompleteTempleTask", dynamic_cast<Msg*>(object)); }
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string field(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

void seed(const std::string& text) {
    controllerprobe::ModelSeed seed;
    Person* person = seed.person();
    size_t records = 0;
    for (const std::string& line : split(text, '\n')) {
        if (line.empty() || records >= kMaxRecords) continue;
        const std::vector<std::string> f = split(line.substr(1), ',');
        switch (line[0]) {
            case 'p':
                seed.player(person->id, field(f, 0), field(f, 1));
                person->godstamina = field(f, 2);
                person->believernumber = field(f, 3);
                break;
            case 'c': {
                seed.companion(field(f, 0), field(f, 1), "1", "1", field(f, 4), field(f, 2) == "1");
                engine::CCArray* npcs = person->getNpcList();
                auto* npc = npcs->count() > 0 ? dynamic_cast<NPC*>(npcs->objectAtIndex(npcs->count() - 1)) : nullptr;
                if (npc != nullptr) npc->name = field(f, 3);
                ++records;
                break;
            }
            case 'h':
                seed.horse(field(f, 0), field(f, 1), field(f, 2));
                ++records;
                break;
            default: break;
        }
    }
}

void dropPlayer() {
    Person* person = PersonManager::getInstance()->getPerson();
    PersonManager::getInstance()->setPerson(nullptr);
    if (person != nullptr) person->release();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(guide_reply_fuzz)(int* argc, char*** argv) {
    engine::markMainThread();
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    GuideDelivery hooks;
    hooks.toCharacter = [](const char* handler, Msg* msg) {
        check(std::string("character:") + (handler != nullptr ? handler : ""), msg);
        return true;
    };
    hooks.toBattle = [](Msg* msg) {
        check("battle", msg);
        return true;
    };
    hooks.send = [](const char*, bool) {};
    guide::installDelivery(hooks);
    static PostWatcher* watcher = new PostWatcher();
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        watcher, callfuncO_selector(PostWatcher::onPost), "CompleteTempleTask", nullptr);
    return 0;
}

ENGINE_FUZZ_TARGET(guide_reply_fuzz)(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int step = data[0] % 16;
    seed(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    guide::runGuideReply(step);
    dropPlayer();
    modelfuzz::drain();
    return 0;
}

}  // namespace guide_reply_fuzz
