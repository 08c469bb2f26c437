// Panel switches from inside a handler, on the real hub (GL-free): the hub frees the panel
// whose button posted the switch while the post runs, and the handler then writes its own
// members.  Under AddressSanitizer a write to the freed panel fails the run; the panel (or the
// cell) must live to the frame's end and be destroyed there.
#include <gtest/gtest.h>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screenkit/KitTestClasses.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"

namespace {

// The equipment screen's stand-in: a button whose handler switches to `nextType` and then
// writes its own members, as the line-up screens' handlers do after their switch.
class SwitchingPanel : public hubtest::TestPanel {
public:
    SwitchingPanel() : TestPanel(PanelType_Equip) {}
    static CCPanel* make() { return panelCreate<SwitchingPanel>(); }
    bool init() override {
        if (!TestPanel::init()) return false;
        button = engine::CCMenuItemImage::create();
        button->setTarget(this, menu_selector(SwitchingPanel::onSwitch));
        addChild(engine::CCMenu::createWithItem(button));
        return true;
    }
    void onSwitch(engine::CCObject*) {
        answered = screenkit::changePanel(nextType, this);
        written = 42;
        firstText = "after the switch";
    }

    engine::CCMenuItemImage* button = nullptr;
    int nextType = PanelType_Task;
    CCPanel* answered = nullptr;
    int written = 0;
};

class KitPanelSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        HubRegistry::clearAll();
        hubtest::clearEvents();
        hubtest::TestPanel::drawsColour() = false;
        hubtest::TestPanel::failingType() = -1;
        for (int type : {PanelType_Task, PanelType_Package}) ASSERT_TRUE(hubtest::registerTestPanel(type));
        PanelMaker maker;
        maker.create = &SwitchingPanel::make;
        ASSERT_TRUE(HubRegistry::registerPanel(PanelType_Equip, maker));
        hubtest::registerRecordingFrame();
        TipManager::getInstance()->releaseTipLayer();
        GameInfo* info = GameInfo::getInstance();
        info->setForcePanelSwitch(false);
        info->setRechargeOpen(false);
        info->setLilianPage(0);
        person = new Person();
        person->level = "50";
        PersonManager::getInstance()->setPerson(person);

        hub = HelpPage::create();
        ASSERT_NE(hub, nullptr);
        stage.scene()->addChild(hub, 0, 12);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
            "uiChangePanel", engine::CCInteger::create(PanelType_Equip));
        panel = dynamic_cast<SwitchingPanel*>(hub->getCurrentPanel());
        ASSERT_NE(panel, nullptr);
        // A frame ends: the panel's creation hold is gone, so the hub's removal would free it.
        frame();
    }
    void TearDown() override {
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        TipManager::getInstance()->releaseTipLayer();
        HubRegistry::clearAll();
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
    }
    void frame() { stage.frame(); }
    int destroyedEquip() { return hubtest::countEvent("destroy 13"); }

    kittest::ScopedKitScenes scenes;
    kittest::KitStage stage;
    Person* person = nullptr;
    HelpPage* hub = nullptr;
    SwitchingPanel* panel = nullptr;
};

TEST_F(KitPanelSwitch, APanelThatSwitchesAwayLivesToTheFrameEndAndGetsTheNewPanel) {
    panel->button->activate();

    // The hub shows the new panel, answered to the handler; the old one was removed but is
    // still alive with the handler's writes.
    CCPanel* shown = hub->getCurrentPanel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPanelType(), PanelType_Task);
    EXPECT_EQ(panel->answered, shown);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(destroyedEquip(), 0);
    EXPECT_EQ(panel->written, 42);
    EXPECT_EQ(panel->firstText, "after the switch");

    frame();
    EXPECT_EQ(destroyedEquip(), 1);
    EXPECT_EQ(hub->getCurrentPanel(), shown);
}

TEST_F(KitPanelSwitch, ACellThatSwitchesAwayKeepsItselfAndItsPanelToTheFrameEnd) {
    auto* cell = dynamic_cast<kittest::KitTestCell*>(kittest::readKitScene("KitCell", kittest::KitTestCellLoader::loader()));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->m_pButton, nullptr);
    panel->addChild(cell);
    frame();
    CCPanel* answered = nullptr;
    engine::CCNode* parentAfter = nullptr;
    cell->onPress = [&](kittest::KitTestCell* self) {
        answered = screenkit::changePanel(PanelType_Package, self);
        self->written = 7;
        // The cell's panel is still reachable from the cell.
        parentAfter = self->getParent();
        if (auto* owner = dynamic_cast<SwitchingPanel*>(parentAfter)) owner->written = 8;
    };
    const int cellsBefore = kittest::KitTestCell::destroyed();

    cell->m_pButton->activate();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->getPanelType(), PanelType_Package);
    EXPECT_EQ(parentAfter, panel);
    EXPECT_EQ(cell->written, 7);
    EXPECT_EQ(panel->written, 8);
    EXPECT_EQ(kittest::KitTestCell::destroyed(), cellsBefore);
    EXPECT_EQ(destroyedEquip(), 0);

    frame();
    EXPECT_EQ(kittest::KitTestCell::destroyed(), cellsBefore + 1);
    EXPECT_EQ(destroyedEquip(), 1);
}

TEST_F(KitPanelSwitch, ARefusedOrEmptySwitchAnswersNullAndTheCallerLives) {
    struct Row {
        const char* what;
        int type;
        const char* level;
        bool panelStays;  // the hub keeps showing the caller
    };
    const Row rows[] = {
        {"level gate of the trials", PanelType_Lilian, "10", true},
        {"type without a panel", PanelType_Friend, "50", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (hub->getCurrentPanel() != panel) {
            // Back on the switching panel for the next row.
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
                "uiChangePanel", engine::CCInteger::create(PanelType_Equip));
            panel = dynamic_cast<SwitchingPanel*>(hub->getCurrentPanel());
            ASSERT_NE(panel, nullptr);
            frame();
        }
        hubtest::clearEvents();
        person->level = row.level;
        panel->nextType = row.type;
        panel->button->activate();
        EXPECT_EQ(panel->answered, nullptr);
        EXPECT_EQ(panel->written, 42);
        EXPECT_EQ(hub->getCurrentPanel() == panel, row.panelStays);
        frame();
        EXPECT_EQ(destroyedEquip(), row.panelStays ? 0 : 1);
    }
}

TEST_F(KitPanelSwitch, TheShownTypeAnswersItsPanelAndNoHubAnswersNull) {
    panel->nextType = PanelType_Equip;
    panel->button->activate();
    EXPECT_EQ(panel->answered, panel);
    EXPECT_EQ(hub->getCurrentPanel(), panel);

    // Without the pop-up host there is no hub to ask.  The panel outlives its hub here only
    // through the test's own hold, given up right after the call.
    panel->retain();
    hub->removeFromParentAndCleanup(true);
    hub = nullptr;
    TipManager::getInstance()->releaseTipLayer();
    enginetest::LogCapture log;
    EXPECT_EQ(screenkit::changePanel(PanelType_Task, panel), nullptr);
    panel->release();
    EXPECT_TRUE(log.contains("panel switch to 2: no hub"));
    EXPECT_EQ(destroyedEquip(), 0);
    frame();
    EXPECT_EQ(destroyedEquip(), 1);
}

}  // namespace
