// The temple screen without a GL context: its registration against the hub's tables, the hub's
// two ways to it, the labels' shortening, the manifest button, and the answers to a task (the
// next task, an ordinary task's gratitude and award, a won and a lost battle, the capture offer
// behind the award), bodies that do not parse, a screen that leaves during the gratitude, the
// captured-horse notice and the tutorial's step codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleRun_wish.h"
#include "Classes/ui/panel/shenmiao/TempleScreens.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using Q7::Protocol::CompleteTempleTask;

// A label the scene did not bind reads as "(none)", so the case fails with a readable mismatch
// instead of a null dereference.
std::string labelOf(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "(none)"; }

// Gives the raw bytes of a message, so that a case can cut them short before dispatching them.
std::string bodyOf(const google::protobuf::MessageLite& message) {
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

// Merit comes before believers in the parameters. The battle field stays unset, which makes this
// an ordinary task's answer; a case about a battle sets it afterwards.
CompleteTempleTask completion(int merit, int believer, int next) {
    CompleteTempleTask done;
    done.set_merit(merit);
    done.set_believer(believer);
    done.set_nexttaskindex(next);
    return done;
}

// Appends one award, so the order of the calls is the order of the list, which matters where the
// first award decides the popup. The type is a plain int to let tables of rows carry it, and is
// cast to the protocol's enum here.
void addItemAward(CompleteTempleTask* done, int type, int64_t id, int count = 1) {
    Q7::Protocol::Award* award = done->add_awardlist();
    award->set_entitytype(static_cast<Q7::Protocol::EntityType>(type));
    award->set_preview(false);
    award->set_satisfied(true);
    award->mutable_shadowentity()->set_typeid_(id);
    award->mutable_shadowentity()->set_count(count);
}

// Starts each case from the same state: task 17 of type 1 is current, task 18 of type 2 is in the
// table as the one to move to, and the player has 5 god stamina and a level 3 temple. The managers
// are singletons that outlive a case, so this state is written anew each time.
class TempleScreen : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure returns only from the function it occurs in, so the base's failed setup
        // has to be checked for here before the managers are touched.
        if (HasFatalFailure()) return;
        // Effects loaded earlier in the process would otherwise still count as loaded in this
        // case.
        TempleRun_action::unloadEffects();
        templetest::currentTask("1");
        templetest::putTask({"18", "2", "eft_xitong_pingan", "eft_xitong_emo", "npc10001"});
        templetest::setGodStamina("5");
        Person* person = PersonManager::getInstance()->getPerson();
        person->templelevel = "3";
        person->believernumber = "12000";
        person->merit = "4500";
    }
    void TearDown() override {
        // A case may end in the middle of the gratitude or with an award still open, and the flag
        // would then stay set for the next one.
        GameInfo::getInstance()->setTempleActionPlaying(false);
        TempleRun_action::unloadEffects();
        ScreenFixture::TearDown();
    }
    // Switches to the temple, fills its labels from the player's figures and runs one frame. The
    // result is null when the switch gives no temple, so callers assert on it first.
    TempleRun* openTemple() {
        auto* screen = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
        if (screen != nullptr) screen->updateTempleInfo();
        step();
        return screen;
    }
    // Null means either no tip at the tag or a tip of another class. The difference matters
    // because the horse offer and the single award share a tag.
    template <class T>
    static T* tip(int tag) {
        return dynamic_cast<T*>(TipManager::getInstance()->getTipByTag(tag));
    }
    // Checks the condition before each frame, so it can succeed without running one, and gives up
    // after the given number. The condition is evaluated once more for the result, so it should
    // have no side effects.
    template <class Done>
    bool stepUntil(Done done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
    // The manifest button (the first item of its menu in the scene).
    static engine::CCMenuItem* manifestButton(TempleRun* screen) {
        // The loop does not stop at the first match: if several menus with items sit in the middle
        // node, the last one wins. A missing node or menu gives null.
        engine::CCNode* button = nullptr;
        engine::CCNode* middle = screen->getMiddleNode();
        for (unsigned int i = 0; middle != nullptr && i < middle->getChildrenCount(); ++i) {
            auto* menu = dynamic_cast<engine::CCMenu*>(static_cast<engine::CCNode*>(middle->getChildren()->objectAtIndex(i)));
            if (menu != nullptr && menu->getChildrenCount() > 0) button = static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0));
        }
        return dynamic_cast<engine::CCMenuItem*>(button);
    }
    // The manifest button as the player presses it.
    static bool pressManifest(TempleRun* screen) { return screenstest::press(manifestButton(screen)); }
};

TEST_F(TempleScreen, IsRegisteredAsTheFamilyRowSaysAndOnlyOnce) {
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_TempleRun));
    EXPECT_TRUE(registerTempleScreens());  // again: left as it is
    PanelMaker again;
    again.loader = []() -> engine::CCNodeLoader* { return TempleRunLoader::loader(); };
    // A second maker for a type already taken is refused, so the first registration stays in
    // force.
    EXPECT_FALSE(HubRegistry::registerPanel(PanelType_TempleRun, again));
    EXPECT_EQ(HubRegistry::buildRow(PanelType_TempleRun).kind, PanelBuild::SceneFile);
    EXPECT_STREQ(HubRegistry::buildRow(PanelType_TempleRun).sceneName, "TempleRun");
    const panelfamily::Row* row = nullptr;
    // The family table is searched by class name, and its names are C strings, so they are
    // compared by content and not by pointer.
    for (const panelfamily::Row& candidate : panelfamily::kRows) {
        if (std::strcmp(candidate.className, "TempleRun") == 0) row = &candidate;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->madeBy, panelfamily::MadeBy::Loader);
    EXPECT_STREQ(row->loaderName, "TempleRunLoader");
    EXPECT_STREQ(row->registeredName, "TempleRun");
    EXPECT_EQ(row->construction, panelfamily::Construction::Own);
    screenstest::expectBindsContract<TempleRunLoader>("TempleRun");
}

TEST_F(TempleScreen, TheHubShowsItForTypeSeventeenAndForTheCurrentTask) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getPanelType(), 17);
    for (const std::string& toast : boxes().toasts()) EXPECT_NE(toast, LangMgr::getInstance()->getText(577));
    // "CurrentTempleTask": the task becomes current, the screen shows it, and a horse offer.
    for (bool withHorse : {false, true}) {
        SCOPED_TRACE(withHorse);
        // Clears the tips of the round before, so that an offer found below comes from this
        // round's message.
        TipManager::getInstance()->removeAllTips();
        Q7::Protocol::CurrentTempleTask current;
        current.set_index(18);
        // The horse field is left unset in the first round, and its absence alone must keep the
        // offer away.
        if (withHorse) current.set_horsetypeid(60001);
        gametest::dispatch("CurrentTempleTask", current);
        step();
        // The message carries the task as a number, while the manager keeps it as text.
        EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "18");
        auto* shown = dynamic_cast<TempleRun*>(hub()->getChildByTag(HelpPage::kTempleScreenTag));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(labelOf(shown->getLevelLabel()), "3");
        auto* offer = tip<TempleCatchHorse>(templetag::kCatchHorse);
        EXPECT_EQ(offer != nullptr, withHorse);
        if (offer != nullptr) EXPECT_EQ(offer->getHorse()->typeID, "60001");
    }
}

TEST_F(TempleScreen, BelieversAndMeritAreShortenedEachOnItsOwn) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    const std::string wan = LangMgr::getInstance()->getText(377);
    struct Row {
        const char* merit;
        const char* believers;
        const char* level;
        std::string meritShown;
        std::string believersShown;
    };
    // The requirement shown is the next level's, so a level 3 temple reads row 4. Taking it from
    // the table through the same shortening keeps the expected text right when the table's figures
    // change.
    const std::string req4 = TempleRun::shortNumber(
        engine::c_atol(TempleManager::getInstance()->getTempleLevelData("4")->believerRequirement.c_str()));
    const std::string req36 = TempleRun::shortNumber(
        engine::c_atol(TempleManager::getInstance()->getTempleLevelData("36")->believerRequirement.c_str()));
    // Figures up to 99999 are written out; from 100000 on they are divided by 10000 and the rest
    // is dropped, so 123456 becomes 12 and the unit. The second and third rows differ in which
    // figures are large, which shows that merit and believers are shortened separately. Text that
    // is no number, or is empty, counts as 0.
    const Row rows[] = {
        {"99999", "99999", "3", "99999", "99999/" + req4},
        {"100000", "150000", "3", "10" + wan, "15" + wan + "/" + req4},
        {"123456", "0", "3", "12" + wan, "0/" + req4},
        {"abc", "", "36", "0", "0/" + req36},  // level 37 reads row 36
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.merit);
        Person* person = PersonManager::getInstance()->getPerson();
        person->merit = row.merit;
        person->believernumber = row.believers;
        person->templelevel = row.level;
        // The labels do not follow the player's figures by themselves; they change when this is
        // called.
        screen->updateTempleInfo();
        EXPECT_EQ(labelOf(screen->getMeritLabel()), row.meritShown);
        EXPECT_EQ(labelOf(screen->getBelieverLabel()), row.believersShown);
        EXPECT_EQ(labelOf(screen->getNameLabel()), person->name);
    }
}

// The floating picture and the three buttons each show a picture of their own, so none reads
// as another: the glow floating over the manifest button is not that button's picture, and no
// button wears another's.
TEST_F(TempleScreen, TheFloatingPictureAndTheButtonsEachShowTheirOwnPicture) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<std::string, engine::CCSprite*>> pictures = {{"floating picture", screen->getXianLing()}};
    auto* manifest = dynamic_cast<engine::CCMenuItemImage*>(manifestButton(screen));
    ASSERT_NE(manifest, nullptr);
    // The cast gives null if the button's normal image is not a sprite; the loop over the pictures
    // catches that before anything is compared.
    pictures.emplace_back("manifest button", dynamic_cast<engine::CCSprite*>(manifest->getNormalImageNode()));
    engine::CCMenu* menu = screen->getAllButtonMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);  // the ranking and guardians buttons
    // Position in the menu tells the buttons apart: the ranking button is child 0 and the
    // guardians button child 1.
    for (unsigned int i = 0; i < menu->getChildrenCount(); ++i) {
        auto* item = dynamic_cast<engine::CCMenuItemImage*>(static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(i)));
        ASSERT_NE(item, nullptr);
        pictures.emplace_back(i == 0 ? "ranking button" : "guardians button", dynamic_cast<engine::CCSprite*>(item->getNormalImageNode()));
    }
    for (const auto& [name, sprite] : pictures) {
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_NE(sprite->getTexture(), nullptr) << name;
    }
    for (size_t a = 0; a < pictures.size(); ++a) {
        // Starting at a + 1 compares each pair once and no picture with itself: four pictures make
        // six pairs.
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            engine::CCSprite* one = pictures[a].second;
            engine::CCSprite* other = pictures[b].second;
            // Pictures packed into one atlas share a texture, so only the same texture together
            // with the same rectangle means the same picture.
            EXPECT_FALSE(one->getTexture() == other->getTexture() && one->getTextureRect().equals(other->getTextureRect()))
                << pictures[a].first << " and " << pictures[b].first << " show the same picture";
        }
    }
}

// The ranking button's reminder dot, placed at (74, 74) of the button, stands on the button's
// picture (its upper right), not above it.
TEST_F(TempleScreen, TheRankingReminderDotStandsOnItsButton) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    // The flag has to be set before the notification is posted, because the dot is expected to
    // show as soon as the post returns.
    RemindManager::getInstance()->setFlags(0x10);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATEPANELPOINT");
    engine::CCMenuItemImage* button = screen->getRankButton();
    ASSERT_NE(button, nullptr);
    engine::CCNode* dot = button->getChildByTag(templetag::kRankRedDot);
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->isVisible());
    // The dot is a child of the button, so its position is in the button's own coordinates and can
    // be measured against the button's size.
    const engine::CCSize size = button->getContentSize();
    const engine::CCPoint at = dot->getPosition();
    // With the dot at 74, these bounds accept a button between 74 and 148 wide, and the same holds
    // for its height.
    EXPECT_GE(at.x, size.width / 2) << size.width;
    EXPECT_LE(at.x, size.width) << size.width;
    EXPECT_GE(at.y, size.height / 2) << size.height;
    EXPECT_LE(at.y, size.height) << size.height;
    RemindManager::getInstance()->setFlags(0);
}

TEST_F(TempleScreen, TheManifestButtonOpensTheDialogueOnceAndAsksForStaminaWhenThereIsNone) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    // No stamina: the purchase request, no dialogue, the button still works.
    templetest::setGodStamina("0");
    // Records the purchase request by name, so the press can be seen to post it exactly once.
    modeltest::NotificationRecorder posts({"UIBuyGodStamina"});
    EXPECT_TRUE(pressManifest(screen));
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(tip<TempleRun_wish>(templetag::kWish), nullptr);
    EXPECT_TRUE(screen->canXianLing());
    // A task without a row: nothing opens, the button still works.
    templetest::setGodStamina("3");
    // No row with this id was put into the table, so there is stamina but nothing to build a
    // dialogue from.
    TempleManager::getInstance()->setCurrentTaskId("999");
    EXPECT_TRUE(pressManifest(screen));
    EXPECT_EQ(tip<TempleRun_wish>(templetag::kWish), nullptr);
    EXPECT_TRUE(screen->canXianLing());
    // With both: the dialogue at tag 10087, and a second press does nothing.
    TempleManager::getInstance()->setCurrentTaskId("17");
    EXPECT_TRUE(pressManifest(screen));
    TempleRun_wish* wish = tip<TempleRun_wish>(templetag::kWish);
    ASSERT_NE(wish, nullptr);
    EXPECT_EQ(wish->getTempleRun(), screen);
    EXPECT_FALSE(screen->canXianLing());
    // Calls the handler directly while the button is locked. The dialogue found afterwards must be
    // the same object, not a new one in its place.
    screen->onXianLingClick(nullptr);
    EXPECT_EQ(tip<TempleRun_wish>(templetag::kWish), wish);
    // Neither the presses nor the open dialogue may send the server anything.
    commands().expectNothingSent();
}

TEST_F(TempleScreen, TheNextTaskChangesTheFigureAndTheButtonWorksAfterTheFade) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(pressManifest(screen));
    TipManager::getInstance()->removeAllTips();
    // Opening the dialogue locked the button, and removing the dialogue does not unlock it.
    EXPECT_FALSE(screen->canXianLing());
    Q7::Protocol::NextTempleTask next;
    next.set_index(18);
    gametest::dispatch("NextTempleTask", next);
    EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "18");
    EXPECT_FALSE(screen->canXianLing());
    // The two fades take 3 s together. The button must still be locked after 80 frames and free by
    // frame 110, so the check brackets the end without relying on an exact frame.
    step(80);  // 1.5 s out, 1.5 s in
    EXPECT_FALSE(screen->canXianLing());
    EXPECT_TRUE(stepUntil([&] { return screen->canXianLing(); }, 30));
    // This message brings only a task and no gains, so no award may follow the fade.
    EXPECT_EQ(tip<TempleAwardOne>(templetag::kAwardOne), nullptr);
}

TEST_F(TempleScreen, AnOrdinaryTaskShowsTheGratitudeThenItsAwardAndTheNextTask) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    // 15 merit, 30 believers, and task 18 next.
    CompleteTempleTask done = completion(15, 30, 18);
    gametest::dispatch("CompleteTempleTask", done);
    EXPECT_TRUE(GameInfo::getInstance()->isTempleActionPlaying());
    EXPECT_FALSE(screen->getXianLing()->isVisible());
    EXPECT_EQ(tip<TempleAwardOne>(templetag::kAwardOne), nullptr);  // the gratitude first
    // The popup's pointer is used below, so a gratitude that never ends has to stop the case here.
    ASSERT_TRUE(stepUntil([&] { return tip<TempleAwardOne>(templetag::kAwardOne) != nullptr; }))
        << "the gratitude never ended";
    EXPECT_TRUE(screen->getXianLing()->isVisible());
    TempleAwardOne* award = tip<TempleAwardOne>(templetag::kAwardOne);
    EXPECT_EQ(labelOf(award->getBelieverLabel()), "+30");
    EXPECT_EQ(labelOf(award->getMeritLabel()), "+15");
    // The screen keeps the task just finished, while the manager has already moved on to the next
    // one.
    EXPECT_EQ(screen->getLastTaskId(), "17");
    EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "18");
    // The flag covers the award as well as the gratitude, and is cleared only when the popup is
    // closed.
    EXPECT_TRUE(GameInfo::getInstance()->isTempleActionPlaying());
    award->close();
    EXPECT_FALSE(GameInfo::getInstance()->isTempleActionPlaying());
    // Closing the award does not free the button at once; it is given up to 120 frames.
    EXPECT_TRUE(stepUntil([&] { return screen->canXianLing(); }, 120));
}

TEST_F(TempleScreen, TheAwardPopupByTheAwardsAndTheHorseOfferBehindIt) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int64_t>> awards;
        // Whether the popup with an award picture is expected, rather than the one with the gains
        // alone.
        bool two;
        int type;
        // Left empty where the row does not check the award's id.
        std::string id;
    };
    // Awards without a display rule count as none and leave the plain popup. In "counted first" an
    // award of type 107 stands before an item, and the first one decides. The two fragment rows
    // take both ends of a run of ids: 50010 is shown as number 1 and 50019 as number 10.
    const Row rows[] = {
        {"nothing", {}, false, 0, ""},
        {"no display rule", {{6, 1}, {0, 2}}, false, 0, ""},
        {"an item", {{7, 40002}}, true, 7, "40002"},
        {"counted first", {{107, 5}, {7, 40002}}, true, 107, ""},
        {"fragment 1", {{12, 50010}}, true, 12, ""},
        {"fragment 10", {{12, 50019}}, true, 12, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempleRun* screen = openTemple();
        ASSERT_NE(screen, nullptr);
        // The row before moved the current task on to 18, so it is put back to 17 here.
        templetest::currentTask("1");
        CompleteTempleTask done = completion(15, 30, 18);
        for (const auto& award : row.awards) addItemAward(&done, award.first, award.second);
        done.set_horsetypeid((int64_t{1} << 32) + 60001);  // the low 32 bits are the horse
        gametest::dispatch("CompleteTempleTask", done);
        // The offer opens along with the award, after the gratitude, so once it is there the award
        // can be looked up too.
        ASSERT_TRUE(stepUntil([&] { return tip<TempleCatchHorse>(templetag::kCatchHorse) != nullptr; }));
        EXPECT_EQ(screen->getCatchHorseId(), 60001);
        engine::CCNode* award = TipManager::getInstance()->getTipByTag(row.two ? templetag::kAwardTwo : templetag::kAwardOne);
        if (row.two) {
            auto* two = dynamic_cast<TempleAwardTwo*>(award);
            ASSERT_NE(two, nullptr);
            EXPECT_EQ(two->getAwardType(), row.type);
            if (!row.id.empty()) EXPECT_EQ(two->getAwardId(), row.id);
            if (row.type == 12) {
                const std::string piece = std::string(row.name) == "fragment 1" ? "1" : "10";
                const std::string name = labelOf(two->getName());
                // Only the end of the name is compared. A name ending in 10 does not end in 1, so
                // the two rows cannot pass for each other.
                EXPECT_EQ(name.substr(name.size() - piece.size()), piece) << name;
            }
        } else {
            // The offer and the award share tag 1: the award was added last, in front.
            engine::CCArray* tips = TipManager::getInstance()->getTipLayer()->getChildren();
            // An index that stays at -1 means the popup was not found. With the offer at 0 or
            // above, the second check also fails when the award is missing.
            int offer = -1, gains = -1;
            for (unsigned int i = 0; i < tips->count(); ++i) {
                engine::CCObject* child = tips->objectAtIndex(i);
                if (dynamic_cast<TempleCatchHorse*>(child)) offer = static_cast<int>(i);
                if (dynamic_cast<TempleAwardOne*>(child)) gains = static_cast<int>(i);
            }
            EXPECT_GE(offer, 0);
            EXPECT_GT(gains, offer);
        }
        TipManager::getInstance()->removeAllTips();
        // Removing the tips is not the same as closing the award, which would clear this flag, so
        // it is cleared by hand before the next row.
        GameInfo::getInstance()->setTempleActionPlaying(false);
        step();
    }
}

TEST_F(TempleScreen, AWonBattleShowsItsAwardASecondLaterAndALostOneNothing) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    CompleteTempleTask won = completion(15, 30, 18);
    // Once the battle field is set the answer is a battle's: the gratitude is skipped, so the
    // playing flag stays off.
    won.set_battlewin(true);
    gametest::dispatch("CompleteTempleTask", won);
    EXPECT_FALSE(GameInfo::getInstance()->isTempleActionPlaying());
    // Nothing may show after 25 frames, and the award must be there by frame 35, which brackets
    // the one second of delay.
    step(25);
    EXPECT_EQ(tip<TempleAwardOne>(templetag::kAwardOne), nullptr);
    EXPECT_TRUE(stepUntil([&] { return tip<TempleAwardOne>(templetag::kAwardOne) != nullptr; }, 10));
    TipManager::getInstance()->removeAllTips();
    // Lets the change of figure that follows the win run out, so that the button's state below
    // belongs to the lost battle.
    step(100);

    const std::string meritBefore = labelOf(screen->getMeritLabel());
    // Changes the player's merit without telling the screen. If the lost battle refreshed the
    // labels, 777 would show up in the comparison at the end.
    PersonManager::getInstance()->getPerson()->merit = "777";
    // A lost battle names task 17 again, so the manager steps back from the 18 that the win had
    // set.
    CompleteTempleTask lost = completion(15, 30, 17);
    lost.set_battlewin(false);
    gametest::dispatch("CompleteTempleTask", lost);
    EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "17");
    // With nothing to show, the button is free at once, without a fade.
    EXPECT_TRUE(screen->canXianLing());
    step(60);
    EXPECT_EQ(tip<TempleAwardOne>(templetag::kAwardOne), nullptr);
    EXPECT_EQ(labelOf(screen->getMeritLabel()), meritBefore);
}

TEST_F(TempleScreen, BodiesThatDoNotParseChangeNothingButFreeTheButton) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    // Locks the button first; otherwise finding it free at the end would prove nothing.
    EXPECT_TRUE(pressManifest(screen));
    TipManager::getInstance()->removeAllTips();
    Q7::Protocol::NextTempleTask next;
    next.set_index(18);
    const std::string nextBody = bodyOf(next);
    CompleteTempleTask done = completion(15, 30, 18);
    addItemAward(&done, 7, 30001);
    const std::string doneBody = bodyOf(done);
    enginetest::LogCapture log;
    // Index 18 fits in one byte, so dropping the last byte leaves the field's tag without its
    // value and parsing fails.
    gametest::dispatchBytes("NextTempleTask", nextBody.substr(0, nextBody.size() - 1));
    gametest::dispatchBytes("CompleteTempleTask", doneBody.substr(0, doneBody.size() - 3));
    // Still the task from the setup: a body that fails to parse must not be applied in part.
    EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "17");
    EXPECT_FALSE(GameInfo::getInstance()->isTempleActionPlaying());
    EXPECT_TRUE(screen->canXianLing());
    EXPECT_TRUE(screen->getXianLing()->isVisible());
    // Waits well past the one second after which a won battle would show its award, so a late
    // popup would be caught too.
    step(90);
    EXPECT_EQ(TipManager::getInstance()->getTipLayer()->getChildrenCount(), 0u);
    commands().expectNothingSent();
}

TEST_F(TempleScreen, AScreenThatLeavesDuringTheGratitudeShowsNoAward) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    gametest::dispatch("CompleteTempleTask", completion(15, 30, 18));
    // Leaves while the gratitude is still playing. The screen may be gone after this, so only the
    // tips are looked at from here on.
    screenstest::switchTo(PanelType_Mail);
    step(120);
    EXPECT_EQ(tip<TempleAwardOne>(templetag::kAwardOne), nullptr);
    EXPECT_EQ(tip<TempleAwardTwo>(templetag::kAwardTwo), nullptr);
}

TEST_F(TempleScreen, ACapturedHorseTheScreenCannotShowIsLoggedAndOpensNothing) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    enginetest::LogCapture log;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UISHOWCATCHHORSEAWARD", engine::CCString::create("987654321"));
    // The line names the id, so the log tells which horse was asked for.
    EXPECT_TRUE(log.contains("temple: the captured horse 987654321 is not the player's"));
    // The observer expects the id as a string. A number object has to be turned away by its type
    // and not read as one.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UISHOWCATCHHORSEAWARD",
                                                                             engine::CCInteger::create(3));
    EXPECT_EQ(TipManager::getInstance()->getTipByTag(templetag::kHorseAward), nullptr);
}

TEST_F(TempleScreen, TheTutorialsStepCodesPressThePopupsAndLeaveTheStringAlone) {
    // Has to be set before the temple opens, because the pointer and the guide layer are looked
    // for right after that.
    GameInfo::getInstance()->setGuideMode(true);
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->getChildByTag(templetag::kGuidePointer), nullptr);
    EXPECT_TRUE(screen->getGuideLayer()->isVisible());
    EXPECT_FALSE(screen->getFireEffect()->isVisible());
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // Not a string: logged and ignored.
    enginetest::LogCapture log;
    // The step code is expected as a string object, even though it stands for a number.
    centre->postNotification("UINewPlayerTemple", engine::CCInteger::create(3));
    EXPECT_TRUE(log.contains("TempleRun::showUINewPlayerTemple数据不对"));
    // Code 3 presses the dialogue's button; the string is the poster's (an autoreleased one,
    // as the hub posts it), and the frame's pool takes it afterwards.
    EXPECT_TRUE(pressManifest(screen));
    ASSERT_NE(tip<TempleRun_wish>(templetag::kWish), nullptr);
    // Recording starts after the dialogue is open, so only posts caused by the step codes are
    // counted.
    modeltest::NotificationRecorder guided({"DataNewPlayerGuide"});
    // Posts 0 to 6 in turn, including the codes that find no popup to press, which must pass
    // without harm.
    for (int code = 0; code <= 6; ++code) {
        SCOPED_TRACE(code);
        centre->postNotification("UINewPlayerTemple", engine::CCString::create(std::to_string(code)));
        if (code == 3) {
            EXPECT_EQ(tip<TempleRun_wish>(templetag::kWish), nullptr);
            EXPECT_EQ(guided.entries().size(), 0u);  // task type 1: the shake game, no command
        }
        // Ends the frame after each code, so the autoreleased string is drained before the next
        // one. An observer that released it as well would show up here.
        step();
    }
    // Guide mode lives in a singleton and would carry over into later cases. Switching to another
    // panel then takes the temple off the stage before the fixture is torn down.
    GameInfo::getInstance()->setGuideMode(false);
    screenstest::switchTo(PanelType_Mail);
    step();
}

}  // namespace
