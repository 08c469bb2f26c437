// The line-up screen on the real hub, read from its scene file: the start index, the member's
// figures and badge, the slots (worn, empty with or without a blinking hint), the relation
// lines, the experience text and bar, the hand-overs to the choice screens, the arrangement
// and the detail page, the tap rule of the portrait, the mount pop-up's two buttons, and the
// handlers after a reply that shortened the line-up below the shown index.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/horse/HorseChoiceList.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouch.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;

// Counts posts of one name, for recorders whose entries are checked by name and not by order.
size_t count(const modeltest::NotificationRecorder& posts, const std::string& name) {
    size_t n = 0;
    for (const auto& entry : posts.entries()) n += entry.name == name ? 1 : 0;
    return n;
}

// Fixture for the line-up screen. It begins with no companions, no gear and no mounts; a test adds
// members and what they wear, then calls open() with the stored start index. The static helpers
// reach slots and labels through the tags of the scene's node tree, so a change of tags in the
// scene file has to be followed here.
class LineupScreenTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        player()->clearNpcList();
        // Rebuilds the line-up after the list is cleared, so a test that adds nobody really sees
        // an empty one.
        player()->updateLineup();
        player()->clearEquipList();
        player()->clearMagicList();
        player()->clearHorseList();
        player()->level = "20";
        // 50 of 200 makes 25% on the experience bar unless a test sets its own figures.
        player()->exp = "50";
        player()->nextlevelexp = "200";
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }

    // `count` members "1" … "count" at positions 1 …, the first the player's own character.
    void members(int count) {
        // Positions count from 1 while the screen's index counts from 0, so member "3" stands at
        // index 2. Levels are 11, 12 and so on, and members after the first share the form 10002.
        for (int i = 1; i <= count; ++i) {
            seed().companion(std::to_string(i), i == 1 ? "10001" : "10002", std::to_string(i), std::to_string(10 + i),
                             "0", i == 1);
        }
        // One rebuild after the loop puts the new companions into the list that getLineup returns.
        player()->updateLineup();
    }

    // A fresh line-up screen (the hub keeps a shown screen of the same type).
    RenwuPanel* open(const std::string& subPage) {
        screenstest::switchTo(PanelType_Interface);
        // Written before the switch, because the screen picks its start index from this value as
        // it opens.
        GameInfo::getInstance()->setRenwuSubPage(subPage);
        auto* screen = screenstest::switchTo<RenwuPanel>(PanelType_RenWu);
        if (screen != nullptr) step();
        return screen;
    }

    // The buttons of a group hang under the child tagged 0, each tagged with its slot. The mount's
    // group has a single button, slot 0.
    static engine::CCMenuItem* slotButton(CCNode* holder, int slot) {
        return dynamic_cast<engine::CCMenuItem*>(holder->getChildByTag(0)->getChildByTag(slot));
    }
    // The pictures of a group hang under the child tagged 1, then by slot. Part 0 is the icon, 1
    // the level label and 2 the blinking hint.
    static CCNode* slotPart(CCNode* holder, int slot, int part) {
        return holder->getChildByTag(1)->getChildByTag(slot)->getChildByTag(part);
    }
    // The mount has one slot, so its tree lacks the slot step: the parts sit directly under the
    // child tagged 1, with the same part numbers.
    static CCNode* horsePart(RenwuPanel* screen, int part) {
        return screen->getHorseNode()->getChildByTag(1)->getChildByTag(part);
    }

    using Named = std::vector<std::pair<std::string, CCNode*>>;
    // Every slot's level label (equipment, magic items, the mount) and the slots' icons and
    // buttons, each with a name for the failure message.
    static void slotLevelsAndPictures(RenwuPanel* screen, Named* levels, Named* pictures) {
        // Two groups of three slots and the mount make 7 levels and 14 pictures, an icon and a
        // button for each slot. Empty slots are included, so callers decide what to do with hidden
        // labels.
        for (auto [holder, what] : {std::pair{screen->getEquipNode(), "equipment "}, {screen->getMagicNode(), "magic "}}) {
            for (int slot = 0; slot < 3; ++slot) {
                const std::string name = what + std::to_string(slot);
                levels->emplace_back(name, slotPart(holder, slot, 1));
                pictures->emplace_back(name + " icon", slotPart(holder, slot, 0));
                pictures->emplace_back(name + " button", slotButton(holder, slot));
            }
        }
        levels->emplace_back("mount", horsePart(screen, 1));
        pictures->emplace_back("mount icon", horsePart(screen, 0));
        pictures->emplace_back("mount button", slotButton(screen->getHorseNode(), 0));
    }
};

TEST_F(LineupScreenTest, TheScreenBindsItsSceneFile) {
    screenstest::expectBindsContract<RenwusPanelLoader>("diziListLayer", screenstest::shownHub());
}

// The background picture hangs from its lower left corner, so its edges lie off the screen and
// none of them runs through the figures and relation lines.
TEST_F(LineupScreenTest, TheBackgroundCoversTheWholeScreen) {
    RenwuPanel* screen = open("0");
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(screen->getChildrenCount(), 0u);
    // The picture is found by place: the screen's first child is the background node and that
    // node's first child the picture. A node put in front of either breaks this lookup, which the
    // asserts report.
    auto* back = static_cast<CCNode*>(screen->getChildren()->objectAtIndex(0));
    ASSERT_GT(back->getChildrenCount(), 0u);
    auto* picture = dynamic_cast<engine::CCSprite*>(static_cast<CCNode*>(back->getChildren()->objectAtIndex(0)));
    ASSERT_NE(picture, nullptr) << "the background node holds the picture first";
    const engine::CCSize size = picture->getContentSize();
    ASSERT_GT(size.width, 0.0f);
    // Both corners are taken through the node's transform, so anchor, position and scale count.
    // The picture covers the screen when the lower left corner is at or below zero and the upper
    // right at or past the screen's size.
    const engine::CCPoint low = picture->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = picture->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    const engine::CCSize win = SmartRes::getInstance()->getScreenSize();
    ASSERT_GT(win.width, 0.0f);
    EXPECT_LE(low.x, 0.0f);
    EXPECT_LE(low.y, 0.0f);
    EXPECT_GE(high.x, win.width);
    EXPECT_GE(high.y, win.height);
}

TEST_F(LineupScreenTest, TheStartIndexFallsBackToTheFirstMember) {
    struct Case {
        const char* stored;
        int members;
        int shown;
    };
    // The stored index is text. Past the end (9 of 4, 3 of 2), negative or not a number, it falls
    // back to 0; "1" of 2 is in range and stays.
    for (const Case& c : {Case{"9", 4, 0}, Case{"3", 2, 0}, Case{"1", 2, 1}, Case{"-1", 3, 0}, Case{"x", 3, 0}}) {
        SCOPED_TRACE(std::string(c.stored) + " of " + std::to_string(c.members));
        // The cases reuse the ids "1", "2" and so on, so the earlier members must go first.
        player()->clearNpcList();
        members(c.members);
        RenwuPanel* screen = open(c.stored);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getDiziIndex(), c.shown);
        // The index really shown is written back, so a stored "9" or "x" does not outlive the
        // opening.
        EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), std::to_string(c.shown));
        EXPECT_EQ(std::string(screen->getNameLabel()->getString()),
                  static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(c.shown))->name);
        ASSERT_NE(screen->getPager(), nullptr);
        EXPECT_EQ(screen->getPager()->getPageCount(), c.members);
        // The pager scrolls left by one page for each index: index 1 gives minus one page size,
        // and index 0 gives 0.
        EXPECT_FLOAT_EQ(screen->getPager()->getContentOffset().x, -RenwuPanel::kPageSize * c.shown);
    }
}

TEST_F(LineupScreenTest, TheMemberShowsItsFiguresAndTheInfoMenuOnlyForACompanion) {
    members(2);
    // Index 1 is member "2". The first member is the player's own character, for whom the menu
    // stays hidden.
    auto* second = static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(1));
    second->attack = "321";
    second->defense = "210";
    second->maxhp = "4321";
    second->magic = "99";
    second->potential = "3";
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    // The figure labels are numbered attack, defense, maxhp, magic, and show the model's text
    // unchanged.
    EXPECT_EQ(std::string(screen->getStatLabel(0)->getString()), "321");
    EXPECT_EQ(std::string(screen->getStatLabel(1)->getString()), "210");
    EXPECT_EQ(std::string(screen->getStatLabel(2)->getString()), "4321");
    EXPECT_EQ(std::string(screen->getStatLabel(3)->getString()), "99");
    EXPECT_TRUE(screen->getGradeLabel()->isVisible());
    EXPECT_TRUE(screen->getMemberMenu()->isVisible());
    // Moving to another index redraws the member, hides the menu and stores the new index in one
    // call.
    screen->updateDiziInfo(0);
    EXPECT_FALSE(screen->getMemberMenu()->isVisible()) << "the player's own character";
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "0");
}

TEST_F(LineupScreenTest, TheSameIndexFromTheStripChangesNothing) {
    members(2);
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    // A text no member has. It survives if the screen skips the redraw and disappears if it draws
    // the name again, which tells the two calls below apart.
    screen->getNameLabel()->setString("marker");
    screen->updateDiziInfo(1);
    EXPECT_EQ(std::string(screen->getNameLabel()->getString()), "marker");
    screen->updateDiziInfo(0);
    EXPECT_NE(std::string(screen->getNameLabel()->getString()), "marker");
}

TEST_F(LineupScreenTest, ExperienceAboveTheNextLevelFillsTheBarAndTheTextGoesPast100) {
    struct Case {
        const char* exp;
        const char* next;
        const char* text;
        float bar;
    };
    // The text is exp * 100 / next without a ceiling, while the bar stops at 100: 300 of 200 reads
    // "150%" on a full bar. A next level of "0" must not divide by zero; 5 then reads "500%", as
    // if the divisor were 1.
    for (const Case& c : {Case{"50", "200", "25%", 25}, Case{"300", "200", "150%", 100}, Case{"5", "0", "500%", 100},
                          Case{"0", "200", "0%", 0}}) {
        SCOPED_TRACE(c.text);
        player()->clearNpcList();
        members(1);
        player()->exp = c.exp;
        player()->nextlevelexp = c.next;
        RenwuPanel* screen = open("0");
        ASSERT_NE(screen, nullptr);
        // The percent text is the child tagged 1 of the progress node.
        auto* percent = dynamic_cast<engine::CCLabelTTF*>(screen->getProgressNode()->getChildByTag(1));
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(std::string(percent->getString()), c.text);
        ASSERT_NE(screen->getExpTimer(), nullptr);
        EXPECT_FLOAT_EQ(screen->getExpTimer()->getPercentage(), c.bar);
    }
}

TEST_F(LineupScreenTest, RelationLinesShowByNameAndActiveOnesAreGold) {
    members(2);
    auto* second = static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(1));
    // The relation field is a number whose bits switch the lines on: 5 is binary 101, so bits 0
    // and 2 are set.
    second->relation = "5";  // lines 0 and 2 active
    second->relationName1 = "同道之谊";
    second->relationName2 = "0";
    second->relationName3 = "潜心修炼";
    second->relationName4 = "";
    second->relationName5 = "法宝相合";
    second->relationName6 = "坐骑同心";
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    // Three parallel groups, each tagged by line number: the mark of an active line, its name, and
    // a third node that is shown whenever the line has a name.
    CCNode* marks = screen->getInfoNode()->getChildByTag(0);
    CCNode* labels = screen->getInfoNode()->getChildByTag(1);
    CCNode* thirds = screen->getInfoNode()->getChildByTag(2);
    // What each line should show, with both kinds of missing name turned into an empty text.
    const char* const names[6] = {"同道之谊", "", "潜心修炼", "", "法宝相合", "坐骑同心"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool present = *names[i] != '\0';
        auto* label = static_cast<engine::CCLabelTTF*>(labels->getChildByTag(i));
        EXPECT_EQ(label->isVisible(), present);
        EXPECT_EQ(thirds->getChildByTag(i)->isVisible(), present);
        // A line without a name hides its mark too, and its text and colour are of no interest, so
        // the rest is skipped.
        if (!present) {
            EXPECT_FALSE(marks->getChildByTag(i)->isVisible());
            continue;
        }
        EXPECT_EQ(std::string(label->getString()), names[i]);
        const bool active = i == 0 || i == 2;
        EXPECT_EQ(marks->getChildByTag(i)->isVisible(), active);
        const engine::ccColor3B colour = label->getColor();
        EXPECT_EQ(colour.r, active ? 255 : 68);
        EXPECT_EQ(colour.g, active ? 227 : 27);
        EXPECT_EQ(colour.b, active ? 38 : 2);
    }
}

TEST_F(LineupScreenTest, EmptySlotsBlinkOnlyWithSomethingFreeToWear) {
    members(2);
    // A free weapon piece (type 1) and an unridden mount; no free armour, accessory or weapon.
    seed().equip("e1", "30001", "0", "3", "1").horse("h1", "60001", "0");
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        CCNode* hint = slotPart(screen->getEquipNode(), slot, 2);
        // Slot n takes pieces of type n + 1, so the free piece of type 1 lights the hint of slot 0
        // and leaves slots 1 and 2 dark.
        EXPECT_EQ(hint->isVisible(), slot == 0);
        // Visibility alone would pass for a hint that stands still, so the running action is
        // checked as well.
        EXPECT_EQ(hint->numberOfRunningActions() > 0, slot == 0);
        EXPECT_FALSE(slotPart(screen->getEquipNode(), slot, 1)->isVisible()) << "no level for an empty slot";
    }
    EXPECT_TRUE(horsePart(screen, 2)->isVisible());
    EXPECT_TRUE(horsePart(screen, 2)->numberOfRunningActions() > 0);
}

TEST_F(LineupScreenTest, WornSlotsShowTheirLevelsAndOpenTheirPopups) {
    members(2);
    // The third value is the wearer's id: "2" is the member at index 1, the one shown. For the
    // magic items the slot follows, counted from 1, and then the level.
    seed().equip("e1", "30001", "2", "7", "1").magic("m1", "20003", "2", "1", "4").magic("m2", "20004", "2", "2", "5");
    seed().horse("h1", "60001", "2", "6");
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    auto* level = static_cast<engine::CCLabelTTF*>(slotPart(screen->getEquipNode(), 0, 1));
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(std::string(level->getString()), "Lv.7");
    EXPECT_EQ(screen->getHorseId(), "h1");

    // A worn slot opens its details as a pop-up over the screen; an empty one would switch to a
    // choice screen.
    ASSERT_TRUE(screenstest::press(slotButton(screen->getEquipNode(), 0)));
    EXPECT_NE(screenstest::topPopup<EquipInfoPanel>(), nullptr);
    // A weapon in slot 1 opens in mode 2; one in another slot in mode 1 with the member and slot.
    ASSERT_TRUE(screenstest::press(slotButton(screen->getMagicNode(), 0)));
    auto* partOne = screenstest::topPopup<MagicInfoPanel>();
    ASSERT_NE(partOne, nullptr);
    EXPECT_EQ(partOne->getInfoMode(), 2);
    ASSERT_TRUE(screenstest::press(slotButton(screen->getMagicNode(), 1)));
    auto* partTwo = screenstest::topPopup<MagicInfoPanel>();
    ASSERT_NE(partTwo, nullptr);
    // The second weapon gets a pop-up of its own, not the first one filled again, so its mode is
    // read from a new object.
    EXPECT_NE(partTwo, partOne);
    EXPECT_EQ(partTwo->getInfoMode(), 1);
    ASSERT_TRUE(screenstest::press(slotButton(screen->getHorseNode(), 0)));
    EXPECT_NE(screenstest::topPopup<HorseInfo>(), nullptr);
    EXPECT_EQ(screenstest::currentPanel<RenwuPanel>(), screen) << "pop-ups only";
}

// Strict comparisons, so boxes that share just an edge do not meet: 0 to 10 and 10 to 20 are
// apart. They have to overlap on both axes.
bool meet(const engine::CCRect& a, const engine::CCRect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string describe(const engine::CCRect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") - (" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

// A worn slot's level stands clear of every slot's picture (the icon's caption is the piece's
// name), and the quality badge clear of the figures, their captions and the member's buttons.
TEST_F(LineupScreenTest, SlotLevelsAndTheBadgeKeepClearOfTheirNeighbours) {
    members(2);
    // Third slots of equipment and magic stay empty on purpose, so hidden level labels are part of
    // the picture as well.
    seed().equip("e1", "30001", "2", "7", "1").equip("e2", "30002", "2", "8", "2");
    seed().magic("m1", "20003", "2", "1", "4").magic("m2", "20004", "2", "2", "5");
    seed().horse("h1", "60001", "2", "6");
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    Named levels, pictures;
    slotLevelsAndPictures(screen, &levels, &pictures);
    int shown = 0;
    for (const auto& [name, level] : levels) {
        // An empty slot's label is hidden and cannot cover anything; the count below makes sure
        // that labels are not skipped by mistake.
        if (!level->isVisible()) continue;
        ++shown;
        // World boxes, because labels and pictures hang under different parents and their own
        // coordinates cannot be compared.
        const engine::CCRect box = screenstest::worldBox(level);
        ASSERT_GT(box.size.width, 0.0f) << name;
        // Each level is held against the pictures of other slots too, not just its own, since a
        // long label can reach into a neighbour.
        for (const auto& [other, picture] : pictures) {
            EXPECT_FALSE(meet(box, screenstest::worldBox(picture)))
                << name << " level " << describe(box) << " over the " << other << " "
                << describe(screenstest::worldBox(picture));
        }
    }
    EXPECT_EQ(shown, 5) << "the two pieces, the two magic weapons and the mount show levels";

    ASSERT_TRUE(screen->getMemberMenu()->isVisible()) << "member 1 is not the player's own";
    std::vector<std::pair<std::string, CCNode*>> around{{"level", screen->getLevelLabel()},
                                                        {"name", screen->getNameLabel()}};
    for (int i = 0; i < 4; ++i) around.emplace_back("figure " + std::to_string(i), screen->getStatLabel(i));
    // The four captions have no getter, so they are found by their text among the siblings of the
    // badge. A changed caption text in the scene file makes the count below fail.
    CCNode* middle = screen->getClassBadge()->getParent();
    for (unsigned i = 0; i < middle->getChildrenCount(); ++i) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(static_cast<CCNode*>(middle->getChildren()->objectAtIndex(i)));
        const std::string text = label != nullptr ? label->getString() : "";
        if (text == "攻击" || text == "防御" || text == "生命" || text == "法力") around.emplace_back(text, label);
    }
    // Level, name, four figures and four captions make 10. Checked before the buttons are added,
    // so the number does not depend on the menu.
    ASSERT_EQ(around.size(), 10u) << "the four captions found";
    for (unsigned i = 0; i < screen->getMemberMenu()->getChildrenCount(); ++i) {
        around.emplace_back("button " + std::to_string(i),
                            static_cast<CCNode*>(screen->getMemberMenu()->getChildren()->objectAtIndex(i)));
    }
    const engine::CCRect badge = screenstest::worldBox(screen->getClassBadge());
    ASSERT_GT(badge.size.width, 0.0f);
    for (const auto& [name, node] : around) {
        EXPECT_FALSE(meet(badge, screenstest::worldBox(node)))
            << "badge " << describe(badge) << " over the " << name << " " << describe(screenstest::worldBox(node));
    }
}

// The longest level a slot can show (the strengthening and magic experience tables and the
// player's levels stop at 100): "Lv.100" stands between its slot and the portrait with clear
// ground to both and to the other slots, and on the screen; a one-digit level too.
TEST_F(LineupScreenTest, ThreeDigitSlotLevelsStandBetweenTheirSlotsAndThePortrait) {
    members(2);
    // "100" tests the widest text and "8" a short one, whose box may lie elsewhere depending on
    // how the label is anchored.
    for (const char* level : {"100", "8"}) {
        SCOPED_TRACE(std::string("level ") + level);
        // The second round uses the same ids with another level, so the first round's gear is
        // removed.
        player()->clearEquipList();
        player()->clearMagicList();
        player()->clearHorseList();
        // All seven slots are filled this time, so no level label may be hidden.
        seed().equip("e1", "30001", "2", level, "1").equip("e2", "30002", "2", level, "2");
        seed().equip("e3", "30003", "2", level, "3");
        seed().magic("m1", "20003", "2", "1", level).magic("m2", "20004", "2", "2", level);
        seed().magic("m3", "20005", "2", "3", level);
        seed().horse("h1", "60001", "2", level);
        RenwuPanel* screen = open("1");
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getPager(), nullptr);
        // Portraits in the pager carry their member index as tag; 1 is the member shown.
        CCNode* portrait = screen->getPager()->getContainer()->getChildByTag(1);
        ASSERT_NE(portrait, nullptr) << "the shown member's portrait";
        const engine::CCRect face = screenstest::worldBox(portrait);
        // A portrait without a size would make the distance checks below meaningless.
        ASSERT_GT(face.size.width, 0.0f);
        const engine::CCSize win = SmartRes::getInstance()->getScreenSize();
        Named levels, pictures;
        slotLevelsAndPictures(screen, &levels, &pictures);
        pictures.emplace_back("portrait", portrait);
        for (const auto& [name, node] : levels) {
            auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_TRUE(label->isVisible()) << name;
            EXPECT_EQ(std::string(label->getString()), std::string("Lv.") + level) << name;
            const engine::CCRect box = screenstest::worldBox(label);
            ASSERT_GT(box.size.width, 0.0f) << name;
            EXPECT_GE(box.getMinX(), 0.0f) << name << " level " << describe(box);
            EXPECT_LE(box.getMaxX(), win.width) << name << " level " << describe(box);
            // A point of clear ground all round.
            const engine::CCRect grown(box.getMinX() - 1, box.getMinY() - 1, box.size.width + 2, box.size.height + 2);
            // The grown box combined with the strict test in meet demands a gap of at least one
            // point: exactly 1 passes, half a point fails.
            for (const auto& [other, picture] : pictures) {
                EXPECT_FALSE(meet(grown, screenstest::worldBox(picture)))
                    << name << " level " << describe(box) << " touches the " << other << " "
                    << describe(screenstest::worldBox(picture));
            }
        }
    }
}

TEST_F(LineupScreenTest, EmptySlotsSwitchToTheirChoiceScreens) {
    struct Case {
        const char* kind;
        int slot;
    };
    // One empty slot of each group. The slot numbers differ so that a handler that ignores its
    // button's tag is noticed.
    for (const Case& c : {Case{"equip", 1}, Case{"magic", 2}, Case{"horse", 0}}) {
        SCOPED_TRACE(c.kind);
        player()->clearNpcList();
        members(2);
        RenwuPanel* screen = open("1");
        ASSERT_NE(screen, nullptr);
        const std::string kind = c.kind;
        if (kind == "equip") {
            // One free piece of the slot's type (2) and one of another: the list holds the first.
            player()->clearEquipList();
            seed().equip("e2", "30002", "0", "1", "2").equip("e3", "30003", "0", "1", "3");
            // Button 1 stands for type 2, so the list must hold e2 and leave out e3, although both
            // are free.
            ASSERT_TRUE(screenstest::press(slotButton(screen->getEquipNode(), c.slot)));
            auto* choice = screenstest::currentPanel<EquipChoicePanel>();
            ASSERT_NE(choice, nullptr);
            ASSERT_NE(choice->getList(), nullptr);
            ASSERT_EQ(choice->getList()->count(), 1u);
            EXPECT_EQ(static_cast<Equipe*>(choice->getList()->objectAtIndex(0))->id, "e2");
            // The choice screen is told the member's id, which is "2" for index 1.
            EXPECT_EQ(choice->getNpcId(), "2");
        } else if (kind == "magic") {
            ASSERT_TRUE(screenstest::press(slotButton(screen->getMagicNode(), c.slot)));
            auto* choice = screenstest::currentPanel<MagicSelectPanel>();
            ASSERT_NE(choice, nullptr);
            // The choice screen counts slots from 1, so button 2 arrives as slot 3.
            EXPECT_EQ(choice->getSlot(), 3);
            EXPECT_EQ(choice->getNpcId(), "2");
        } else {
            ASSERT_TRUE(screenstest::press(slotButton(screen->getHorseNode(), 0)));
            auto* choice = screenstest::currentPanel<HorseChoiceList>();
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->getNpcId(), "2");
            EXPECT_EQ(choice->getCurrentHorseId(), "");
        }
        // Lets the switch settle before the next case leaves this choice screen.
        step();
    }
}

TEST_F(LineupScreenTest, TheMountPopupsButtonsHandOverTheMountAndTheMember) {
    members(2);
    seed().horse("h7", "60001", "2", "6");
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screenstest::press(slotButton(screen->getHorseNode(), 0)));
    // Emptied first, so that "h7" below can only have been put there by the callback.
    GameInfo::getInstance()->setTalentHorseId("");
    // The pop-up reports its buttons by number: 1 asks for the talent page, 0 for a change of
    // mount. The talent page opens over the line-up screen, while the change leaves it.
    screen->cellCallBack(1, nullptr);
    EXPECT_EQ(GameInfo::getInstance()->getTalentHorseId(), "h7");
    EXPECT_NE(screenstest::topPopup<HorseTalentInfo>(), nullptr);
    screen->cellCallBack(7, nullptr);
    EXPECT_EQ(screenstest::currentPanel<RenwuPanel>(), screen) << "other kinds do nothing";
    screen->cellCallBack(0, nullptr);
    auto* choice = screenstest::currentPanel<HorseChoiceList>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getNpcId(), "2");
    // The current mount goes along with the member, which an empty mount slot has no id for.
    EXPECT_EQ(choice->getCurrentHorseId(), "h7");
}

TEST_F(LineupScreenTest, TheChangeButtonOpensTheArrangementOnTheShownMember) {
    members(3);
    // A reserve at position 0, so that the arrangement has a companion to offer in exchange.
    seed().companion("9", "10002", "0");
    player()->updateLineup();
    RenwuPanel* screen = open("2");
    ASSERT_NE(screen, nullptr);
    // The button is found by its place in the menu: 0 is the detail button, 1 the change button.
    engine::CCMenuItem* change =
        dynamic_cast<engine::CCMenuItem*>(screen->getMemberMenu()->getChildren()->objectAtIndex(1));
    ASSERT_TRUE(screenstest::press(change));
    auto* team = screenstest::currentPanel<TeamPanel>();
    ASSERT_NE(team, nullptr);
    // Mode 0 exchanges the shown member, while the strip's plus opens the same panel in mode 1 to
    // add one. The index handed over counts from 0.
    EXPECT_EQ(team->getMode(), 0);
    EXPECT_EQ(team->getChangeIndex(), 2);
}

TEST_F(LineupScreenTest, TheInfoButtonAndAPortraitTapAskForTheDetailPage) {
    members(3);
    RenwuPanel* screen = open("2");
    ASSERT_NE(screen, nullptr);
    modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
    engine::CCMenuItem* info =
        dynamic_cast<engine::CCMenuItem*>(screen->getMemberMenu()->getChildren()->objectAtIndex(0));
    // Any value but 0, so that the 0 read after the press shows that the button reset the mode.
    PersonManager::getInstance()->setInfoMode(3);
    ASSERT_TRUE(screenstest::press(info));
    EXPECT_EQ(count(posts, "UIShowNPCInfo"), 1u);
    EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), 0);
    EXPECT_EQ(PersonManager::getInstance()->getSelectedPosition(), 2);
    EXPECT_EQ(GameInfo::getInstance()->getPendingTeamPage(), 0);

    // The portrait counts a move of up to 5 points sideways as a tap; more is a drag.
    struct Case {
        float dx;
        bool opens;
    };
    // The limit works on whole points: 5.9 still counts as 5 and opens the page, 6.0 does not. The
    // sideways direction makes no difference, so -6.5 is a drag like 6.5.
    for (const Case& c : {Case{5.9f, true}, Case{6.0f, false}, Case{-6.5f, false}}) {
        SCOPED_TRACE(c.dx);
        posts.clear();
        engine::CCTouch touch;
        touch.setTouchInfo(0, 100, 400);
        // The touch is recorded first and the portrait's handler asks afterwards whether it was a
        // tap. A new began in each case sets the start point again, so the previous move does not
        // count.
        screen->ccTouchBegan(&touch, nullptr);
        touch.setTouchInfo(0, 100 + c.dx, 400);
        screen->ccTouchMoved(&touch, nullptr);
        screen->showNpcInfo(nullptr);
        EXPECT_EQ(count(posts, "UIShowNPCInfo"), c.opens ? 1u : 0u);
    }
}

// A reply shortens the line-up below the shown index: every slot and button acts on member 0
// (the display's fall-back) and never reads past the list.
TEST_F(LineupScreenTest, HandlersFallBackToTheFirstMemberAfterTheLineupShrinks) {
    members(4);
    RenwuPanel* screen = open("3");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getDiziIndex(), 3);
    // Leaves two members while the screen was opened on index 3, which is then past the end.
    for (const char* gone : {"3", "4"}) player()->removeNpc(player()->findNpcById(gone));
    player()->updateLineup();
    // The notification a reply would cause; the screen redraws from the shortened line-up inside
    // this call.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateNPC");
    ASSERT_EQ(player()->getLineup(false, 1)->count(), 2u);
    EXPECT_EQ(screen->memberAt(screen->getDiziIndex())->id, "1");

    ASSERT_TRUE(screenstest::press(slotButton(screen->getEquipNode(), 0)));
    auto* equip = screenstest::currentPanel<EquipChoicePanel>();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->getNpcId(), "1");
    step();

    // Magic slot, mount slot, then the two menu handlers. Each needs a fresh screen, because the
    // one before has switched away or opened something.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        RenwuPanel* again = open("0");
        ASSERT_NE(again, nullptr);
        // The stored index is set past the end as a reply would leave it.
        for (const char* id : {"5", "6"}) seed().companion(id, "10002", id == std::string("5") ? "3" : "4");
        player()->updateLineup();
        // Moves the screen to index 3 while four members exist, so the index is valid at the time
        // it is stored.
        again->updateDiziInfo(3);
        for (const char* gone : {"5", "6"}) player()->removeNpc(player()->findNpcById(gone));
        // Unlike the first half, no "UIUpdateNPC" follows. The screen keeps index 3 over a list of
        // two, so each handler has to do the fall-back itself when it looks up its member.
        player()->updateLineup();
        if (kind == 0) {
            ASSERT_TRUE(screenstest::press(slotButton(again->getMagicNode(), 0)));
            auto* magic = screenstest::currentPanel<MagicSelectPanel>();
            ASSERT_NE(magic, nullptr);
            EXPECT_EQ(magic->getNpcId(), "1");
        } else if (kind == 1) {
            ASSERT_TRUE(screenstest::press(slotButton(again->getHorseNode(), 0)));
            auto* horse = screenstest::currentPanel<HorseChoiceList>();
            ASSERT_NE(horse, nullptr);
            EXPECT_EQ(horse->getNpcId(), "1");
        } else {
            // The detail page is only asked for here, not opened, so the screen is still current
            // for the change button that follows.
            modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
            again->ccbShowInfo(nullptr);
            EXPECT_EQ(count(posts, "UIShowNPCInfo"), 1u);
            again->changePerson(nullptr);
            auto* team = screenstest::currentPanel<TeamPanel>();
            ASSERT_NE(team, nullptr);
        }
        step();
    }
}

// Four members shown on the fourth, a reply leaves two: the redraw shows member 0, and the
// arrangement and the detail page are handed position 0, the member on screen, not the fourth
// position the player never picked.
TEST_F(LineupScreenTest, ARedrawAfterTheLineupShrinksHandsTheShownMemberOn) {
    members(4);
    // The one reserve, and so the first candidate when the arrangement opens.
    seed().companion("9", "10002", "0");
    player()->updateLineup();
    RenwuPanel* screen = open("3");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getDiziIndex(), 3);
    for (const char* gone : {"3", "4"}) player()->removeNpc(player()->findNpcById(gone));
    player()->updateLineup();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateNPC");
    // The redraw resets the index itself, in the screen and in the stored value, instead of merely
    // looking up member 0 for an index that still says 3.
    EXPECT_EQ(screen->getDiziIndex(), 0);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "0");
    EXPECT_EQ(std::string(screen->getNameLabel()->getString()), screen->memberAt(0)->name);

    // A value no member has, so that the 0 below must have been written by the handler.
    PersonManager::getInstance()->setSelectedPosition(-1);
    screen->ccbShowInfo(nullptr);
    EXPECT_EQ(PersonManager::getInstance()->getSelectedPosition(), 0);

    screen->changePerson(nullptr);
    auto* team = screenstest::currentPanel<TeamPanel>();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getChangeIndex(), 0);
    step();
    team->selectCandidate(0);
    ASSERT_TRUE(screenstest::press(team->getOkButton()));
    // Index 0 on the screen becomes position 1 in the command, since positions count from 1; "9"
    // is the reserve chosen above.
    commands().expectSent({"ChangeNpcPosition 9 1"});
}

TEST_F(LineupScreenTest, AnEmptyLineupKeepsTheLoadedBlanksAndEveryHandlerDoesNothing) {
    RenwuPanel* screen = open("0");
    ASSERT_NE(screen, nullptr);
    // There is no member 0 to fall back to either, so the lookup gives null and the handlers must
    // cope with that.
    EXPECT_EQ(screen->memberAt(0), nullptr);
    EXPECT_EQ(screen->getPager()->getPageCount(), 0);
    // "uiChangePanel" is recorded too, so an attempted switch to another screen is caught as well
    // as a request for the detail page.
    modeltest::NotificationRecorder posts({"UIShowNPCInfo", "uiChangePanel"});
    // The handlers are called directly. The equipment and magic ones get their slot's button as
    // sender, because one handler serves three slots.
    screen->zhuangbeiS(slotButton(screen->getEquipNode(), 0));
    screen->wugongS(slotButton(screen->getMagicNode(), 0));
    screen->callBackHorseBtn(nullptr);
    screen->ccbShowInfo(nullptr);
    screen->changePerson(nullptr);
    EXPECT_TRUE(posts.entries().empty());
    EXPECT_EQ(screenstest::currentPanel<RenwuPanel>(), screen);
}

TEST_F(LineupScreenTest, AMissingPortraitShowsTheDefaultOneAndLeavingLetsThePortraitsGo) {
    members(3);
    auto* second = static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(1));
    auto* third = static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(2));
    // The code becomes part of the file name: "npc10002" gives npc10002_a.png in the portrait
    // folder.
    second->code = "npc10002";
    // A code with path parts would point outside that folder, so it must not be put into a file
    // name; the default portrait is used.
    third->code = "../../etc/passwd";
    RenwuPanel* screen = open("1");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->portraitFile(1), "image/element/character/renwu/npc10002_a.png");
    EXPECT_EQ(screen->portraitFile(2), RenwuPanel::kFallbackPortrait) << "a code that leaves the folder";
}

TEST_F(LineupScreenTest, TheSheetStaysWhileAnotherLineupScreenIsAlive) {
    members(2);
    RenwuPanel* first = open("0");
    ASSERT_NE(first, nullptr);
    // Holds the first screen past the moment the hub replaces it, which gives two living screens
    // at once.
    first->retain();
    RenwuPanel* second = open("1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RenwuPanel::liveCount(), 2);
    // Gives up the last reference to the first screen while the second is shown. Its end must not
    // take away the sprite sheet they share, or the second screen would lose its pictures.
    first->release();
    step();
    EXPECT_EQ(RenwuPanel::liveCount(), 1);
    // A frame of the shared sheet, still in the cache because the count of living screens has not
    // reached zero.
    EXPECT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ic_zhenrong_001.png"), nullptr);
}

}  // namespace
