// The viewed line-up pop-up on the real hub, opened by the character controller's "UIViewTeam"
// after a viewed team reply: the first companion at every enter, pages and heads, slots matched
// by type and owner and opened in their view layouts, the tap rule of the portrait, the head
// and page choices, the experience of the viewed player, relation lines and potential, the
// touch priorities, an empty team, a second reply that shortens the lists under an open
// pop-up, and the road from "ViewTeam" to the companion detail page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/character/LineupScreens.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/panel/character/PlayerInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;

// A viewed team of the companions `templates` (ids 101, 102, …), experience `exp` of `next`.
Q7::Protocol::TeamInfo team(const std::vector<int64_t>& templates, int exp = 50, int next = 200) {
    Q7::Protocol::TeamInfo out;
    Q7::Protocol::AllInfo* info = out.mutable_info();
    info->set_exp(exp);
    info->set_nextlevelexp(next);
    for (size_t i = 0; i < templates.size(); ++i) {
        Q7::Protocol::Npc npc = gametest::npc(101 + static_cast<int64_t>(i), templates[i], static_cast<int32_t>(i + 1));
        npc.set_battlepower(1000 + static_cast<int32_t>(i));
        npc.set_potential(static_cast<int32_t>(i));
        *info->add_npclist() = npc;
    }
    return out;
}

// The pop-up added last to the host (the host's children all arrive at the same order).
PlayerInfo* lastPlayerInfo() {
    CCNode* host = TipManager::getInstance()->getTipLayer();
    PlayerInfo* last = nullptr;
    for (unsigned i = 0; host != nullptr && host->getChildren() != nullptr && i < host->getChildren()->count(); ++i) {
        if (auto* popup = dynamic_cast<PlayerInfo*>(host->getChildren()->objectAtIndex(i))) last = popup;
    }
    return last;
}

unsigned hostChildren() {
    CCNode* host = TipManager::getInstance()->getTipLayer();
    return host != nullptr ? host->getChildrenCount() : 0;
}

int playerInfoCount() {
    int n = 0;
    CCNode* host = TipManager::getInstance()->getTipLayer();
    if (host == nullptr || host->getChildren() == nullptr) return 0;
    for (unsigned i = 0; i < host->getChildren()->count(); ++i) {
        n += dynamic_cast<PlayerInfo*>(host->getChildren()->objectAtIndex(i)) != nullptr ? 1 : 0;
    }
    return n;
}

CCNode* tagged(CCNode* parent, int tag) { return parent != nullptr ? parent->getChildByTag(tag) : nullptr; }

class PlayerInfoTest : public screenstest::ScreenFixture {
protected:
    // The viewed team arrives; the hub opens the pop-up.
    PlayerInfo* view(const Q7::Protocol::TeamInfo& viewed) {
        gametest::dispatch("DataViewTeam", viewed);
        step();
        return lastPlayerInfo();
    }
    static std::string text(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "<null>"; }
    // A touch on the pop-up that moves `dx` sideways, then the portrait's callback.
    static void touchPortrait(PlayerInfo* popup, float dx) {
        engine::CCTouch touch;
        touch.setTouchInfo(0, 320, 500);
        popup->ccTouchBegan(&touch, nullptr);
        touch.setTouchInfo(0, 320 + dx, 500);
        popup->ccTouchMoved(&touch, nullptr);
        popup->showNpcInfo(nullptr);
    }
    static engine::CCMenuItem* slotButton(CCNode* holder, int slot) {
        return dynamic_cast<engine::CCMenuItem*>(tagged(tagged(holder, 0), slot));
    }
};

TEST_F(PlayerInfoTest, TheLineupScreensRegisterThePopup) {
    EXPECT_TRUE(registerLineupScreens());
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::PlayerInfo));
}

// Every "UIViewTeam" opens a further pop-up in its frame, on companion 0, one page and one head
// per companion.
TEST_F(PlayerInfoTest, EveryViewOpensAPopupOnTheFirstCompanion) {
    PlayerInfo* first = view(team({10002, 10003, 10004}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getDiziIndex(), 0);
    NPC* shown = PlayerInfo::viewedCompanion(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text(first->getNameLabel()), shown->name);
    EXPECT_EQ(first->getPager()->getPageCount(), 3);
    EXPECT_EQ(first->getHeadCount(), 3);
    EXPECT_EQ(first->getPortraitMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(first->getInfo()->getPopupSize().width, 622);
    EXPECT_EQ(first->getInfo()->getPopupSize().height, 920);
    EXPECT_EQ(text(first->getStatLabel(0)), shown->attack);
    EXPECT_EQ(text(first->getStatLabel(2)), shown->maxhp);
    // Potential 0 hides its label.
    EXPECT_FALSE(first->getGradeLabel()->isVisible());

    PlayerInfo* second = view(team({10004}));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(playerInfoCount(), 2);
    EXPECT_EQ(second->getHeadCount(), 1);
    second->onClose(nullptr);
    step();
    EXPECT_EQ(playerInfoCount(), 1);
}

// Heads and pages choose the companion; re-tapping the shown head changes nothing; a page
// beyond a one-companion team snaps back to the same info.
TEST_F(PlayerInfoTest, HeadsAndPagesChooseTheCompanion) {
    PlayerInfo* popup = view(team({10002, 10003, 10004}));
    ASSERT_NE(popup, nullptr);
    popup->onDiziClick(popup->headAt(2));
    EXPECT_EQ(popup->getDiziIndex(), 2);
    EXPECT_EQ(text(popup->getNameLabel()), PlayerInfo::viewedCompanion(2)->name);
    EXPECT_EQ(text(popup->getGradeLabel()), "+2");
    EXPECT_TRUE(popup->getGradeLabel()->isVisible());
    EXPECT_FLOAT_EQ(popup->getPager()->getContentOffset().x, -2 * PlayerInfo::kPageWidth);
    popup->onDiziClick(popup->headAt(2));
    EXPECT_EQ(popup->getDiziIndex(), 2);
    popup->onPageChanged(1);
    EXPECT_EQ(popup->getDiziIndex(), 1);
    EXPECT_EQ(text(popup->getNameLabel()), PlayerInfo::viewedCompanion(1)->name);
    // The strip keeps its heads.
    EXPECT_EQ(popup->getHeadCount(), 3);
}

TEST_F(PlayerInfoTest, ATeamOfOneSnapsBackToItsOnlyPage) {
    PlayerInfo* popup = view(team({10003}));
    ASSERT_NE(popup, nullptr);
    const std::string name = text(popup->getNameLabel());
    popup->onPageChanged(0);
    EXPECT_EQ(popup->getDiziIndex(), 0);
    EXPECT_EQ(text(popup->getNameLabel()), name);
    EXPECT_EQ(popup->getPager()->getPageCount(), 1);
}

// Equipment by type and owner, the first match only; magic weapons by part; the mount by
// rider; quality 5 glows without the satisfied flag; hints never show; the level shows only
// on a filled slot.
TEST_F(PlayerInfoTest, SlotsMatchByTypeAndOwner) {
    Q7::Protocol::TeamInfo viewed = team({10002, 10003});
    Q7::Protocol::AllInfo* info = viewed.mutable_info();
    *info->add_equiplist() = gametest::equip(201, 30001, 101);  // type 1, quality 0
    *info->add_equiplist() = gametest::equip(202, 30012, 101);  // type 1 again: not shown
    *info->add_equiplist() = gametest::equip(203, 30067, 101);  // type 2, quality 5
    *info->add_equiplist() = gametest::equip(204, 30003, 102);  // another owner
    Q7::Protocol::Magic weapon = gametest::magic(301, 20002, 101);
    weapon.set_equippart(Q7::Protocol::MAGIC_PART_2);
    *info->add_magiclist() = weapon;
    Q7::Protocol::Horse mount = gametest::horse(401, 60001, 101);
    mount.set_satisfied(true);
    *info->add_horselist() = mount;
    PlayerInfo* popup = view(viewed);
    ASSERT_NE(popup, nullptr);

    CCNode* equips = tagged(popup->getEquipNode(), 1);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tagged(tagged(equips, slot), 1)->isVisible(), slot < 2);
        EXPECT_EQ(tagged(tagged(equips, slot), 3)->isVisible(), slot < 2);
        EXPECT_FALSE(tagged(tagged(equips, slot), 2)->isVisible());
        EXPECT_EQ(tagged(popup->getEquipEffect(), slot)->getChildrenCount() > 0, slot == 1);
    }
    EXPECT_EQ(text(dynamic_cast<engine::CCLabelTTF*>(tagged(tagged(equips, 0), 1))), "Lv.1");
    CCNode* magics = tagged(popup->getMagicNode(), 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(tagged(tagged(magics, slot), 1)->isVisible(), slot == 1) << slot;
    EXPECT_TRUE(tagged(tagged(popup->getHorseNode(), 1), 1)->isVisible());
    EXPECT_GT(popup->getHorseEffect()->getChildrenCount(), 0u);

    // Companion 102 wears only its accessory.
    popup->onDiziClick(popup->headAt(1));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(tagged(tagged(equips, slot), 1)->isVisible(), slot == 2) << slot;
    EXPECT_FALSE(tagged(tagged(popup->getHorseNode(), 1), 1)->isVisible());
    EXPECT_EQ(popup->getHorseEffect()->getChildrenCount(), 0u);
}

// Filled slots open their pop-ups in the view layouts; empty ones open nothing.
TEST_F(PlayerInfoTest, FilledSlotsOpenTheirViewLayouts) {
    Q7::Protocol::TeamInfo viewed = team({10002});
    Q7::Protocol::AllInfo* info = viewed.mutable_info();
    *info->add_equiplist() = gametest::equip(201, 30001, 101);
    Q7::Protocol::Magic weapon = gametest::magic(301, 20002, 101);
    weapon.set_equippart(Q7::Protocol::MAGIC_PART_1);
    *info->add_magiclist() = weapon;
    *info->add_horselist() = gametest::horse(401, 60001, 101);
    PlayerInfo* popup = view(viewed);
    ASSERT_NE(popup, nullptr);

    const unsigned before = hostChildren();
    popup->zhuangbeiS(slotButton(popup->getEquipNode(), 1));
    popup->wugongS(slotButton(popup->getMagicNode(), 2));
    EXPECT_EQ(hostChildren(), before);

    popup->zhuangbeiS(slotButton(popup->getEquipNode(), 0));
    auto* equip = screenstest::topPopup<EquipInfoPanel>();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->getShowType(), 1);
    equip->removeFromParent();

    popup->wugongS(slotButton(popup->getMagicNode(), 0));
    auto* magic = screenstest::topPopup<MagicInfoPanel>();
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->getInfoMode(), 0);
    magic->removeFromParent();

    popup->callBackHorseBtn(slotButton(popup->getHorseNode(), 0));
    auto* horse = screenstest::topPopup<HorseInfo>();
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->getShowType(), 1);
}

// A touch that moves more than 5 points sideways is a drag: the portrait opens nothing; a tap
// opens the detail page on the shown companion.
TEST_F(PlayerInfoTest, APortraitTapOpensTheShownCompanionAndADragDoesNot) {
    PlayerInfo* popup = view(team({10002, 10003}));
    ASSERT_NE(popup, nullptr);
    popup->onDiziClick(popup->headAt(1));
    struct Case {
        float dx;
        bool opens;
    };
    for (const Case& c : {Case{6.0f, false}, Case{-6.5f, false}, Case{5.9f, true}}) {
        SCOPED_TRACE(c.dx);
        touchPortrait(popup, c.dx);
        auto* page = screenstest::topPopup<NPCInfo>();
        EXPECT_EQ(page != nullptr, c.opens);
        if (page != nullptr) {
            EXPECT_TRUE(page->isViewed());
            EXPECT_EQ(text(page->getNameLabel()), PlayerInfo::viewedCompanion(1)->name);
        }
    }
}

// The bar and the text show the viewed player's experience: above the next level the text
// passes 100 while the bar stays full; a next level of 0 divides by 1.
TEST_F(PlayerInfoTest, TheExperienceIsTheViewedPlayers) {
    struct Case {
        int exp, next;
        const char* text;
        float percent;
    };
    for (const Case& c : {Case{50, 200, "25%", 25}, Case{250, 100, "250%", 100}, Case{3, 0, "300%", 100},
                          Case{0, 80, "0%", 0}}) {
        SCOPED_TRACE(c.text);
        PlayerInfo* popup = view(team({10002, 10003}, c.exp, c.next));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(text(dynamic_cast<engine::CCLabelTTF*>(tagged(popup->getProgressNode(), 1))), c.text);
        EXPECT_FLOAT_EQ(popup->getExpTimer()->getPercentage(), c.percent);
        // The same for another companion.
        popup->onDiziClick(popup->headAt(1));
        EXPECT_EQ(text(dynamic_cast<engine::CCLabelTTF*>(tagged(popup->getProgressNode(), 1))), c.text);
    }
}

// A relation line shows only for a name neither empty nor "0"; an active one has its mark.
TEST_F(PlayerInfoTest, RelationLinesFollowTheNames) {
    Q7::Protocol::TeamInfo viewed = team({10002});
    viewed.mutable_info()->mutable_npclist(0)->set_relation(1);
    PlayerInfo* popup = view(viewed);
    ASSERT_NE(popup, nullptr);
    NPC* shown = PlayerInfo::viewedCompanion(0);
    const std::string names[6] = {shown->relationName1, shown->relationName2, shown->relationName3,
                                  shown->relationName4, shown->relationName5, shown->relationName6};
    CCNode* marks = tagged(popup->getInfoNode(), 0);
    CCNode* labels = tagged(popup->getInfoNode(), 1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool present = !names[i].empty() && names[i] != "0";
        EXPECT_EQ(tagged(labels, i)->isVisible(), present);
        EXPECT_EQ(tagged(tagged(popup->getInfoNode(), 2), i)->isVisible(), present);
        EXPECT_EQ(tagged(marks, i)->isVisible(), present && i == 0);
        if (present) EXPECT_EQ(text(dynamic_cast<engine::CCLabelTTF*>(tagged(labels, i))), names[i]);
    }
}

// The host's priority p: the pop-up p - 13, heads p - 11, strip and pager p - 10, slot menus p,
// the frame p + 1 (its menu p), the portrait menu p + 1.
TEST_F(PlayerInfoTest, TouchPrioritiesFollowTheHost) {
    PlayerInfo* popup = view(team({10002, 10003}));
    ASSERT_NE(popup, nullptr);
    const int p = -3000;
    popup->setLayerPriority(p);
    EXPECT_EQ(popup->getTouchPriority(), p - 13);
    for (int i = 0; i < popup->getHeadCount(); ++i) {
        EXPECT_EQ(dynamic_cast<extool::CCSpriteEx*>(popup->headAt(i))->getPriority(), p - 11);
    }
    EXPECT_EQ(popup->getDiziScroll()->getTouchPriority(), p - 10);
    EXPECT_EQ(popup->getPager()->getTouchPriority(), p - 10);
    for (CCNode* holder : {popup->getEquipNode(), popup->getMagicNode(), popup->getHorseNode()}) {
        EXPECT_EQ(dynamic_cast<engine::CCMenu*>(tagged(holder, 0))->getTouchPriority(), p);
    }
    EXPECT_EQ(popup->getInfo()->getTouchPriority(), p + 1);
    EXPECT_EQ(popup->getInfo()->getMenu()->getTouchPriority(), p);
    EXPECT_EQ(popup->getPortraitMenu()->getTouchPriority(), p + 1);
}

// The battle-power group stays centred on its digits; every enter shows companion 0 again.
TEST_F(PlayerInfoTest, ThePowerGroupRecentresAndEveryEnterStartsAtTheFirst) {
    Q7::Protocol::TeamInfo viewed = team({10002, 10003});
    viewed.mutable_info()->mutable_npclist(0)->set_battlepower(7);
    viewed.mutable_info()->mutable_npclist(1)->set_battlepower(123456);
    PlayerInfo* popup = view(viewed);
    ASSERT_NE(popup, nullptr);
    CCNode* group = popup->getBattlePowerNode();
    const float narrow = group->getContentSize().width;
    EXPECT_FLOAT_EQ(group->getPositionX(), static_cast<float>(-static_cast<int>(narrow) / 2));
    popup->onDiziClick(popup->headAt(1));
    const float wide = group->getContentSize().width;
    EXPECT_GT(wide, narrow);
    EXPECT_FLOAT_EQ(group->getPositionX(), static_cast<float>(-static_cast<int>(wide) / 2));

    popup->retain();
    CCNode* host = popup->getParent();
    popup->removeFromParentAndCleanup(false);
    host->addChild(popup);
    popup->release();
    EXPECT_EQ(popup->getDiziIndex(), 0);
    EXPECT_EQ(text(popup->getNameLabel()), PlayerInfo::viewedCompanion(0)->name);
    EXPECT_EQ(popup->getHeadCount(), 2);
}

// An empty team: the loaded blanks, no page, no head; every tap does nothing.
TEST_F(PlayerInfoTest, AnEmptyTeamShowsTheBlanks) {
    PlayerInfo* popup = view(team({}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getHeadCount(), 0);
    EXPECT_EQ(popup->getPager()->getPageCount(), 0);
    EXPECT_EQ(text(popup->getNameLabel()), " ");
    popup->setLayerPriority(-3000);
    const unsigned before = hostChildren();
    touchPortrait(popup, 0);
    popup->zhuangbeiS(slotButton(popup->getEquipNode(), 0));
    popup->wugongS(slotButton(popup->getMagicNode(), 0));
    popup->callBackHorseBtn(nullptr);
    popup->onDiziClick(nullptr);
    EXPECT_EQ(hostChildren(), before);
}

// A second reply shortens the viewed lists under an open pop-up that shows companion 3 of
// four: every slot, the portrait and the head of the missing index open nothing and read
// nothing freed.
TEST_F(PlayerInfoTest, AShorterSecondReplyLeavesTheOpenPopupSafe) {
    Q7::Protocol::TeamInfo four = team({10002, 10003, 10004, 10005});
    *four.mutable_info()->add_equiplist() = gametest::equip(201, 30001, 104);
    *four.mutable_info()->add_horselist() = gametest::horse(401, 60001, 104);
    PlayerInfo* popup = view(four);
    ASSERT_NE(popup, nullptr);
    engine::CCSprite* lastHead = popup->headAt(3);
    popup->onDiziClick(lastHead);
    ASSERT_EQ(popup->getDiziIndex(), 3);

    // The second reply opens a further pop-up; close it and go back to the first.
    PlayerInfo* second = view(team({10002, 10003}));
    ASSERT_NE(second, nullptr);
    second->onClose(nullptr);
    step();
    ASSERT_EQ(lastPlayerInfo(), popup);
    EXPECT_EQ(PlayerInfo::viewedCompanion(3), nullptr);
    const unsigned before = hostChildren();

    for (int slot = 0; slot < 3; ++slot) {
        popup->zhuangbeiS(slotButton(popup->getEquipNode(), slot));
        popup->wugongS(slotButton(popup->getMagicNode(), slot));
    }
    popup->callBackHorseBtn(nullptr);
    touchPortrait(popup, 0);
    popup->onDiziClick(lastHead);
    EXPECT_EQ(hostChildren(), before);
    // The strip keeps the heads of its first enter.
    EXPECT_EQ(popup->getHeadCount(), 4);
    // A head still in the list shows the new list's companion.
    popup->onDiziClick(popup->headAt(1));
    EXPECT_EQ(text(popup->getNameLabel()), PlayerInfo::viewedCompanion(1)->name);
}

// The road: a friend row's "ViewTeam" with a 64-bit id → the scripted reply through the
// character controller → "UIViewTeam" → the pop-up on top → the portrait → the detail page of
// the viewed companion.
TEST_F(PlayerInfoTest, TheViewRoadReachesTheDetailPage) {
    screenstest::ReplyScript replies;
    replies.on("ViewTeam", [](const std::string&) {
        return screenstest::reply("DataViewTeam", team({10003, 10004}));
    });
    ASSERT_TRUE(screenkit::Command("ViewTeam").id("123456789012").send());
    commands().expectSent({"ViewTeam 123456789012"});
    PlayerInfo* popup = nullptr;
    for (int frame = 0; frame < 30 && popup == nullptr; ++frame) {
        step();
        popup = lastPlayerInfo();
    }
    ASSERT_NE(popup, nullptr) << "no pop-up 30 frames after the reply";
    EXPECT_EQ(replies.dispatched(), 1u);
    touchPortrait(popup, 0);
    auto* page = screenstest::topPopup<NPCInfo>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isViewed());
    EXPECT_EQ(text(page->getNameLabel()), PlayerInfo::viewedCompanion(0)->name);
}

}  // namespace
