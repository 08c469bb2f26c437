#pragma once
// The classes the toolkit's tests register under cell kinds: TestCell writes every hook the
// host calls with its argument, TestCellAlt is a second class read from the same files, and
// PlainRootLayer is a root of the wrong class.  TestCell declares no constructor of its own
// (its members have default initialisers), and records at create() whether they started at
// zero, as a feature cell without a constructor must.
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace uitoolkittest {

class TestCell : public TableCell {
public:
    static TestCell* create();

    void setCellIndex(int index) override;
    void updateCell(engine::CCObject* record) override;
    void setCellExtra2(int priority) override;
    void setCellExtra3() override;
    void setPanel(CCPanel* panel) override;

    // "setCellIndex 3", "updateCell", "setCellExtra2 -139", "setPanel", "setCellExtra3".
    std::vector<std::string> hooks;
    engine::CCObject* lastRecord = nullptr;  // not retained
    int updates = 0;
    int taps = 0;
    int priority = 0;
    bool startedAtZero = false;
};

class TestCellAlt : public TestCell {
public:
    static TestCellAlt* create();
};

// A root that is a layer but no list cell.
class PlainRootLayer : public engine::CCLayer {
public:
    static PlainRootLayer* create();
};

// The shared pop-up of the tests: a pop-up with the common frame inside, offering every fill
// port.  It copies what it is shown ("item 40001", "horse 60009", "type 1", ...), as the real
// pop-ups do, and keeps no record.
class TestInfoPopup : public TipLayer,
                      public ItemInfoPort,
                      public EquipInfoPort,
                      public MagicInfoPort,
                      public HorseInfoPort {
public:
    static TestInfoPopup* create();
    void showTemplate(sClient::Item* item) override;
    void showTemplate(Equipe* equipe) override;
    void showTemplate(MagicWeapon* magic) override;
    void setShowType(int type) override;
    void setHorseData(HorseData* horse) override;

    std::vector<std::string> shown;
};

class TestCellLoader : public engine::CCNodeLoaderFor<TestCellLoader, TestCell> {};
class TestCellAltLoader : public engine::CCNodeLoaderFor<TestCellAltLoader, TestCellAlt> {};
class TestInfoPopupLoader : public engine::CCNodeLoaderFor<TestInfoPopupLoader, TestInfoPopup> {};
class PlainRootLayerLoader : public engine::CCNodeLoaderFor<PlainRootLayerLoader, PlainRootLayer> {};

// Registers TestCell under `kind` (false when the registry refused).
bool registerTestCell(int kind);
// Registers TestInfoPopup as the pop-up `kind`.
bool registerTestPopup(ToolkitPopup kind);

}  // namespace uitoolkittest
