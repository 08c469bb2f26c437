// Pop-ups in the common frame, GL-free under a running scene: the opener with the kit's test
// pop-up, a missing file, a root of another class and no host; code-built pop-ups; the
// priority chain in the host and before the scene; the frame's layout rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screenkit/KitTestClasses.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using kittest::KitTestPopup;

namespace {

// Opens pop-ups through the kit and checks the result on the tip layer, the layer that hosts them.
// Each test starts with a new tip layer under a node of a running scene; open() reads the test
// file, fills the pop-up and hosts it, while other tests call showPopup, setLayerPriority or
// applyFrame directly. The TipManager and the record of log lines already written outlive a test,
// so SetUp resets both before anything is opened.
class KitPopups : public ::testing::Test {
protected:
    void SetUp() override {
        // A refusal is logged once per name, so a name refused by an earlier test would log
        // nothing here and break the counts.
        screenkit::forgetPopupLogLines();
        tips->releaseTipLayer();
        hub = engine::CCNode::create();
        stage.scene()->addChild(hub);
        hub->addChild(tips->getTipLayer(), 800);
    }
    void TearDown() override {
        tips->releaseTipLayer();
        hub->removeFromParentAndCleanup(true);
    }
    // `fills`, when given, counts runs of the fill step, which happens inside the openPopup call,
    // so a local's address is enough.
    KitTestPopup* open(int tag = -1, int* fills = nullptr) {
        return screenkit::openPopup<KitTestPopup>(
            "KitPopup", kittest::KitTestPopupLoader::loader(),
            [fills](KitTestPopup& popup) {
                // Filled once read, before it is placed or hosted.
                EXPECT_TRUE(popup.loaded);
                EXPECT_EQ(popup.getParent(), nullptr);
                if (fills != nullptr) ++*fills;
            },
            tag);
    }
    unsigned hosted() { return tips->getTipLayer()->getChildrenCount(); }

    // Declared before the stage, so the search paths are set before the stage loads the common
    // sheet and come back only after the stage has gone.
    kittest::ScopedKitScenes scenes;
    kittest::KitStage stage;
    uitoolkittest::ScopedScreen screen{960};
    TipManager* tips = TipManager::getInstance();
    engine::CCNode* hub = nullptr;
};

TEST_F(KitPopups, OpenReadsFillsCentresAndHostsThePopup) {
    int fills = 0;
    KitTestPopup* popup = open(-1, &fills);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(fills, 1);
    EXPECT_NE(popup->m_pInfo, nullptr);
    EXPECT_NE(popup->m_pTopMenu, nullptr);
    EXPECT_NE(popup->m_pBottomMenu, nullptr);
    EXPECT_EQ(popup->getParent(), tips->getTipLayer());
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    // With a centre of zero, a pop-up that was never placed could pass the checks below.
    EXPECT_NE(centre.x, 0);
    EXPECT_FLOAT_EQ(popup->getPositionX(), centre.x);
    EXPECT_FLOAT_EQ(popup->getPositionY(), centre.y);
    EXPECT_TRUE(popup->isRunning());

    // With a tag: the host finds it by that tag, and a pop-up of a fixed tag replaces the
    // earlier one by removing it first.
    KitTestPopup* tagged = open(10087);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tips->getTipByTag(10087), tagged);
    tips->removeTipByTag(10087);
    KitTestPopup* again = open(10087);
    EXPECT_EQ(tips->getTipByTag(10087), again);
    EXPECT_EQ(hosted(), 2u);
}

TEST_F(KitPopups, NothingIsOpenedForAMissingFileAForeignRootOrWithoutAHost) {
    struct Row {
        const char* what;
        const char* name;
        bool withHost;
    };
    // The row without a host comes last, because the released layer is not put back for later
    // rows.
    const Row rows[] = {
        {"missing file", "KitNoSuchPopup", true},
        {"root of another class", "KitCell", true},
        {"no host", "KitPopup", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.withHost) tips->releaseTipLayer();
        // hasTipLayer() is asked before hosted(), which calls getTipLayer() and would bring a new
        // layer into being.
        const unsigned before = tips->hasTipLayer() ? hosted() : 0;
        int fills = 0;
        enginetest::LogCapture log;
        // The cell's file read with its own loader has a root that is no KitTestPopup.
        auto loader = [&row]() -> engine::CCNodeLoader* {
            if (std::string(row.name) == "KitCell") return kittest::KitTestCellLoader::loader();
            return kittest::KitTestPopupLoader::loader();
        };
        KitTestPopup* popup =
            screenkit::openPopup<KitTestPopup>(row.name, loader(), [&fills](KitTestPopup&) { ++fills; });
        EXPECT_EQ(popup, nullptr);
        // In the row without a host the file itself is readable, so zero here shows that the host
        // is checked before the fill step.
        EXPECT_EQ(fills, 0);
        EXPECT_EQ(tips->hasTipLayer() ? hosted() : 0, before);
        EXPECT_EQ(log.count(std::string("popup ") + row.name + ": not made"), 1u);
        // The line is written once per name.
        log.clear();
        EXPECT_EQ(screenkit::openPopup<KitTestPopup>(row.name, loader(), nullptr), nullptr);
        EXPECT_EQ(log.count("not made"), 0u);
    }
}

TEST_F(KitPopups, ShowPopupCentresAndHostsACodeBuiltPopupOrRefuses) {
    KitTestPopup* popup = KitTestPopup::create();
    ASSERT_TRUE(screenkit::showPopup(popup, 77));
    EXPECT_EQ(tips->getTipByTag(77), popup);
    EXPECT_FLOAT_EQ(popup->getPositionY(), SmartRes::getInstance()->getCenter().y);

    enginetest::LogCapture log;
    EXPECT_FALSE(screenkit::showPopup(nullptr));
    tips->releaseTipLayer();
    KitTestPopup* orphan = KitTestPopup::create();
    EXPECT_FALSE(screenkit::showPopup(orphan));
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(log.count("popup not shown"), 2u);
}

// Each pop-up's own touch, its frame's (and the frame's menu), its menus' and its list's.
struct Priorities {
    int popup, frame, frameMenu, top, bottom;
};
// Needs a pop-up read from its file: the frame and both menus are used without a null check, and
// create() alone leaves them null. The values must follow the field order of Priorities.
Priorities prioritiesOf(KitTestPopup* popup) {
    return {popup->getTouchPriority(), popup->m_pInfo->getTouchPriority(),
            popup->m_pInfo->getMenu()->getTouchPriority(), popup->m_pTopMenu->getTouchPriority(),
            popup->m_pBottomMenu->getTouchPriority()};
}

TEST_F(KitPopups, TheChainPassesTheHostsPrioritiesToFrameMenusAndALaterList) {
    KitTestPopup* first = open();
    KitTestPopup* second = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    struct Row {
        KitTestPopup* popup;
        int priority;
    };
    // The host gives the first pop-up -2048 and the next one 100 less. A lower number gets touches
    // earlier, and the first pop-up's links reach only down to -2052, so the whole second pop-up
    // comes before it. For -2148 the frame has -2149, its menu -2150 and the pop-up's two menus
    // -2151.
    for (const Row& row : {Row{first, -2048}, Row{second, -2148}}) {
        const Priorities p = prioritiesOf(row.popup);
        EXPECT_EQ(p.popup, row.priority);
        EXPECT_EQ(p.frame, row.priority - 1);
        EXPECT_EQ(p.frameMenu, row.priority - 2);
        EXPECT_EQ(p.top, row.priority - 3);
        EXPECT_EQ(p.bottom, row.priority - 3);
    }
    // The list did not exist at the host's pass: skipped then, served by the next one.
    EXPECT_EQ(first->m_pList, nullptr);
    CCTableViewLayer* list = first->makeList();
    ASSERT_NE(list, nullptr);
    // Setting the same priority again runs the chain once more, now with a list to serve: -2048 -
    // 4 = -2052.
    first->setLayerPriority(first->getLayerPriority());
    EXPECT_EQ(list->getHostTouchPriority(), -2048 - 4);
}

TEST_F(KitPopups, TheChainSkipsMembersNotMadeAndServesAPopupBeforeTheScene) {
    // Made in code: nothing of the file is bound, so every link is skipped.
    KitTestPopup* bare = KitTestPopup::create();
    // Frame, two menus and list: the links are there from create(), even while the members they
    // lead to are null.
    EXPECT_EQ(bare->chain.size(), 4u);
    bare->setLayerPriority(-3000);
    EXPECT_EQ(bare->getTouchPriority(), -3000);

    // Read but not in the scene yet: the members take their priorities at once.
    auto* read = dynamic_cast<KitTestPopup*>(kittest::readKitScene("KitPopup", kittest::KitTestPopupLoader::loader()));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->isRunning());
    read->setLayerPriority(-3000);
    const Priorities p = prioritiesOf(read);
    EXPECT_EQ(p.frame, -3001);
    EXPECT_EQ(p.top, -3003);
    EXPECT_EQ(read->m_pList, nullptr);
}

TEST_F(KitPopups, ApplyFrameLaysOutSizeTitlesButtonsCaptionsAndCallbacks) {
    struct Row {
        int mode;
        bool left, middle, right;
        bool closeHidden;
    };
    // Mode 0 shows none of the three buttons, 1 the middle one, 2 left and right. The last row
    // repeats mode 1 to show that the close button is hidden by its own setting, not by the mode.
    const Row rows[] = {
        {0, false, false, false, false},
        {1, false, true, false, false},
        {2, true, false, true, false},
        {1, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << (row.closeHidden ? ", close hidden" : ""));
        // Each row gets a new frame and receiver, so neither the layout nor the presses of an
        // earlier row can carry over.
        auto* frame = dynamic_cast<CommonInfo*>(
            GameHelper::createNodeFromCCB("ccb/", "CommonInfo", CommonInfoLoader::loader(), nullptr));
        ASSERT_NE(frame, nullptr);
        KitTestPopup* receiver = KitTestPopup::create();
        screenkit::FrameSpec spec;
        spec.size = engine::CCSize(476, 630);
        spec.titleFrame = row.mode == 0 ? nullptr : "ft_tankuang_01.png";
        // Set in mode 2 only, so the other rows cover the null case, which hides the label and
        // leaves its text empty.
        spec.subTitle = row.mode == 2 ? "第三重天" : nullptr;
        spec.buttonMode = row.mode;
        // Index 2 is the right button's caption. It is checked in every row, also where that
        // button is hidden.
        spec.captions[2] = "ft_anniu_queding.png";
        spec.closeHidden = row.closeHidden;
        spec.left = {receiver, menu_selector(KitTestPopup::onTop)};
        spec.middle = {receiver, menu_selector(KitTestPopup::onBottom)};
        ASSERT_TRUE(screenkit::applyFrame(frame, spec));

        EXPECT_FLOAT_EQ(frame->getPopupSize().width, 476);
        EXPECT_FLOAT_EQ(frame->getPopupSize().height, 630);
        EXPECT_EQ(frame->getBtnMode(), row.mode);
        EXPECT_EQ(frame->getButton(0)->isVisible(), row.left);
        EXPECT_EQ(frame->getButton(1)->isVisible(), row.middle);
        EXPECT_EQ(frame->getButton(2)->isVisible(), row.right);
        EXPECT_EQ(frame->getButton(3)->isVisible(), !row.closeHidden);
        EXPECT_EQ(frame->getTitleSprite()->isVisible(), spec.titleFrame != nullptr);
        EXPECT_EQ(frame->getBasemap()->isVisible(), spec.titleFrame != nullptr);
        EXPECT_EQ(frame->getSubTitleLabel()->isVisible(), spec.subTitle != nullptr);
        EXPECT_EQ(std::string(frame->getSubTitleLabel()->getString()), spec.subTitle != nullptr ? spec.subTitle : "");
        EXPECT_TRUE(frame->getBtnFont(2)->isFrameDisplayed(
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_anniu_queding.png")));

        // Left and middle reach their handlers; the right has none.
        frame->callBackBtn(frame->getButton(0));
        frame->callBackBtn(frame->getButton(1));
        frame->callBackBtn(frame->getButton(2));
        EXPECT_EQ(receiver->presses, (std::vector<std::string>{"top", "bottom"}));
    }
    enginetest::LogCapture log;
    EXPECT_FALSE(screenkit::applyFrame(nullptr, screenkit::FrameSpec()));
    EXPECT_TRUE(log.contains("popup frame: none to lay out"));
}

}  // namespace
