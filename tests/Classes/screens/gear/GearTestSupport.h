#pragma once
// The gear suites' shared pieces: a list panel standing in for the equipment, magic weapon and
// mount panels (a hub test panel that records what the cells and pop-ups ask of it and shows a
// list of any cell kind), the fixture that registers it, records made from the sample
// templates, and tables changed for one case.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

class NPC;
class Person;
class Talent;

namespace geartest {

// The screen types the stand-in panels take: the mount list, the equipment list, the magic
// weapon list and, for "another panel", the companion panel.
constexpr int kHorseListType = PanelType_Horse;
constexpr int kEquipListType = PanelType_Equip;
constexpr int kMagicListType = PanelType_Wugong;
constexpr int kOtherType = PanelType_Xianyou;

class GearTestPanel : public hubtest::TestPanel, public HorseListHost, public MagicLevelUpHost, public EquipListHost {
public:
    explicit GearTestPanel(int type) : hubtest::TestPanel(type) {}
    ~GearTestPanel() override;

    void cellCallBack(int code, void* record) override;
    void askSellHorse(HorseOne* horse) override;
    void showHorseInfo(HorseOne* horse) override;
    void saveListOffset() override;
    void refreshSelection() override;
    CCTableViewLayer* getTableLayer() override { return host; }

    // Shows `records` (retained) as cells of `kind`, 640 x 183 rows in a 640 x 732 list.
    CCTableViewLayer* showList(int kind, engine::CCArray* records);

    // cellCallBack's codes and records (retained), in order.
    struct Call {
        int code;
        engine::CCObject* record;
        // GameInfo's hand-over ids when the call came: the mount's and the magic weapon's.
        std::string talentHorseId;
        std::string magicLevelUpId;
    };
    std::vector<Call> calls;
    // The host operations, in order: "askSellHorse <id>", "showHorseInfo <id>", "saveListOffset",
    // "refreshSelection".  saveListOffset also remembers the list's offset as the mount list does.
    std::vector<std::string> hostCalls;
    // Called at every host operation (a test looks at what was sent before it).
    std::function<void()> onHostCall;
    CCTableViewLayer* host = nullptr;
    engine::CCArray* data = nullptr;
};

// The fixture of the GL-free gear suites: the screen fixture with the stand-in panels
// registered for the four types (test panels without their colour fill).
class GearScreenTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in of `type` shown by the hub, with `records` in a list of `kind`, laid out.
    GearTestPanel* openList(int type, int kind, engine::CCArray* records);
};

// Registers the stand-in for each of its types, in place of a panel the client registered.
void registerGearTestPanels();

// Registers a plain test panel (none of the gear hosts) for the first main-screen type the
// wiring and the stand-ins left without a panel, and answers that type (-1: none is free).
int registerPlainPanel();

// Records made from the sample templates and added to the current player (one reference held
// by the player's list); the instance values as given.
Equipe* addPiece(const std::string& id, const std::string& typeId, const std::string& owner, const std::string& level,
                 const std::string& type = "1");
MagicWeapon* addWeapon(const std::string& id, const std::string& typeId, const std::string& owner,
                       const std::string& part, const std::string& level);
HorseOne* addHorse(const std::string& id, const std::string& typeId, const std::string& owner,
                   const std::string& level, const GeniusIds& talents = kNoGeniusIds);
Person* player();
NPC* companion(const std::string& id);
// A press of `item` in a cell of `host` during which the list is dragged by `dy` points (the
// touch begins on the item, the list moves, the touch ends on the item): as screenstest::press,
// with the drag between the touch's begin and end.  Fails when the menu took no touch.
::testing::AssertionResult pressAfterDrag(engine::CCMenuItem* item, CCTableViewLayer* host, float dy);

// Whether the sprite (or a button's normal image) shows the cached frame `name`.
bool showsFrame(engine::CCNode* spriteOrButton, const std::string& name);
// How many digit sprites a label's digit node holds (0 without one, -1 without a label).
int digitCount(engine::CCNode* holder);
// A label's text.
std::string textOf(engine::CCNode* label);
// A new autoreleased array of the records.
engine::CCArray* arrayOf(std::initializer_list<engine::CCObject*> records);

// A talent row added to the talent table for the scope (the sample's rows have qualities 1 to 3).
class ScopedTalent {
public:
    ScopedTalent(const std::string& id, const std::string& quality, const std::string& description);
    ~ScopedTalent();
    ScopedTalent(const ScopedTalent&) = delete;
    ScopedTalent& operator=(const ScopedTalent&) = delete;

private:
    std::string id_;
};

// The item manager's tables reloaded with some of its CSV files replaced ("XEquipStrengthen.csv"
// → its text) for the scope, the others read from the bundle; at the end the bundle's again.
class ScopedItemTables {
public:
    explicit ScopedItemTables(const std::map<std::string, std::string>& files);
    ~ScopedItemTables();
    ScopedItemTables(const ScopedItemTables&) = delete;
    ScopedItemTables& operator=(const ScopedItemTables&) = delete;

private:
    static void reload();
    std::string dir_;
    std::vector<std::string> previous_;
};

}  // namespace geartest
