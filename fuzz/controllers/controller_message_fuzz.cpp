// One row of the character, item, battle, temple and activity controllers' observer tables
// with a body, dispatched by the real dispatcher onto the standard seeded player over the
// sample data: no crash, a body that does not parse as the row's class changes nothing (rows
// that read their body).  The player is dropped and the pool drained after each input.
//
// The input: two bytes, little-endian, whose low 15 bits name the row
// (controllerprobe::allObserverRows, modulo their count), then the body.  When the top bit of
// the two is set, one more byte before the body chooses a lie (messagelies::lieOfByte: a whole
// number for every int32 and int64, a figure for every double, a text for every string, at
// any depth), which the body tells before it is dispatched; a body that is not a message of
// the row's class goes as it came.  Inputs with the top bit clear read as they always have.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <google/protobuf/message_lite.h>

#include "Classes/Singleton.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/support/MainThread.h"
#include "fuzz/model/ModelFuzzSupport.h"
#include "tools/controller-replay/ModelDigest.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/message-lies/MessageLies.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace controller_message_fuzz {

namespace {

const controllerprobe::AnyObserverRow* g_rows = nullptr;
size_t g_rowCount = 0;

void dropPlayer() {
    Person* person = PersonManager::getInstance()->getPerson();
    PersonManager::getInstance()->setPerson(nullptr);
    if (person != nullptr) person->release();
}

void dispatch(const char* name, const uint8_t* body, size_t size) {
    controllerprobe::dispatch(name, body, size);
    modelfuzz::drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(controller_message_fuzz)(int* argc, char*** argv) {
    engine::markMainThread();
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    GameManager::getInstance()->createControllers();
    g_rows = controllerprobe::allObserverRows().data();
    g_rowCount = controllerprobe::allObserverRows().size();
    // Every row once, so what a handler makes on first use exists before the inputs run.
    for (size_t i = 0; i < g_rowCount; ++i) {
        controllerprobe::ModelSeed::standard();
        dispatch(g_rows[i].name, nullptr, 0);
        dropPlayer();
        modelfuzz::drain();
    }
    return 0;
}

ENGINE_FUZZ_TARGET(controller_message_fuzz)(const uint8_t* data, size_t size) {
    if (size < 2 || g_rowCount == 0) return 0;
    const unsigned selector = data[0] | (data[1] << 8);
    const controllerprobe::AnyObserverRow& row = g_rows[(selector & 0x7FFF) % g_rowCount];
    const bool lying = (selector & 0x8000) != 0;
    if (lying && size < 3) return 0;
    const uint8_t* body = data + (lying ? 3 : 2);
    size_t bodySize = size - (lying ? 3 : 2);
    std::string told;
    if (lying && *row.messageClass != '\0') {
        const messagelies::Lie lie = messagelies::lieOfByte(data[2]);
        messagelies::rewrite(row.messageClass, std::string(reinterpret_cast<const char*>(body), bodySize), lie, &told);
        body = reinterpret_cast<const uint8_t*>(told.data());
        bodySize = told.size();
    }

    bool parses = true;
    if (row.readsBody && *row.messageClass != '\0') {
        std::unique_ptr<google::protobuf::MessageLite> message = controllerprobe::newMessage(row.messageClass);
        if (!message) abort();  // a row whose class the catalogue does not build
        parses = q7proto::parse(body, bodySize, message.get()) == q7proto::ParseResult::Ok;
    }
    q7proto::resetReportLimiter();
    controllerprobe::ModelSeed::standard();
    const controllerprobe::ModelDigest before = controllerprobe::ModelDigest::take();
    dispatch(row.name, body, bodySize);
    if (!parses && before != controllerprobe::ModelDigest::take()) abort();
    dropPlayer();
    modelfuzz::drain();
    return 0;
}

}  // namespace controller_message_fuzz
