// The temple screen reads four message bodies itself: "NextTempleTask", "CompleteTempleTask"
// (the screen), "TempleRanks" (the ranking) and "UITempleAssistants" (the guardians).  Under a
// running scene of a headless director (GL calls only counted), over the game bundle and its
// sample tables, the bytes open the screen for a player of any temple figures, open its
// ranking and guardians or not, and post up to sixteen of those messages: a well-formed body
// built from the bytes (any indices, counts, award types and ids, names, rows and ids; a row's
// factor as often NaN, infinite, beyond the int64 range or huge as ordinary), the
// same cut short, or any bytes; with frames between them (some long, so the gratitude, the
// award delays and the figure's fades run), presses of the pop-ups' first buttons and answers
// to the boxes.  Commands go to a game connection whose threads never start.
// Checks: no sanitizer report; every command sent is one of the temple's forms with decimal
// numbers; no more objects alive than before once the screen is gone and the pool drained.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleScreens.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCImage.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "fuzz/FuzzBoxes.h"
#include "fuzz/FuzzOffline.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzScreenStage.h"
#include "tools/message-lies/MessageLies.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace temple_message_fuzz {

using namespace engine;

namespace {

namespace pb = Q7::Protocol;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    int32_t number() {
        switch (byte() % 5) {
            case 0: return byte() % 6;
            case 1: return static_cast<int32_t>(byte()) - 128;
            case 2: return static_cast<int32_t>(static_cast<uint32_t>(byte()) << 24 | static_cast<uint32_t>(byte()) << 16 |
                                                static_cast<uint32_t>(byte()) << 8 | byte());
            case 3: return 1 + byte() % 4;
            default: return byte() * 100;
        }
    }
    int64_t id() {
        switch (byte() % 4) {
            case 0: return 10001 + byte() % 6;
            case 1: return 40001 + byte() % 4;
            case 2: return (int64_t{1} << 32) + byte();
            default: return -static_cast<int64_t>(byte());
        }
    }
    // A ranking row's factor: an ordinary figure three times in eight, else one no integer
    // holds (NaN, an infinity, beyond the int64 range, ±1e300) or the figure of a lie of the
    // next byte's choosing (messagelies::lieOfByte; 0 when it picks none).
    double factor() {
        const uint8_t kind = byte();
        switch (kind % 8) {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1: return (kind & 8) != 0 ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
            case 2: return (kind & 8) != 0 ? -9.3e18 : 9.3e18;
            case 3: return (kind & 8) != 0 ? -1e300 : 1e300;
            case 4: {
                const messagelies::Lie lie = messagelies::lieOfByte(byte());
                return lie.real ? *lie.real : 0.0;
            }
            default: return static_cast<double>(number()) / 7.0;
        }
    }
    std::string text() {
        std::string out;
        for (size_t n = byte() % 20; n > 0; --n) out.push_back(static_cast<char>(byte()));
        return out;
    }
};

ManualClock* g_clock = nullptr;
std::vector<std::string>* g_commands = nullptr;
CCScene* g_scene = nullptr;

void frames(int n, double dt = 1.0 / 30) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(dt);
        CCDirector::sharedDirector()->mainLoop();
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

// The screen drops its sheet, its background and its effects' pictures on exit, as it must, so
// every input loaded them again: decoding them (a 640 × 1136 JPEG among them) and faulting in
// their buffers took about a third of an input's time, none of it the message handling under
// test.  Each picture file is decoded once and kept; before an input, the pictures its
// predecessor dropped go back into the texture cache from the kept images, which is what
// loading them from the files gives.
std::vector<std::pair<std::string, CCImage*>>* g_pictures = nullptr;

bool pictureFile(const std::string& key) {
    const auto endsWith = [&key](const char* tail) {
        const size_t n = std::strlen(tail);
        return key.size() > n && key.compare(key.size() - n, n, tail) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

void keepPictures() {
    for (const CCTextureCache::Entry& entry : CCTextureCache::sharedTextureCache()->entries()) {
        if (!pictureFile(entry.key)) continue;
        bool kept = false;
        for (const auto& picture : *g_pictures) kept = kept || picture.first == entry.key;
        if (kept) continue;
        auto* image = new CCImage();
        if (image->initWithImageFile(entry.key.c_str())) {
            g_pictures->emplace_back(entry.key, image);
        } else {
            image->release();
        }
    }
}

void restorePictures() {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const auto& picture : *g_pictures) {
        if (cache->textureForKey(picture.first.c_str()) == nullptr) {
            cache->addUIImage(picture.second, picture.first.c_str());
        }
    }
}

const char* const kNames[] = {"NextTempleTask", "CompleteTempleTask", "TempleRanks", "UITempleAssistants"};

std::string bodyOf(int kind, Reader& in) {
    std::string body;
    switch (kind) {
        case 0: {
            pb::NextTempleTask next;
            next.set_index(in.number());
            next.SerializePartialToString(&body);
            break;
        }
        case 1: {
            pb::CompleteTempleTask done;
            done.set_merit(in.number());
            done.set_believer(in.number());
            done.set_nexttaskindex(in.number());
            const uint8_t flags = in.byte();
            if (flags & 1) done.set_battlewin((flags & 2) != 0);
            if (flags & 4) done.set_horsetypeid(flags & 8 ? 60001 + in.byte() % 4 : in.id());
            static const int kTypes[] = {2, 3, 5, 7, 8, 10, 12, 101, 102, 103, 104, 107, 108, 109, 110, 0, 99};
            for (int n = in.byte() % 5; n > 0; --n) {
                pb::Award* award = done.add_awardlist();
                // A type the message can carry (the setter takes no other; the any-bytes bodies
                // bring the rest).
                const int type = kTypes[in.byte() % (sizeof kTypes / sizeof kTypes[0])];
                award->set_entitytype(pb::EntityType_IsValid(type) ? static_cast<pb::EntityType>(type)
                                                                   : pb::ENTITY_TYPE_ITEM);
                award->set_preview(false);
                award->set_satisfied(true);
                if (in.byte() % 4 != 0) {
                    award->mutable_shadowentity()->set_typeid_(in.id());
                    award->mutable_shadowentity()->set_count(in.number());
                }
                if (in.byte() % 4 == 0) award->mutable_npc()->set_typeid_(in.id());
            }
            done.SerializePartialToString(&body);
            break;
        }
        case 2: {
            pb::TempleRanks ranks;
            for (int n = in.byte() % 40; n > 0; --n) {
                pb::TempleRankData* row = ranks.add_list();
                row->set_id(in.id());
                row->set_name(in.text());
                row->set_believer(in.number());
                row->set_rank(in.number());
                row->set_factor(in.factor());
                row->set_templelevel(in.number());
            }
            ranks.set_remainingseconds(in.number());
            ranks.set_addbeliever(in.number());
            ranks.set_awardstr(in.byte() % 3 == 0 ? in.text() : "7:40002:" + std::to_string(in.number()));
            ranks.set_hastakenaward(in.byte() % 2 == 0);
            ranks.set_awardbelievernum(in.number());
            if (in.byte() % 2 == 0) ranks.set_yesterdaytemplerank(in.number());
            ranks.SerializePartialToString(&body);
            break;
        }
        default: {
            pb::TempleAssistants list;
            for (int n = in.byte() % 12; n > 0; --n) list.add_list(in.id());
            list.SerializePartialToString(&body);
            break;
        }
    }
    return body;
}

void post(Reader& in) {
    const int kind = in.byte() % 4;
    std::string body;
    switch (in.byte() % 4) {
        case 0: body = in.text(); break;  // any bytes
        case 1: {
            body = bodyOf(kind, in);
            body.resize(body.empty() ? 0 : in.byte() % body.size());  // cut short
            break;
        }
        default: body = bodyOf(kind, in); break;
    }
    auto* msg = new Msg();
    msg->name = kNames[kind];
    msg->data = new char[body.size() + 1];
    std::memcpy(msg->data, body.data(), body.size());
    msg->length = static_cast<int>(body.size());
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kNames[kind], msg);
    msg->release();
}

// Every menu item under `node`.
void items(CCNode* node, std::vector<CCMenuItem*>& out) {
    if (node == nullptr) return;
    if (auto* item = dynamic_cast<CCMenuItem*>(node)) out.push_back(item);
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        items(static_cast<CCNode*>(children->objectAtIndex(i)), out);
    }
}

void pressOne(Reader& in) {
    std::vector<CCMenuItem*> found;
    items(TipManager::getInstance()->getTipLayer(), found);
    if (found.empty()) return;
    CCMenuItem* item = found[in.byte() % found.size()];
    if (item->isEnabled() && item->isVisible()) item->activate();
}

bool decimal(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    for (size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return text != "-";
}

bool knownCommand(const std::string& command) {
    std::vector<std::string> w(1);
    for (char c : command) {
        if (c == ' ') {
            w.emplace_back();
        } else {
            w.back().push_back(c);
        }
    }
    if (w.size() == 1) {
        return w[0] == "GetTempleRanks" || w[0] == "TempleAssistants" || w[0] == "TakeBelieverRankAward";
    }
    if (w.size() == 2 && (w[0] == "AddFriend" || w[0] == "CompleteNormalTempleTask" || w[0] == "KickGhost")) {
        return decimal(w[1]);
    }
    if (w.size() == 2 && w[0] == "CaptureDefeatedHorse") return w[1] == "true" || w[1] == "false";
    return false;
}

Person* player(Reader& in) {
    Person* person = new Person();
    person->name = "香客";
    person->level = "30";
    person->templelevel = std::to_string(in.number());
    person->believernumber = std::to_string(in.number());
    person->merit = std::to_string(in.number());
    person->godstamina = std::to_string(in.number());
    person->coin = std::to_string(in.number());
    person->dollar = std::to_string(in.number());
    NPC* npc = new NPC();
    npc->id = "1";
    npc->typeID = "10001";
    npc->name = "青鸾";
    npc->ismain = true;
    person->addNpc(npc);
    npc->release();
    return person;
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    restorePictures();
    std::vector<std::string> commands;
    g_commands = &commands;
    Person* person = player(in);
    PersonManager::getInstance()->setPerson(person);
    TempleManager::getInstance()->setCurrentTaskId(std::to_string(in.number()));

    CCPanel* screen = HubRegistry::makePanel(17, nullptr);
    auto* temple = dynamic_cast<TempleRun*>(screen);
    if (temple == nullptr) {
        std::fprintf(stderr, "temple_message_fuzz: no temple screen\n");
        std::abort();
    }
    g_scene->addChild(temple);
    temple->updateTempleInfo();
    frames(1);
    const uint8_t open = in.byte();
    if (open & 1) temple->paihang(nullptr);
    if (open & 2) temple->hufa(nullptr);
    frames(1);

    for (int steps = 0; steps < 16 && in.more(); ++steps) {
        switch (in.byte() % 6) {
            case 0:
            case 1:
            case 2: post(in); break;
            case 3: pressOne(in); break;
            case 4: fuzzsupport::answerBox(in.byte()); break;
            default: frames(1 + in.byte() % 4, in.byte() % 2 == 0 ? 1.0 / 30 : 0.5); break;
        }
    }
    keepPictures();
    fuzzsupport::closeBoxes(32, [] {});
    TipManager::getInstance()->removeAllTips();
    // The wait indicator, its count of unanswered time-outs and what a reconnect leaves.
    fuzzsupport::settleOffline();
    Singleton<CCToast>::getInstance()->removeSelf();
    temple->removeFromParentAndCleanup(true);
    frames(2);
    drain();
    GameInfo::getInstance()->setTempleActionPlaying(false);
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    g_commands = nullptr;
    for (const std::string& command : commands) {
        if (!knownCommand(command)) {
            std::fprintf(stderr, "temple_message_fuzz: unexpected command \"%s\"\n", command.c_str());
            std::abort();
        }
    }
    drain();
    // What only the texture cache still holds goes, so every input ends with the same cache.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(temple_message_fuzz)(int* argc, char*** argv) {
    const fuzzsupport::ScreenStage stage = fuzzsupport::startScreenStage("temple_message_fuzz", argc, argv,
                                                                       "ccb/TempleRun.ccbi", TEMPLE_FUZZ_BUNDLE);
    g_clock = stage.clock;
    g_scene = stage.scene;
    g_pictures = new std::vector<std::pair<std::string, CCImage*>>();
    if (!registerTempleScreens()) {
        std::fprintf(stderr, "temple_message_fuzz: a registration was refused\n");
        std::abort();
    }

    // A connection whose threads never start: what the screens send reaches the observer only.
    fuzzsupport::connectOffline("templefuzz", "temple-message-fuzz", &g_commands);

    // Inputs of a fixed pseudo-random sequence first, so the caches (sheets, scene files, effect
    // exports, texts asked for once) hold what the screens load before the counting starts.
    fuzzsupport::warmUp<160>(4242u, 200, runOnce);
    return 0;
}

ENGINE_FUZZ_TARGET(temple_message_fuzz)(const uint8_t* data, size_t size) {
    drain();
    // No growth: every object an input makes is gone once the screen is.  (An input may end
    // with fewer: a figure change drops a picture an earlier input left cached.)
    const int64_t before = CCObject::liveObjectCount();
    runOnce(data, size);
    const int64_t after = CCObject::liveObjectCount();
    if (after > before) {
        std::fprintf(stderr, "temple_message_fuzz: %lld objects alive, %lld before\n", static_cast<long long>(after),
                     static_cast<long long>(before));
        std::abort();
    }
    return 0;
}

}  // namespace temple_message_fuzz
