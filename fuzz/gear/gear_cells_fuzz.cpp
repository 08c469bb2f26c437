// The gear rows and pop-ups read records the server fills: any text in a record's level,
// quality, code, owner, ids, talent ids, number of open talent slots, buffs, prices and values.
// Under a running scene of a headless director (GL calls only counted), over the game bundle
// and its sample tables, the bytes make such records and a player (level, coins, premium
// currency, free refreshes, companions), show them in a list of any gear cell kind on a list
// panel that offers every host, fill the info, talent and strengthening pop-ups with them, and
// press any row button, frame button or pop-up button, answer the boxes and post the answers'
// notifications.  Commands go to a game connection whose threads never start.
// Checks: no sanitizer report; every command sent is one of the pop-ups' forms ("RefreshHorseGenius
// <id> <1-4> true|false", "ActivateHorseGenius <id> <1-4>", "LvUpEquip <id> <1-10>", with
// decimal ids); the live-object count is back after a drain.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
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
#include "engine/touch/CCTouch.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzBoxes.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/FuzzOffline.h"
#include "fuzz/FuzzPresses.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzScreenStage.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace gear_cells_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    // Mostly a plausible number, sometimes any bytes (NUL included).
    std::string value() {
        switch (byte() % 6) {
            case 0: return std::to_string(static_cast<int>(byte()) - 20);
            case 1: return std::to_string(static_cast<int>(byte()) % 8);
            case 2: {
                std::string out;
                for (size_t n = byte() % 24; n > 0; --n) out.push_back(static_cast<char>(byte()));
                return out;
            }
            case 3: return std::to_string(static_cast<uint32_t>(byte()) << 24 | static_cast<uint32_t>(byte()) << 16 |
                                          static_cast<uint32_t>(byte()) << 8 | byte());
            case 4: return "-1";
            default: return std::to_string(byte() % 120);
        }
    }
    // A talent id: the sample's, none, or any value.
    std::string talent() {
        const uint8_t k = byte() % 4;
        if (k == 0) return std::to_string(70001 + byte() % 5);
        if (k == 1) return "-1";
        return value();
    }
    // An owner: a companion of the player, nobody, or any value.
    std::string owner() {
        const uint8_t k = byte() % 4;
        if (k == 0) return "1";
        if (k == 1) return "2";
        if (k == 2) return "0";
        return value();
    }
};

ManualClock* g_clock = nullptr;
std::vector<std::string>* g_commands = nullptr;
CCNode* g_root = nullptr;

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(1.0 / 30);
        CCDirector::sharedDirector()->mainLoop();
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

// The list panel a row or pop-up may call: every host, recording nothing.
class FuzzPanel : public CCPanel, public HorseListHost, public MagicLevelUpHost, public EquipListHost {
public:
    static FuzzPanel* create() {
        auto* panel = new FuzzPanel();
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }
    bool init() override { return CCLayer::init(); }
    void cellCallBack(int, void*) override {}
    void askSellHorse(HorseOne*) override {}
    void showHorseInfo(HorseOne*) override {}
    void saveListOffset() override {}
    void refreshSelection() override {}
    CCTableViewLayer* getTableLayer() override { return host; }
    CCTableViewLayer* host = nullptr;
};

bool decimalId(const std::string& text) {
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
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
    const auto slot = [](const std::string& s) { return s.size() == 1 && s[0] >= '1' && s[0] <= '4'; };
    if (w[0] == "RefreshHorseGenius") {
        return w.size() == 4 && decimalId(w[1]) && slot(w[2]) && (w[3] == "true" || w[3] == "false");
    }
    if (w[0] == "ActivateHorseGenius") return w.size() == 3 && decimalId(w[1]) && slot(w[2]);
    if (w[0] == "LvUpEquip") {
        if (w.size() != 3 || !decimalId(w[1])) return false;
        const int levels = std::atoi(w[2].c_str());
        return std::to_string(levels) == w[2] && levels >= 1 && levels <= 10;
    }
    return false;
}

Equipe* piece(Reader& in) {
    Equipe* made = new Equipe();
    made->id = in.byte() % 3 == 0 ? in.value() : std::to_string(300 + in.byte() % 4);
    made->typeID = std::to_string(30001 + in.byte() % 6);
    made->name = in.value();
    made->code = in.byte() % 2 == 0 ? "equip30001" : in.value();
    made->level = in.value();
    made->quality = in.value();
    made->type = in.value();
    made->equiptorid = in.owner();
    made->mainAttrValue = in.value();
    made->baseStrengthenCost = in.value();
    made->growth = in.value();
    made->talentTypeId = in.talent();
    made->baseAttack = in.value();
    made->baseHp = in.value();
    made->setSelected(in.byte() % 2 == 0);
    made->setSelectIndex(static_cast<int>(in.byte()) - 8);
    made->autorelease();
    return made;
}

MagicWeapon* weapon(Reader& in) {
    MagicWeapon* made = new MagicWeapon();
    made->id = in.byte() % 3 == 0 ? in.value() : std::to_string(200 + in.byte() % 4);
    made->name = in.value();
    made->code = in.byte() % 2 == 0 ? "magic20003" : in.value();
    made->level = in.value();
    made->quality = in.value();
    made->affectScope = in.value();
    made->equiptorid = in.owner();
    made->equippart = in.value();
    made->power = in.byte() % 2 == 0 ? "0" : in.value();
    made->basePower = in.value();
    made->buffType = static_cast<int>(in.byte() % 7) - 1;
    made->buffValue = in.value();
    made->magicPowerType = in.byte() % 2 == 0 ? "0" : in.value();
    made->magicpower = in.value();
    made->canDessemble = in.value();
    made->setSelected(in.byte() % 2 == 0);
    made->setSelectIndex(static_cast<int>(in.byte()) - 8);
    made->autorelease();
    return made;
}

HorseOne* horse(Reader& in) {
    HorseOne* made = new HorseOne();
    made->id = in.byte() % 3 == 0 ? in.value() : std::to_string(600 + in.byte() % 4);
    made->name = in.value();
    made->code = in.byte() % 2 == 0 ? "horse60001" : in.value();
    made->level = in.value();
    made->quality = in.value();
    made->magic = in.value();
    made->baseMagic = in.value();
    made->equiptorid = in.owner();
    made->geniusMaxNumber = in.value();
    for (std::string& id : made->geniusids) id = in.talent();
    made->setSelected(in.byte() % 2 == 0);
    made->setSelectIndex(static_cast<int>(in.byte()) - 8);
    made->autorelease();
    return made;
}

// A record of any of the three families, or something that is none of them.
CCObject* anyRecord(Reader& in) {
    switch (in.byte() % 5) {
        case 0: return piece(in);
        case 1: return weapon(in);
        case 2: return horse(in);
        case 3: {
            CCArray* row = CCArray::create();
            for (int n = in.byte() % 6; n > 0; --n) row->addObject(in.byte() % 4 == 0 ? static_cast<CCObject*>(piece(in)) : weapon(in));
            return row;
        }
        default: return nullptr;
    }
}

Person* player(Reader& in) {
    Person* person = new Person();
    person->level = in.value();
    person->coin = in.value();
    person->dollar = in.value();
    person->settodayrefreshhorsegeniuscount(static_cast<int>(in.byte()) - 2);
    for (const char* id : {"1", "2"}) {
        NPC* npc = new NPC();
        npc->id = id;
        npc->name = in.value();
        npc->level = in.value();
        npc->ismain = id[0] == '1' && in.byte() % 4 != 0;
        person->addNpc(npc);
        npc->release();
    }
    return person;
}

void pressOne(Reader& in, CCNode* node) { fuzzsupport::pressItemUnder(node, in.byte()); }

const int kCellKinds[] = {1, 2, 17, 28, 29, 30, 37};

void openPopup(Reader& in, FuzzPanel* panel) {
    switch (in.byte() % 5) {
        case 0: {
            MagicWeapon* record = weapon(in);
            const int mode = static_cast<int>(in.byte() % 4);
            const bool asTemplate = in.byte() % 2 == 0;
            const std::string npc = in.owner();
            const int slot = static_cast<int>(in.byte()) - 2;
            screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(), [&](MagicInfoPanel& p) {
                p.setInfoMode(mode);
                p.setChangeTarget(npc, slot);
                if (asTemplate) {
                    p.showTemplate(record);
                } else {
                    p.setMagicWeapon(record);
                }
            });
            break;
        }
        case 1: {
            HorseOne* record = horse(in);
            const int type = static_cast<int>(in.byte() % 3);
            const bool asTemplate = in.byte() % 3 == 0;
            screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& p) {
                p.setShowType(type);
                p.setPanel(panel);
                if (asTemplate) {
                    p.setHorseData(record);
                } else {
                    p.setHorseOne(record);
                }
            });
            break;
        }
        case 2: {
            Equipe* record = piece(in);
            const int type = static_cast<int>(in.byte() % 3);
            const bool asTemplate = in.byte() % 3 == 0;
            screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(), [&](EquipInfoPanel& p) {
                p.setShowType(type);
                p.setEquip(static_cast<int>(in.byte() % 6), "2");
                if (asTemplate) {
                    p.showTemplate(record);
                } else {
                    p.showEquipe(record);
                }
            });
            break;
        }
        case 3: {
            Equipe* record = piece(in);
            const bool withSource = in.byte() % 2 == 0;
            screenkit::openPopup<EquipStrengthenInfo>("EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(),
                                                      [&](EquipStrengthenInfo& p) {
                                                          p.setEquipe(record);
                                                          if (withSource) p.setSourcePanel(panel);
                                                      });
            break;
        }
        default: {
            // The talent pop-up finds its mount in the player's list by id.
            HorseOne* record = horse(in);
            PersonManager::getInstance()->getPerson()->addHorse(record);
            GameInfo::getInstance()->setTalentHorseId(in.byte() % 4 == 0 ? in.value() : record->id);
            screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                                  [&](HorseTalentInfo& p) { p.setOwnerPanel(panel); });
            break;
        }
    }
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    std::vector<std::string> commands;
    g_commands = &commands;
    Person* person = player(in);
    PersonManager::getInstance()->setPerson(person);

    FuzzPanel* panel = FuzzPanel::create();
    g_root->addChild(panel);
    CCArray* records = CCArray::create();
    records->retain();
    CCArray* shown = CCArray::create();
    shown->retain();
    for (int n = in.byte() % 6; n > 0; --n) {
        if (CCObject* record = anyRecord(in)) records->addObject(record);
    }
    const int kind = kCellKinds[in.byte() % (sizeof(kCellKinds) / sizeof(kCellKinds[0]))];
    panel->host = CCTableViewLayer::create();
    panel->addChild(panel->host);
    panel->host->setTableInfo(CCSize(640, 732), CCPoint(-320, -400), CCSize(640, 183), kind);
    panel->host->reloadTable(records, kind, false);
    frames(1);

    CCNotificationCenter* notices = CCNotificationCenter::sharedNotificationCenter();
    for (int steps = 0; steps < 24 && in.more(); ++steps) {
        switch (in.byte() % 8) {
            case 0: pressOne(in, panel->host); break;
            case 1: openPopup(in, panel); break;
            case 2: pressOne(in, TipManager::getInstance()->getTipLayer()); break;
            case 3: fuzzsupport::answerBox(in.byte()); break;
            case 4: {
                // A row filled again with any record, or anything else.
                std::vector<CCMenuItem*> unused;
                CCArray* children = panel->host->getTableView() != nullptr
                                        ? panel->host->getTableView()->getContainer()->getChildren()
                                        : nullptr;
                if (children != nullptr && children->count() > 0) {
                    auto* slot = static_cast<CCNode*>(children->objectAtIndex(in.byte() % children->count()));
                    if (auto* cell = dynamic_cast<TableCell*>(slot->getChildByTag(CCTableViewLayer::kListCellTag))) {
                        // A row shows what its host holds: the record is kept to the end.
                        CCObject* record = anyRecord(in);
                        if (record != nullptr) shown->addObject(record);
                        cell->updateCell(record);
                    }
                }
                break;
            }
            case 5: notices->postNotification("UIQianghuaUpdate", anyRecord(in)); break;
            case 6: notices->postNotification("UIUpdateActiveHorseGenius", nullptr); break;
            default: frames(1 + in.byte() % 2); break;
        }
    }
    fuzzsupport::closeBoxes(32, [] {});
    TipManager::getInstance()->removeAllTips();
    Singleton<UILoading>::getInstance()->hideLoading();
    // A rising toast is stopped and leaves the scene; the toast itself lives for the run.
    Singleton<CCToast>::getInstance()->removeSelf();
    panel->removeFromParentAndCleanup(true);
    frames(2);
    records->release();
    shown->release();
    drain();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    g_commands = nullptr;
    for (const std::string& command : commands) {
        if (!knownCommand(command)) {
            std::fprintf(stderr, "gear_cells_fuzz: unexpected command \"%s\"\n", command.c_str());
            std::abort();
        }
    }
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(gear_cells_fuzz)(int* argc, char*** argv) {
    const fuzzsupport::ScreenStage stage =
        fuzzsupport::startScreenStage("gear_cells_fuzz", argc, argv, "ccb/HorseTalentInfo.ccbi", GEAR_FUZZ_BUNDLE);
    g_clock = stage.clock;
    g_root = stage.scene;
    if (!registerGearScreens()) {
        std::fprintf(stderr, "gear_cells_fuzz: a registration was refused\n");
        std::abort();
    }

    // A connection whose threads never start: what the screens send reaches the observer only.
    fuzzsupport::connectOffline("gearfuzz", "gear-cells-fuzz", &g_commands);

    // Every cell kind and pop-up once, then inputs of a fixed pseudo-random sequence, so the
    // caches (sheets, scene files, the boxes' files, the frames and texts asked for once) hold
    // what the screens load before the counting starts.
    for (uint8_t kind = 0; kind < 7; ++kind) {
        const uint8_t warmUp[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 5, 1, 5, 2, 5, kind, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 0, 1, 2, 2, 3, 0, 7, 1};
        runOnce(warmUp, sizeof warmUp);
    }
    fuzzsupport::warmUp<96>(12345u, 300, runOnce);
    return 0;
}

ENGINE_FUZZ_TARGET(gear_cells_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("gear_cells_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace gear_cells_fuzz
