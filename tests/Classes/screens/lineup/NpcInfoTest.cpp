// The companion detail page as the hub opens it on "UIShowNPCInfo" (and as the viewed line-up
// opens it): the buttons of a line-up member and their refusals, the template preview, the
// viewed companion, the experience text, the weapon rows, the relation and talent lines, and
// the records it keeps against replies that rebuild or remove them.
#include <gtest/gtest.h>

#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCLabelTTF;
using engine::CCNode;

// Seeds the player's companions, opens the detail page on one of them and reads back its labels,
// bar and button effects. The player is singleton state reached through `PersonManager`, so the
// set-up empties the companion and weapon lists and fixes level and experience first. Line-up
// tests seed with `members`, edit records through `member` and then open the page, since the edits
// must be in place when the page fills itself. A press is judged by the panel it leads to, a
// recorded `uiChangePanel` post or a toast.
class NpcInfoTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal assertion in the base set-up leaves just that function, so without this check
        // the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        player()->clearNpcList();
        player()->clearMagicList();
        // The transformation cases are measured against this level: a required 30 passes and 31 is
        // refused.
        player()->level = "30";
        player()->exp = "2";
        player()->nextlevelexp = "3";
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }

    // Line-up members "1" … "count", the first the main character.
    void members(int count) {
        // Ids and positions count from 1 while line-up indices count from 0, so index 2 holds the
        // companion with id "3". Those after the first share the template "10002".
        for (int i = 1; i <= count; ++i) {
            seed().companion(std::to_string(i), i == 1 ? "10001" : "10002", std::to_string(i), "12", "0", i == 1);
        }
        // The line-up is refreshed once the whole list is seeded; tests that remove a companion
        // must call this again themselves.
        player()->updateLineup();
    }
    // The cast and the index are unchecked, so `index` must be below the count passed to
    // `members`. The result is the live record, and changes to it show on pages opened afterwards.
    NPC* member(int index) { return static_cast<NPC*>(player()->getLineup(false, 1)->objectAtIndex(index)); }

    // `position` is the zero-based line-up index. Mode and position are set before the post
    // because observers run inside `postNotification`; that is also why the popup can be fetched
    // on the next line without a step.
    NPCInfo* openLineup(int position) {
        PersonManager::getInstance()->setInfoMode(0);
        PersonManager::getInstance()->setSelectedPosition(position);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
        return screenstest::topPopup<NPCInfo>();
    }
    // Mode 2 selects the page by template id instead of by line-up position, so no companion needs
    // to be seeded.
    NPCInfo* openTemplate(const std::string& templateId) {
        PersonManager::getInstance()->setInfoMode(2);
        PersonManager::getInstance()->setInfoNpcId(templateId);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
        return screenstest::topPopup<NPCInfo>();
    }
    // A missing label becomes a readable mismatch in the failing comparison instead of a null
    // dereference.
    static std::string text(CCLabelTTF* label) { return label != nullptr ? label->getString() : "<null>"; }
    // Looks up the block by its tag in the scrolled container, then the line by its tag in the
    // block. Null means that the block or the line is absent, or that the child is no label; the
    // talent test relies on this for an unknown id.
    static CCLabelTTF* line(NPCInfo* page, int block, int tag) {
        CCNode* holder = page->getScrollView()->getContainer()->getChildByTag(block);
        return holder != nullptr ? dynamic_cast<CCLabelTTF*>(holder->getChildByTag(tag)) : nullptr;
    }
};

TEST_F(NpcInfoTest, ThePageBindsItsSceneFile) { screenstest::expectBindsContract<NPCInfoLoader>("NPCInfo"); }

// The position travels the whole way: index 2 selects id "3", and the left button hands the same 2
// to the arrangement as its change index, in mode 0.
TEST_F(NpcInfoTest, ALineupCompanionOpensTheArrangementOnItsPosition) {
    members(3);
    NPCInfo* page = openLineup(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getButtonMode(), 1);
    EXPECT_EQ(GameInfo::getInstance()->getSelectedNpcId(), "3");
    EXPECT_EQ(text(page->getNameLabel()), member(2)->name);
    page->onLeftButton(nullptr);
    auto* team = screenstest::currentPanel<TeamPanel>();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getMode(), 0);
    EXPECT_EQ(team->getChangeIndex(), 2);
    // The popup is looked up after a step, so a close that completes within that frame still
    // counts.
    step();
    EXPECT_EQ(screenstest::topPopup<NPCInfo>(), nullptr) << "the page closed";
}

TEST_F(NpcInfoTest, TheRightButtonAdvancesBelowTheTopPotentialAndRefusesAtIt) {
    members(2);
    member(1)->quality = "1";  // the top potential is 3
    struct Case {
        const char* potential;
        bool advances;
    };
    // Both passes use the same companion and quality; just the potential moves, from one below the
    // top to the top itself.
    for (const Case& c : {Case{"2", true}, Case{"3", false}}) {
        SCOPED_TRACE(c.potential);
        member(1)->potential = c.potential;
        NPCInfo* page = openLineup(1);
        ASSERT_NE(page, nullptr);
        // Toasts from opening the page or from the previous pass must not be mistaken for the
        // answer to this press.
        boxes().clear();
        // The advancement screen is not built yet: the switch's post is what the page does.
        modeltest::NotificationRecorder posts({"uiChangePanel"});
        page->onRightButton(nullptr);
        if (c.advances) {
            // Fatal, because the next line reads entry 0.
            ASSERT_EQ(posts.entries().size(), 1u);
            auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->getValue(), PanelType_Advance);
            // Other toasts are tolerated here; what must not appear is the refusal text of the
            // second case.
            for (const std::string& toast : boxes().toasts()) EXPECT_NE(toast, screenstest::Boxes::toastText(183));
        } else {
            boxes().expectToast(183);
            EXPECT_EQ(screenstest::topPopup<NPCInfo>(), page);
        }
        step();
        // Puts the interface panel back so that the next pass opens its page from there, with a
        // step on either side of the switch.
        screenstest::switchTo(PanelType_Interface);
        step();
    }
}

// Transforming needs a next form, a target that is not yet owned and a high enough level. The
// table breaks one condition at a time and names the expected toast: 154 without a next form, 122
// for the other two.
TEST_F(NpcInfoTest, TheMainCharactersLeftButtonTransformsOrSaysWhyNot) {
    members(1);
    NPC* main = member(0);
    struct Case {
        const char* name;
        const char* evolutionLevel;
        const char* required;
        bool ownTarget;
        int toast;  // 0: transforms
    };
    // The player is at level 30.
    for (const Case& c : {Case{"ready", "1", "20", false, 0}, Case{"at exactly the level", "1", "30", false, 0},
                          Case{"target owned", "1", "20", true, 122}, Case{"a level short", "1", "31", false, 122},
                          Case{"level too low", "1", "40", false, 122}, Case{"no next form", "0", "", false, 154}}) {
        SCOPED_TRACE(c.name);
        main->evoluationLevel = c.evolutionLevel;
        main->evoluationTargetId = "10200";
        main->evolveRequiredLevel = c.required;
        if (c.ownTarget) {
            // Companion "77" has the target's template id and line-up position "0", so owning the
            // target is enough to refuse, even though the required level 20 is met.
            seed().companion("77", "10200", "0");
        } else if (NPC* owned = player()->findNpcById("77")) {
            // Undoes the "target owned" pass. Left in place, "77" could produce toast 122 in the
            // later level cases and hide a broken level check.
            player()->removeNpc(owned);
        }
        player()->updateLineup();
        NPCInfo* page = openLineup(0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getButtonMode(), 2);
        // The page's own answer must agree with what the button then does.
        EXPECT_EQ(page->canTransform(), c.toast == 0);
        boxes().clear();
        page->onLeftButton(nullptr);
        if (c.toast == 0) {
            EXPECT_EQ(screenstest::currentPanel()->getPanelType(), PanelType_Huashen);
        } else if (c.toast == 122) {
            LangMgr* lang = LangMgr::getInstance();
            ASSERT_EQ(boxes().toasts().size(), 1u);
            // The refusal is put together from text 122, the required level and text 484, so the
            // "a level short" case carries "31" in the middle. The owned-target case has the same
            // form, with "20".
            EXPECT_EQ(boxes().toasts()[0], lang->getText(122) + c.required + lang->getText(484));
        } else {
            boxes().expectToast(154);
        }
        step();
        screenstest::switchTo(PanelType_Interface);
        step();
    }
}

TEST_F(NpcInfoTest, ATemplatePreviewShowsBaseValuesLevelOneAndNoBar) {
    NPCInfo* page = openTemplate("10003");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getButtonMode(), 0);
    // The expected figures are read from the template row itself, so the test does not depend on
    // particular numbers in the tables.
    Character* row = PersonManager::getInstance()->getNpcData("10003");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(page->getStatLabel(0)), row->baseAttack);
    EXPECT_EQ(text(page->getStatLabel(2)), row->baseHp);
    // Label and bar still exist on a preview; they are hidden, not left out.
    EXPECT_FALSE(page->getExpLabel()->isVisible());
    ASSERT_NE(page->getExpBar(), nullptr);
    EXPECT_FALSE(page->getExpBar()->isVisible());
    // The hub deleted its record after the show; the page kept its own reference.
    ASSERT_NE(page->getRecord(), nullptr);
    EXPECT_EQ(page->getRecord()->typeID, "10003");
    // Registered after the page is open, so an empty record speaks for the two presses alone.
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    page->onLeftButton(nullptr);
    page->onRightButton(nullptr);
    EXPECT_TRUE(posts.entries().empty()) << "button mode 0 leaves both buttons without effect";
    EXPECT_EQ(screenstest::topPopup<NPCInfo>(), page);
}

TEST_F(NpcInfoTest, ExperienceTextIsTruncatedAndCapped) {
    struct Case {
        const char* exp;
        const char* next;
        const char* text;
    };
    // A server's negative or unreadable figures show an empty bar (the share would not fit an
    // int).
    for (const Case& c : {Case{"2", "3", "66%"}, Case{"150", "100", "100%"}, Case{"-30000000000", "1", "0%"},
                          Case{"nan", "7", "0%"}, Case{"5", "-10", "0%"}}) {
        SCOPED_TRACE(c.text);
        // `members` seeds id "1" again in each pass, so the previous one has to go first.
        player()->clearNpcList();
        members(1);
        player()->exp = c.exp;
        player()->nextlevelexp = c.next;
        NPCInfo* page = openLineup(0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(text(page->getExpLabel()), c.text);
        ASSERT_NE(page->getExpBar(), nullptr);
        // A NaN percentage also fails this comparison, which matters for the "nan" case.
        EXPECT_GE(page->getExpBar()->getPercentage(), 0.0f);
        page->onCloseButton(nullptr);
    }
}

TEST_F(NpcInfoTest, RelationLinesAreBrightByBitAndHiddenWithoutAName) {
    members(2);
    // 5 is binary 101, so bits 0 and 2 are set: the first and third relations are bright, and the
    // fourth, though named, is dim.
    member(1)->relation = "5";
    member(1)->relationName1 = "同道之谊";
    // The name "0" counts as no name, just like an empty one.
    member(1)->relationName2 = "0";
    member(1)->relationName3 = "潜心修炼";
    member(1)->relationName4 = "法宝相合";
    member(1)->relationDescription4 = "装备本命法宝时，法力提升";
    NPCInfo* page = openLineup(1);
    ASSERT_NE(page, nullptr);
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CCLabelTTF* label = line(page, NPCInfo::kRelationBlockTag, i);
        ASSERT_NE(label, nullptr);
        if (i == 1) {
            EXPECT_FALSE(label->isVisible());
            continue;
        }
        if (!label->isVisible()) continue;
        // Hidden lines are skipped above, so this count keeps the loop from passing with nothing
        // checked.
        ++shown;
        const bool active = i == 0 || i == 2;
        // The red channel tells the two colours apart: 252 for a bright line, 110 for a dim one.
        EXPECT_EQ(label->getColor().r, active ? 252 : 110);
    }
    EXPECT_GT(shown, 0);
    // Only shown lines take height: hiding one more makes the block lower.
    const int height = page->getRelationHeight();
    // This relation's bit is still set, yet without a name its line takes no height. The first
    // page's height was copied beforehand, so a second page can be measured against it.
    member(1)->relationName3 = "";
    NPCInfo* second = openLineup(1);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(second->getRelationHeight(), height);
}

TEST_F(NpcInfoTest, TalentsLightUpByPotentialAndTheUnknownOnesShowNoLine) {
    members(2);
    NPC* shown = member(1);
    shown->potential = "2";
    // Drops the sample talents so that line tags 0 to 3 match the four ids added next.
    shown->arcaneTalentList->removeAllObjects();
    for (const char* id : {"7001", "99999", "80002", "80001"}) shown->addArcaneTalent(id);
    NPCInfo* page = openLineup(1);
    ASSERT_NE(page, nullptr);
    CCLabelTTF* first = line(page, NPCInfo::kTalentBlockTag, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getColor().r, 252) << "rank 1 with potential 2";
    EXPECT_EQ(line(page, NPCInfo::kTalentBlockTag, 1), nullptr) << "an id no table holds";
    // The rank comes from the place in the list, not from the count of lines shown: the unknown
    // second id leaves a gap, and the third keeps rank 3, which is above potential 2 and therefore
    // dim.
    CCLabelTTF* third = line(page, NPCInfo::kTalentBlockTag, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getColor().r, 110);
    const std::string note = LangMgr::getInstance()->formatText(272, "d", 100, 3);
    EXPECT_NE(std::string(third->getString()).find(note), std::string::npos) << "keeps its rank 3";
    CCLabelTTF* skill = line(page, NPCInfo::kTalentBlockTag, 3);
    ASSERT_NE(skill, nullptr) << "ids from 8000 come from the skill table";
    // The blocks stack under the body and the view starts at the body's top.
    EXPECT_FLOAT_EQ(page->getScrollView()->getContentOffset().y,
                    NPCInfo::kViewHeight - (page->getContentHeight() + page->getRelationHeight() + page->getTalentHeight()));
}

// A reply that shortens the line-up under an open page: both buttons do nothing.
TEST_F(NpcInfoTest, ButtonsOfAMemberTheLineupNoLongerHoldsDoNothing) {
    members(4);
    NPCInfo* page = openLineup(3);
    ASSERT_NE(page, nullptr);
    // Two of four companions remain, at indices 0 and 1, so the page's position 3 now lies past
    // the end.
    for (const char* gone : {"3", "4"}) player()->removeNpc(player()->findNpcById(gone));
    player()->updateLineup();
    boxes().clear();
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    page->onLeftButton(nullptr);
    page->onRightButton(nullptr);
    EXPECT_FALSE(page->canTransform());
    EXPECT_TRUE(posts.entries().empty());
    EXPECT_TRUE(boxes().toasts().empty());
    EXPECT_EQ(screenstest::topPopup<NPCInfo>(), page);
    EXPECT_EQ(page->getRecord()->id, "4") << "the shown record is still the page's";
}

// Once the player has let go of companion "2", the page needs a reference of its own: the last
// line still reads the name from the record after both presses.
TEST_F(NpcInfoTest, APageOfARemovedCompanionKeepsItsRecordForTheLeftButton) {
    members(2);
    NPCInfo* page = openLineup(1);
    ASSERT_NE(page, nullptr);
    player()->removeNpc(player()->findNpcById("2"));
    player()->updateLineup();
    page->onLeftButton(nullptr);
    page->onRightButton(nullptr);
    EXPECT_EQ(page->getRecord()->name, std::string(page->getNameLabel()->getString()));
}

TEST_F(NpcInfoTest, AViewedCompanionsWeaponIsLookedUpAtThePress) {
    ArenaManager* arena = ArenaManager::getInstance();
    arena->clearViewNpcs();
    arena->clearViewMagics();
    // The expected 25% is 10 of 40 from the arena's figures; the player's own 2 of 3 would give
    // 66%.
    arena->exp = "10";
    arena->nextlevelexp = "40";
    auto* viewed = new NPC();
    viewed->id = "501";
    viewed->name = "远客";
    viewed->level = "33";
    viewed->geniusMagicType = "20003";
    arena->addViewNpc(viewed);
    // Gives up the test's own reference. `viewed` is used again below, which is valid just as long
    // as the arena's list holds it.
    viewed->release();
    auto* weapon = new MagicWeapon();
    // The weapon belongs to the companion through two matches: `typeID` equals its
    // `geniusMagicType`, and `equiptorid` equals its id.
    weapon->id = "m9";
    weapon->typeID = "20003";
    weapon->equiptorid = "501";
    weapon->equippart = "2";
    weapon->name = "青冥镜";
    weapon->power = "0";
    weapon->magicPowerType = "0";
    arena->addViewMagic(weapon);
    weapon->release();

    // Opened directly instead of through the notification; the callback fills the page before the
    // popup is read.
    NPCInfo* shown = screenkit::openPopup<NPCInfo>("NPCInfo", NPCInfoLoader::loader(),
                                                    [&](NPCInfo& p) { p.showViewedNpc(viewed); });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text(shown->getLevelLabel()), "Lv.33");
    EXPECT_EQ(text(shown->getExpLabel()), "25%");
    EXPECT_EQ(shown->getRecord(), nullptr) << "a viewed page stores no record";
    EXPECT_EQ(shown->getMagicId(), "m9");
    shown->callBackMagicInfo(nullptr);
    auto* info = screenstest::topPopup<MagicInfoPanel>();
    ASSERT_NE(info, nullptr);
    info->callBackClose(nullptr);
    step();
    // A second viewed team replaces the lists: the weapon is gone and nothing opens.
    arena->clearViewMagics();
    // From here on neither `viewed` nor `weapon` may be dereferenced. The page still has the id
    // "m9", but a lookup at the press finds nothing.
    arena->clearViewNpcs();
    shown->callBackMagicInfo(nullptr);
    EXPECT_EQ(screenstest::topPopup<NPCInfo>(), shown);
}

// Of the three rows the first is hidden by power "0". The second shows the buff value with a
// percent sign, the third the plain magic power, one row step below the second.
TEST_F(NpcInfoTest, WeaponRowsStackFromTheFirstShown) {
    members(2);
    member(1)->geniusMagicType = "20002";
    auto* weapon = new MagicWeapon();
    weapon->id = "w1";
    // Copied from the companion so that the weapon counts as its genius weapon; the page then
    // shows the owned piece and not the template.
    weapon->typeID = member(1)->geniusMagicType;
    weapon->equiptorid = "2";
    weapon->equippart = "2";
    weapon->power = "0";
    weapon->buffType = 1;
    weapon->buffValue = "12";
    weapon->magicPowerType = "1";
    weapon->magicpower = "40";
    player()->addMagic(weapon);
    weapon->release();
    ASSERT_FALSE(member(1)->geniusMagicType.empty()) << "the sample companion has a genius weapon";
    NPCInfo* page = openLineup(1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isTemplateMagic());
    EXPECT_FALSE(page->getRowImage(0)->isVisible()) << "power 0";
    ASSERT_TRUE(page->getRowImage(1)->isVisible());
    ASSERT_TRUE(page->getRowImage(2)->isVisible());
    EXPECT_EQ(text(page->getRowText(1)), "12%");
    EXPECT_EQ(text(page->getRowText(2)), "40");
    EXPECT_FLOAT_EQ(page->getRowImage(2)->getPositionY(), page->getRowImage(1)->getPositionY() - NPCInfo::kRowStep);
}

}  // namespace
