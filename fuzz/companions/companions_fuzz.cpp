// The companion screens over what a server may say.  Under a running scene of a headless
// director (GL calls only counted), over the game bundle and its sample tables:
// - the viewed line-up pop-up over a byte-chosen viewed team (0-6 companions with any texts,
//   equipment, magic weapons and mounts with any owners and slots), its heads, pages, slots and
//   portrait pressed in any order while the viewed lists are replaced (shorter, longer, empty)
//   between presses;
// - the salvation screen over byte-chosen companions (positions, guard flags, merit texts) and
//   souls (stone counts 0-1000, qualities, merit texts), with entry taps, select-all switches,
//   clear and release presses, the count pop-up's steps and buttons, replies ("UIReleaseSoul"
//   with any merit text), error notices (no reply) and spirit lists replaced between presses.
// Commands go to a game connection whose threads never start.
// Checks: no sanitizer report; every command is "ReleaseSoul <id>:<kind>:<count>,…" with
// decimal ids, kind 0 or 1 and counts of at least 1, each instance listed at most once for its
// kind; the live-object count is back after a drain.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "Classes/ui/panel/character/PlayerInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/xianyou/CompanionScreens.h"
#include "Classes/ui/panel/xianyou/SalvationCountInfo.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/base/FrameClock.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouch.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzBoxes.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/FuzzOffline.h"
#include "fuzz/FuzzPresses.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzScreenStage.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace companions_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    // Mostly a plausible number, sometimes any bytes (NUL included) or a large id.
    std::string value() {
        switch (byte() % 6) {
            case 0: return std::to_string(static_cast<int>(byte()) - 20);
            case 1: return std::to_string(static_cast<int>(byte()) % 7);
            case 2: {
                std::string out;
                for (size_t n = byte() % 12; n > 0; --n) out.push_back(static_cast<char>(byte()));
                return out;
            }
            case 3: return std::to_string(4294967296ull + byte());
            case 4: return std::to_string(static_cast<int>(byte()) * 4);
            default: return std::to_string(byte() % 40);
        }
    }
    int index() { return static_cast<int>(byte()) - 16; }
};

ManualClock* g_clock = nullptr;
std::vector<std::string>* g_commands = nullptr;
CCScene* g_scene = nullptr;

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(1.0 / 30);
        CCDirector::sharedDirector()->mainLoop();
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

bool digitsOnly(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "ReleaseSoul id:kind:count[,…]": decimal ids, kind 0 or 1, positive counts, no instance twice
// for one kind.
bool knownCommand(const std::string& command) {
    const std::string word = "ReleaseSoul ";
    if (command.compare(0, word.size(), word) != 0 || command.size() == word.size()) return false;
    std::set<std::pair<std::string, std::string>> listed;
    size_t at = word.size();
    while (at <= command.size()) {
        size_t end = command.find(',', at);
        if (end == std::string::npos) end = command.size();
        const std::string entry = command.substr(at, end - at);
        const size_t first = entry.find(':');
        const size_t second = first == std::string::npos ? first : entry.find(':', first + 1);
        if (second == std::string::npos) return false;
        const std::string id = entry.substr(0, first);
        const std::string kind = entry.substr(first + 1, second - first - 1);
        const std::string count = entry.substr(second + 1);
        if (!digitsOnly(id, 20) || (kind != "0" && kind != "1") || !digitsOnly(count, 10) || std::atoll(count.c_str()) < 1) {
            return false;
        }
        if (!listed.insert({kind, id}).second) return false;
        at = end + 1;
    }
    return true;
}

// ---- The viewed line-up pop-up ----

void viewedTeam(Reader& in) {
    ArenaManager* arena = ArenaManager::getInstance();
    arena->clearViewNpcs();
    arena->clearViewEquips();
    arena->clearViewMagics();
    arena->clearViewHorses();
    arena->exp = in.value();
    arena->nextlevelexp = in.value();
    const int count = in.byte() % 7;
    for (int n = 0; n < count; ++n) {
        auto* npc = new NPC();
        npc->id = in.byte() % 5 == 0 ? in.value() : std::to_string(101 + n);
        npc->code = in.byte() % 3 == 0 ? in.value() : "npc1000" + std::to_string(1 + in.byte() % 6);
        npc->name = in.value();
        npc->quality = in.value();
        npc->level = in.value();
        npc->battlepower = in.value();
        npc->potential = in.value();
        npc->relation = in.value();
        npc->relationName1 = in.byte() % 2 == 0 ? "0" : in.value();
        arena->addViewNpc(npc);
        npc->release();
    }
    for (int n = in.byte() % 5; n > 0; --n) {
        const std::string owner = std::to_string(101 + in.byte() % 8);
        switch (in.byte() % 3) {
            case 0: {
                auto* piece = new Equipe();
                piece->id = in.value();
                piece->type = std::to_string(in.byte() % 5);
                piece->equiptorid = owner;
                piece->quality = in.value();
                piece->code = in.value();
                piece->level = in.value();
                arena->addViewEquip(piece);
                piece->release();
                break;
            }
            case 1: {
                auto* weapon = new MagicWeapon();
                weapon->id = in.value();
                weapon->equippart = std::to_string(in.byte() % 5);
                weapon->equiptorid = owner;
                weapon->quality = in.value();
                weapon->code = in.value();
                arena->addViewMagic(weapon);
                weapon->release();
                break;
            }
            default: {
                auto* mount = new HorseOne();
                mount->id = in.value();
                mount->equiptorid = owner;
                mount->quality = in.value();
                mount->code = in.value();
                arena->addViewHorse(mount);
                mount->release();
                break;
            }
        }
    }
}

void viewPopup(Reader& in) {
    viewedTeam(in);
    CCNode* node = GameHelper::createNodeFromCCB("ccb/", "PlayerInfo", PlayerInfoLoader::loader(), nullptr, "CommonInfo",
                                                 CommonInfoLoader::loader());
    auto* popup = dynamic_cast<PlayerInfo*>(node);
    if (popup == nullptr) {
        std::fprintf(stderr, "companions_fuzz: the viewed line-up pop-up was not made\n");
        std::abort();
    }
    popup->retain();
    TipManager::getInstance()->addTip(popup);
    // A closed pop-up is gone for the player: nothing presses or pages it any more.
    for (int steps = 0; steps < 16 && in.more() && popup->getParent() != nullptr; ++steps) {
        switch (in.byte() % 9) {
            case 0: popup->onDiziClick(popup->headAt(in.index())); break;
            case 1: popup->onPageChanged(in.index()); break;
            case 2: fuzzsupport::pressItemUnder(popup, in.byte()); break;
            case 3: viewedTeam(in); break;
            case 4: {
                CCTouch touch;
                touch.setTouchInfo(0, 300, 500);
                popup->ccTouchBegan(&touch, nullptr);
                touch.setTouchInfo(0, 300 + in.byte() % 12, 500);
                popup->ccTouchMoved(&touch, nullptr);
                popup->showNpcInfo(nullptr);
                break;
            }
            case 5: popup->setLayerPriority(-3000 + in.index()); break;
            case 6: fuzzsupport::pressItemUnder(TipManager::getInstance()->getTipLayer(), in.byte()); break;
            default: frames(1 + in.byte() % 2); break;
        }
    }
    popup->release();
}

// ---- The salvation screen ----

void spiritList(Reader& in, Person* person) {
    person->clearSpiritList();
    for (int n = 0, count = in.byte() % 9; n < count; ++n) {
        auto* stone = new SoulNPC();
        stone->id = in.byte() % 5 == 0 ? in.value() : std::to_string(500 + n);
        stone->typeID = in.byte() % 4 == 0 ? in.value() : "1000" + std::to_string(1 + in.byte() % 6);
        stone->quality = std::to_string(in.byte() % 5);
        stone->count = in.byte() % 4 == 0 ? in.value() : std::to_string((in.byte() << 8 | in.byte()) % 1001);
        stone->spiritMeritNum = in.value();
        stone->name = in.value();
        person->addSpirit(stone);
        stone->release();
    }
}


Person* player(Reader& in) {
    Person* person = new Person();
    person->name = "掌门";
    person->merit = in.value();
    for (int n = 0, count = in.byte() % 9; n < count; ++n) {
        auto* npc = new NPC();
        npc->id = in.byte() % 5 == 0 ? in.value() : std::to_string(1 + n);
        npc->typeID = "1000" + std::to_string(1 + in.byte() % 6);
        npc->position = in.byte() % 3 == 0 ? std::to_string(in.byte() % 9) : "0";
        npc->inhufa = in.byte() % 5 == 0;
        npc->quality = in.value();
        npc->cardMeritNum = in.value();
        npc->name = in.value();
        npc->code = in.value();
        person->addNpc(npc);
        npc->release();
    }
    spiritList(in, person);
    return person;
}

SalvationCountInfo* countPopup(XianyouSalvationPanel* panel) {
    CCArray* children = panel->getChildren();
    for (unsigned i = children != nullptr ? children->count() : 0; i > 0; --i) {
        if (auto* popup = dynamic_cast<SalvationCountInfo*>(children->objectAtIndex(i - 1))) return popup;
    }
    return nullptr;
}

void salvationScreen(Reader& in) {
    CCPanel* screen = HubRegistry::makePanel(PanelType_Salvation, nullptr);
    auto* panel = dynamic_cast<XianyouSalvationPanel*>(screen);
    if (panel == nullptr) {
        std::fprintf(stderr, "companions_fuzz: no salvation screen\n");
        std::abort();
    }
    panel->retain();
    g_scene->addChild(panel);
    frames(1);
    for (int steps = 0; steps < 24 && in.more(); ++steps) {
        switch (in.byte() % 12) {
            case 0:
            case 1: fuzzsupport::pressItemUnder(panel, in.byte()); break;
            case 2: panel->callBackSelectAllLeft(nullptr); break;
            case 3: panel->callBackSelectAllRight(nullptr); break;
            case 4: panel->callBackRightBtn(nullptr); break;
            case 5: panel->callBackLeftBtn(nullptr); break;
            case 6: {
                // The reply's notification with any merit text.
                CCString* merit = CCString::create(in.value());
                CCNotificationCenter::sharedNotificationCenter()->postNotification("UIReleaseSoul", merit);
                break;
            }
            case 7:
                if (SalvationCountInfo* popup = countPopup(panel)) {
                    popup->callBackBtn(popup->getMenu() != nullptr ? popup->getMenu()->getChildByTag(in.byte() % 5) : nullptr);
                }
                break;
            case 8:
                if (SalvationCountInfo* popup = countPopup(panel)) {
                    if (in.byte() % 2 == 0) {
                        popup->confirmRelease(nullptr);
                    } else {
                        popup->closeInfo(nullptr);
                    }
                }
                break;
            case 9: spiritList(in, PersonManager::getInstance()->getPerson()); break;
            case 10: fuzzsupport::answerBox(in.byte()); break;
            default: frames(1 + in.byte() % 2); break;
        }
    }
    panel->removeFromParentAndCleanup(true);
    panel->release();
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    std::vector<std::string> commands;
    g_commands = &commands;
    Person* person = player(in);
    PersonManager::getInstance()->setPerson(person);
    if (in.byte() % 2 == 0) {
        viewPopup(in);
    } else {
        salvationScreen(in);
    }
    fuzzsupport::closeBoxes(32, [] {});
    TipManager::getInstance()->removeAllTips();
    // The wait indicator, its count of unanswered time-outs, and the connect check the offline
    // connection scheduled at start-up: that timer would otherwise end on whichever input first
    // carries the clock past its 30 s, and be counted as an object that input freed.
    fuzzsupport::settleOffline();
    Singleton<CCToast>::getInstance()->removeSelf();
    frames(2);
    drain();
    ArenaManager* arena = ArenaManager::getInstance();
    arena->clearViewNpcs();
    arena->clearViewEquips();
    arena->clearViewMagics();
    arena->clearViewHorses();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    g_commands = nullptr;
    for (const std::string& command : commands) {
        if (!knownCommand(command)) {
            std::fprintf(stderr, "companions_fuzz: unexpected command \"%s\"\n", command.c_str());
            std::abort();
        }
    }
    drain();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(companions_fuzz)(int* argc, char*** argv) {
    const fuzzsupport::ScreenStage stage =
        fuzzsupport::startScreenStage("companions_fuzz", argc, argv, "ccb/XianyouSalvationCell.ccbi", COMPANIONS_FUZZ_BUNDLE);
    g_clock = stage.clock;
    g_scene = stage.scene;
    if (!registerGearScreens() || !registerLineupScreens() || !registerCompanionScreens()) {
        std::fprintf(stderr, "companions_fuzz: a registration was refused\n");
        std::abort();
    }
    fuzzsupport::connectOffline("companionsfuzz", "companions-fuzz", &g_commands);

    // Inputs of a fixed pseudo-random sequence first, so the caches hold what the screens load
    // before the counting starts.
    fuzzsupport::warmUp<160>(7777u, 300, runOnce);
    return 0;
}

ENGINE_FUZZ_TARGET(companions_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("companions_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace companions_fuzz
