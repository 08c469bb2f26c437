// The line-up screens over a player the server describes: any number of companions (0-12) with
// any text in their positions, levels and battle power, and the reserve and line-up lists those
// make.  Under a running scene of a headless director (GL calls only counted), over the game
// bundle and its sample tables, the bytes open the arrangement panel in a chosen mode (any
// value) and change index, choose reserve rows by any index, frame positions, press swap, row,
// OK and cancel buttons, and between presses shrink the player's companions as a snapshot
// reply does (the lists rebuilt and "UIUpdateNPC" posted); they also open the line-up screen
// and pick any member index from its strip, press its buttons and refresh it.  Commands go to a
// game connection whose threads never start.
// Checks: no sanitizer report; every command sent is "ChangeNpcPosition <id> <1-8>" or
// "RearrangeNpc" with exactly eight entries, each a decimal id or "0"; the live-object count is
// back after a drain.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCString.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/sprites/CCSpriteFrameCache.h"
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
namespace lineup_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    // Mostly a plausible number, sometimes any bytes (NUL included).
    std::string value() {
        switch (byte() % 6) {
            case 0: return std::to_string(static_cast<int>(byte()) - 20);
            case 1: return std::to_string(static_cast<int>(byte()) % 10);
            case 2: {
                std::string out;
                for (size_t n = byte() % 16; n > 0; --n) out.push_back(static_cast<char>(byte()));
                return out;
            }
            case 3: return std::to_string(static_cast<uint32_t>(byte()) << 24 | static_cast<uint32_t>(byte()) << 16 |
                                          static_cast<uint32_t>(byte()) << 8 | byte());
            case 4: return "0" + std::to_string(byte() % 9);
            default: return std::to_string(byte() % 120);
        }
    }
    // A line-up position: 1-8 mostly, sometimes none, a leading zero, or any text.
    std::string position() {
        const uint8_t k = byte() % 5;
        if (k <= 1) return std::to_string(1 + byte() % 8);
        if (k == 2) return "0";
        return value();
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

// An id as the command builder lets it through: decimal digits, a sign allowed.
bool decimalId(const std::string& text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= at || text.size() > 20) return false;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
    }
    return true;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ' ') {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

bool knownCommand(const std::string& command) {
    const std::vector<std::string> w = words(command);
    if (w[0] == "ChangeNpcPosition") {
        if (w.size() != 3 || !decimalId(w[1])) return false;
        const int position = std::atoi(w[2].c_str());
        return std::to_string(position) == w[2] && position >= 1 && position <= TeamPanel::kMaxPositions;
    }
    if (w[0] == "RearrangeNpc") {
        if (w.size() != 1 + TeamPanel::kMaxPositions) return false;
        for (size_t i = 1; i < w.size(); ++i) {
            if (!decimalId(w[i])) return false;
        }
        return true;
    }
    return false;
}

NPC* companion(Reader& in, int n) {
    NPC* npc = new NPC();
    npc->id = in.byte() % 6 == 0 ? in.value() : std::to_string(1 + n);
    npc->typeID = in.byte() % 3 == 0 ? in.value() : std::to_string(10001 + in.byte() % 4);
    npc->name = in.value();
    npc->position = in.position();
    npc->level = in.value();
    npc->battlepower = in.value();
    npc->potential = in.value();
    npc->quality = in.value();
    npc->ismain = n == 0 && in.byte() % 4 != 0;
    return npc;
}

Person* player(Reader& in) {
    Person* person = new Person();
    person->name = "掌门";
    person->level = in.byte() % 2 == 0 ? std::to_string(1 + in.byte() % 60) : in.value();
    for (int n = 0, count = in.byte() % 13; n < count; ++n) {
        NPC* npc = companion(in, n);
        person->addNpc(npc);
        npc->release();
    }
    person->updateLineup();
    return person;
}

// A snapshot reply as the model sees it: some companions gone, some moved, the lists rebuilt.
void shrink(Reader& in) {
    Person* person = PersonManager::getInstance()->getPerson();
    CCArray* list = person->getNpcList();
    for (int n = in.byte() % 4; n > 0 && list != nullptr && list->count() > 0; --n) {
        auto* npc = dynamic_cast<NPC*>(list->objectAtIndex(in.byte() % list->count()));
        if (npc == nullptr) continue;
        if (in.byte() % 3 == 0) {
            npc->position = in.position();
        } else {
            person->removeNpc(npc);
        }
    }
    person->updateLineup();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateNPC", nullptr);
}

void pressOne(Reader& in, CCNode* node) { fuzzsupport::pressItemUnder(node, in.byte()); }

void arrange(Reader& in, TeamPanel* panel) {
    for (int steps = 0; steps < 20 && in.more(); ++steps) {
        switch (in.byte() % 11) {
            case 0: panel->selectCandidate(in.index()); break;
            case 1: panel->callBackSlot(panel->getChildByTag(in.index())); break;
            case 2: {
                // A swap button hands over its cell's tag; any tag here.
                CCString* tag = CCString::createWithFormat("%d", TeamPanel::kCellTagBase + in.index());
                panel->cellCallBack(0, tag);
                break;
            }
            case 3: pressOne(in, panel); break;
            case 4: shrink(in); break;
            case 5: panel->callBackOK(nullptr); break;
            case 6: panel->callBackCancel(nullptr); break;
            case 7: panel->setMode(in.byte() % 4); break;
            case 8: pressOne(in, TipManager::getInstance()->getTipLayer()); break;
            case 9: fuzzsupport::answerBox(in.byte()); break;
            default: frames(1 + in.byte() % 2); break;
        }
    }
}

void lineupScreen(Reader& in, CCPanel* screen) {
    auto* renwu = dynamic_cast<RenwuPanel*>(screen);
    for (int steps = 0; steps < 16 && in.more(); ++steps) {
        switch (in.byte() % 7) {
            case 0:
                if (renwu != nullptr) renwu->updateDiziInfo(in.index());
                break;
            case 1:
                if (renwu != nullptr) renwu->onPageChanged(in.index());
                break;
            case 2: pressOne(in, screen); break;
            case 3: shrink(in); break;
            case 4: pressOne(in, TipManager::getInstance()->getTipLayer()); break;
            case 5: fuzzsupport::answerBox(in.byte()); break;
            default: frames(1 + in.byte() % 2); break;
        }
    }
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    std::vector<std::string> commands;
    g_commands = &commands;
    Person* person = player(in);
    PersonManager::getInstance()->setPerson(person);

    const uint8_t what = in.byte();
    CCPanel* screen = nullptr;
    if (what % 3 == 0) {
        GameInfo::getInstance()->setRenwuSubPage(std::to_string(in.index()));
        screen = HubRegistry::makePanel(PanelType_RenWu, nullptr);
    } else {
        screen = HubRegistry::makePanel(PanelType_Team, nullptr);
    }
    if (screen == nullptr) {
        std::fprintf(stderr, "lineup_fuzz: no screen for %d\n", what % 3);
        std::abort();
    }
    screen->retain();
    g_scene->addChild(screen);
    if (auto* team = dynamic_cast<TeamPanel*>(screen)) {
        team->setChangeIndex(in.byte() % 2 == 0 ? -1 : in.index());
        team->setMode(in.byte() % 4);
        frames(1);
        arrange(in, team);
    } else {
        frames(1);
        lineupScreen(in, screen);
    }
    fuzzsupport::closeBoxes(32, [] {});
    TipManager::getInstance()->removeAllTips();
    Singleton<UILoading>::getInstance()->hideLoading();
    Singleton<CCToast>::getInstance()->removeSelf();
    screen->removeFromParentAndCleanup(true);
    screen->release();
    frames(2);
    drain();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    g_commands = nullptr;
    for (const std::string& command : commands) {
        if (!knownCommand(command)) {
            std::fprintf(stderr, "lineup_fuzz: unexpected command \"%s\"\n", command.c_str());
            std::abort();
        }
    }
    drain();
    // What only the texture cache still holds goes, so every input ends with the same cache.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(lineup_fuzz)(int* argc, char*** argv) {
    const fuzzsupport::ScreenStage stage =
        fuzzsupport::startScreenStage("lineup_fuzz", argc, argv, "ccb/TeamCell.ccbi", LINEUP_FUZZ_BUNDLE);
    g_clock = stage.clock;
    g_scene = stage.scene;
    if (!registerGearScreens() || !registerLineupScreens()) {
        std::fprintf(stderr, "lineup_fuzz: a registration was refused\n");
        std::abort();
    }

    // A connection whose threads never start: what the screens send reaches the observer only.
    fuzzsupport::connectOffline("lineupfuzz", "lineup-fuzz", &g_commands);

    // Inputs of a fixed pseudo-random sequence first, so the caches (sheets, scene files, the
    // boxes' files, texts asked for once) hold what the screens load before the counting starts.
    fuzzsupport::warmUp<128>(7676u, 300, runOnce);
    return 0;
}

ENGINE_FUZZ_TARGET(lineup_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("lineup_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace lineup_fuzz
