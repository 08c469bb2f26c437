// The award pop-ups without a GL context: the detail pop-up's sub-titles, icons and frames by
// award type, icon kind and quality; the list pop-up's rows, priorities and notice strip; the
// hub opening either for one and for several awards; and rows that keep their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using topuptest::labelText;
using topuptest::shows;

using engine::CCArray;

// Feeds award records to the hub by notification and inspects the pop-up that ends up on top: the
// detail for one record, the list for several. Records are built as autoreleased objects whose
// numbers are mostly texts, packed into an array that retains them, and posted, after which one
// frame is stepped. The pool and the array are their first owners, so a case that uses a record
// for longer must retain it or rely on the list to do so. Cases that change shared state, such as
// the language file or the search paths, put it back at their end.
AwardData* award(int type, const std::string& iconKind, const std::string& quality, const std::string& code,
                 const std::string& name = "寒铁剑", const std::string& count = "3") {
    auto* record = new AwardData();
    record->autorelease();
    record->type = type;
    record->iconStyle = iconKind;
    record->quality = quality;
    record->code = code;
    record->name = name;
    record->count = count;
    record->id = "30012";
    record->description = "寒铁所铸，锋利无比。";
    return record;
}

CCArray* awards(std::initializer_list<AwardData*> records) {
    CCArray* list = CCArray::create();
    // The array retains each record, so the records live at least as long as the array does, and
    // the array itself is autoreleased.
    for (AwardData* record : records) list->addObject(record);
    return list;
}

class AwardPopups : public screenstest::ScreenFixture {
protected:
    // The hub's pop-up of one award, as "UIGetAwardRemind" opens it.
    AwardInfoOne* single(AwardData* record) {
        remind(awards({record}));
        // Null when the top pop-up is not the detail, which also serves to show that it has
        // closed.
        return screenstest::topPopup<AwardInfoOne>();
    }
    void remind(CCArray* list) {
        // Observers run inside this call, so the pop-up is open when it returns; the frame after
        // it lets the new screen settle.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIGetAwardRemind", list);
        step();
    }
};

// ---- Sub-titles ----

TEST_F(AwardPopups, EachTypeHasItsSubTitleTextAndArguments) {
    struct Row {
        int type;
        int text;          // 0: none
        const char* args;  // n: name, c: count
    };
    // For example, type 2 takes text 178 with name and count, while type 101 takes text 479 with
    // the count alone. Types with text 0, among them zero, a negative and 1, must give an empty
    // sub-title.
    const Row rows[] = {{2, 178, "nc"},  {3, 120, "n"},   {4, 0, ""},      {5, 127, "nc"},  {6, 549, "n"},
                        {7, 178, "nc"},  {8, 47, "nc"},   {9, 0, ""},      {10, 463, "n"},  {11, 0, ""},
                        {12, 361, "n"},  {13, 0, ""},     {100, 0, ""},    {101, 479, "c"}, {102, 181, "c"},
                        {103, 350, "c"}, {104, 262, "c"}, {105, 555, "c"}, {106, 167, "c"}, {107, 0, ""},
                        {0, 0, ""},      {-3, 0, ""},     {1, 0, ""}};
    LangMgr* lang = LangMgr::getInstance();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        const char* kinds = nullptr;
        EXPECT_EQ(awardinfo::subTitleText(r.type, &kinds), r.text);
        std::string expected;
        // The expected text comes from the same formatter with the same size of 100, so the case
        // follows the language file and does not repeat its wording. With no arguments it stays
        // empty.
        if (std::string(r.args) == "nc") expected = lang->formatText(r.text, "ss", 100, "龙鳞甲", "12");
        if (std::string(r.args) == "n") expected = lang->formatText(r.text, "s", 100, "龙鳞甲");
        if (std::string(r.args) == "c") expected = lang->formatText(r.text, "s", 100, "12");
        EXPECT_EQ(awardinfo::subTitle(r.type, "龙鳞甲", "12"), expected);
        if (r.text != 0) {
            EXPECT_FALSE(expected.empty());
            // Comparing two formatted texts would also pass if the language text had lost its
            // placeholder, so the argument itself is looked for. For "nc" this looks for the name.
            EXPECT_NE(expected.find(r.args[0] == 'c' ? "12" : "龙鳞甲"), std::string::npos) << expected;
        }
    }
}

TEST_F(AwardPopups, ALongSubTitleIsCutOnACharacterBoundary) {
    std::string name;
    // Sixty characters of three bytes make 180 bytes, well over what the sub-title can hold.
    for (int i = 0; i < 60; ++i) name += "龙";
    const std::string shown = awardinfo::subTitle(7, name, "1");
    // 99 bytes is the formatter's size of 100 less the closing zero.
    EXPECT_LE(shown.size(), 99u);
    // Whole three-byte characters only: the cut never leaves a lead byte without its tail.
    size_t i = 0;
    while (i < shown.size()) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        // The lead byte tells the length of a UTF-8 character: below 0x80 one byte, 110xxxxx two,
        // 1110xxxx three, otherwise four. The test character starts with 0xE9, and 0xE9 >> 4 is
        // 14, so it counts three.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // Fails when the last character claims more bytes than are left, which is what a cut
        // through its middle looks like.
        ASSERT_LE(i + length, shown.size());
        i += length;
    }
}

// A language file from the writable folder whose sub-title texts hold conversions that do not
// match the name and count (a "%n" would write through an argument): the detail shows the text
// as it is, the list of the same awards opens, and nothing is formatted with them.
TEST_F(AwardPopups, ASubTitleTextWithForeignConversionsIsShownUnformatted) {
    // The texts as the writable folder's file holds them, and the award types that show them.
    const std::map<int, std::string> written = {{178, "%d%n"}, {127, "%s"}, {120, "%s%s%s"}, {479, "%n"}};
    struct Row {
        int text;
        int type;
    };
    // Text 178 comes twice because types 2 and 7 share it. The mismatches differ: 127 has one %s
    // where type 5 passes name and count, 120 has three where type 3 passes the name alone, and
    // 178 and 479 hold conversions that are not for strings.
    const Row rows[] = {{178, 2}, {178, 7}, {127, 5}, {120, 3}, {479, 101}};
    enginetest::TempDir folder;
    // Starts from the bundle's own file so that the other texts the pop-ups need stay in place.
    std::string xml = enginetest::readFile(enginetest::gameBundleDir() + "/lang/zh.xml");
    for (const auto& text : written) {
        const std::string open = "<t key=\"" + std::to_string(text.first) + "\"><s>";
        // The closing quote after the key keeps 178 from matching a longer number, and [^<]* keeps
        // the match inside one entry.
        const std::regex entry(open + "[^<]*</s></t>");
        // If the file's layout changed, the replacement would silently do nothing and the case
        // would test the ordinary texts; this stops it first.
        ASSERT_TRUE(std::regex_search(xml, entry)) << text.first;
        xml = std::regex_replace(xml, entry, open + text.second + "</s></t>",
                                 std::regex_constants::format_first_only);
    }
    std::filesystem::create_directories(folder.path() + "/lang");
    ASSERT_TRUE(enginetest::writeFile(folder.path() + "/lang/zh.xml", xml));
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    // Kept to be restored at the end, as the file utilities are shared by the whole process.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    std::vector<std::string> first = searchPaths;
    // Search paths are tried in order, so the copy in the temporary folder hides the bundle's
    // file.
    first.insert(first.begin(), folder.path());
    files->setSearchPaths(first);
    LangMgr* lang = LangMgr::getInstance();
    // The texts are held in a singleton, so changing the search path has no effect until they are
    // dropped and loaded again.
    lang->resetForTesting();
    lang->loadLangFile();
    // Proves that the altered file is the one in use before anything is concluded from it.
    ASSERT_STREQ(lang->getString(178), "%d%n");

    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // A new capture for each row, so a refusal logged for an earlier text cannot satisfy the
        // count below.
        enginetest::LogCapture log;
        AwardInfoOne* popup = single(award(r.type, "1", "2", "item40001", "龙鳞甲", "12"));
        ASSERT_NE(popup, nullptr);
        // The raw text appears, conversions included: for 178 the label reads "%d%n".
        EXPECT_EQ(labelText(popup->getSubTitle()), written.at(r.text));
        EXPECT_GE(log.count("format refused"), 1u);
        // The detail has to go first, since the list is then fetched as the top pop-up.
        popup->callBackClose(nullptr);
        step();
        // Two records are needed here, because one would open the detail again.
        remind(awards({award(r.type, "1", "2", "item40001"), award(r.type, "1", "3", "item40002")}));
        auto* list = screenstest::topPopup<AwardInfoAll>();
        ASSERT_NE(list, nullptr);
        list->callBackBtn(nullptr);
        step();
    }
    // The paths go back before the reload; the other way round, the altered file would be read
    // once more while the temporary folder still exists.
    files->setSearchPaths(searchPaths);
    lang->resetForTesting();
    lang->loadLangFile();
    // Confirms that later cases get the ordinary texts again.
    EXPECT_STREQ(lang->getString(178), "获得%s×%s");
}

// ---- The detail pop-up ----

TEST_F(AwardPopups, TheHubOpensTheDetailForOneAward) {
    AwardInfoOne* popup = single(award(7, "1", "3", "item40001", "银币", "500"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(popup->getNameLabel()), "银币");
    EXPECT_EQ(labelText(popup->getDescription()), "寒铁所铸，锋利无比。");
    // Type 7 takes text 178, so both the name and the count of 500 stand in the sub-title.
    EXPECT_EQ(labelText(popup->getSubTitle()),
              LangMgr::getInstance()->formatText(178, "ss", 100, "银币", "500"));
    // The frame's number is 020 plus the quality, so quality 3 gives bg_023; the icon is the code
    // followed by "_b.png".
    EXPECT_TRUE(shows(popup->getIconFrame(), "bg_023.png"));
    EXPECT_TRUE(shows(popup->getIcon(), "item40001_b.png"));
    EXPECT_FALSE(popup->getFragmentMark()->isVisible());
    EXPECT_EQ(popup->getMode(), 0);
    ASSERT_NE(popup->getInfo(), nullptr);
    EXPECT_EQ(popup->getInfo()->getPanelName(), "awardInfoOne");
}

TEST_F(AwardPopups, IconAndFrameByIconKindQualityAndMissingFrames) {
    struct Row {
        const char* iconKind;
        const char* quality;
        const char* code;
        bool soul;
        const char* frame;  // null: the file's
        const char* icon;   // null: the file's
    };
    // The quality is read as a number and capped: "2" gives bg_022, "9" gives bg_025 and "abc"
    // gives bg_020. Kinds "0" and "1" fall back to different pictures when the code has no frame,
    // a companion's and an item's. Kind "2" leaves both images of the detail alone.
    const Row rows[] = {
        {"1", "3", "item40001", false, "bg_023.png", "item40001_b.png"},
        {"1", "9", "item40001", false, "bg_025.png", "item40001_b.png"},    // capped at 5
        {"1", "abc", "item40001", false, "bg_020.png", "item40001_b.png"},  // not a number: 0
        {"0", "2", "npc77777", false, "bg_022.png", "friend010_d.png"},     // no frame, no friend001_b
        {"1", "2", "item77777", false, "bg_022.png", "item025_b.png"},
        {"x", "4", "item40001", true, "bg_024.png", "item40001_b.png"},  // kind text no number: 0
        {"2", "4", "item40001", false, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.iconKind) + "/" + r.quality + "/" + r.code);
        AwardData* record = award(7, r.iconKind, r.quality, r.code);
        record->isSoul = r.soul;
        record->retain();  // the pop-up keeps no record; this case hands it over twice
        AwardInfoOne* popup = single(record);
        ASSERT_NE(popup, nullptr);
        // Reading the file loads the head sheet again; the missing frames go after it.
        screenstest::ScopedFrames frames({}, {"friend001_b.png", "npc77777_b.png", "item77777_b.png"});
        // The same record is set a second time, now with the frames missing, so the fallbacks are
        // chosen under that condition.
        popup->setAwardData(record, 0);
        EXPECT_EQ(popup->getFragmentMark()->isVisible(), r.soul);
        if (r.frame != nullptr) {
            EXPECT_TRUE(shows(popup->getIconFrame(), r.frame));
            EXPECT_TRUE(shows(popup->getIcon(), r.icon));
        } else {
            // The record's quality is 4, so bg_024 here would mean that the quality had been
            // applied to a kind that ignores it.
            EXPECT_TRUE(shows(popup->getIconFrame(), "bg_020.png")) << "the scene file's images stay";
            EXPECT_TRUE(shows(popup->getIcon(), "friend001_b.png") ||
                        popup->getIcon()->displayFrame() != nullptr);
        }
        popup->callBackClose(nullptr);
        step();
        EXPECT_EQ(screenstest::topPopup<AwardInfoOne>(), nullptr);
        // Balances the retain above, once the pop-up is closed and the record is no longer needed.
        record->release();
    }
}

TEST_F(AwardPopups, TheIconOpensTheCopiedTypesInformationAndTheButtonsClose) {
    // Listens for all three information screens, so opening the wrong one shows up as well as
    // opening none.
    modeltest::NotificationRecorder posts(
        {"UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo", "UIShowNPCInfo"});
    AwardInfoOne* popup = nullptr;
    {
        // Type 5 is the one whose tap asks for the equipment's information.
        AwardData* record = award(5, "1", "2", "item40001");
        record->id = "30012";
        popup = single(record);
    }
    ASSERT_NE(popup, nullptr);
    // The record itself may be gone; the pop-up copied what the tap needs.
    engine::CCMenuItem* icon =
        dynamic_cast<engine::CCMenuItem*>(popup->getMenu()->getChildren()->objectAtIndex(0));
    // The icon is taken as the menu's first child; a change in the order of the menu's items would
    // make this cast or the checks after it fail.
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(screenstest::press(icon));
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(posts.entries()[0].name, "UIShowTemplateEquipeInfo");
    // The pop-up answers from its own fields, filled when the award was set.
    EXPECT_EQ(popup->getTemplateId(), "30012");
    EXPECT_EQ(popup->getAwardType(), 5);
    popup->callBackClose(nullptr);
    step();
    EXPECT_EQ(screenstest::topPopup<AwardInfoOne>(), nullptr);
    // The hub opened the equipment's information over it; it goes too.
    TipManager::getInstance()->removeAllTips();
    // A frame passes so that the closed tips are gone before the next pop-up is opened.
    step();

    // A type without an information screen opens nothing.
    posts.clear();
    popup = single(award(6, "1", "2", "item40001"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(screenstest::press(
        dynamic_cast<engine::CCMenuItem*>(popup->getMenu()->getChildren()->objectAtIndex(0))));
    // The recorder was cleared after the first half, so anything in it now would come from this
    // tap.
    EXPECT_TRUE(posts.entries().empty());
}

TEST_F(AwardPopups, TheFramesCloseAndMiddleButtonsCloseTheDetail) {
    // The two kinds are the numbers under which the common frame keeps its buttons. The pop-up is
    // opened anew for each, since a press closes it.
    for (int kind : {3, 1}) {
        SCOPED_TRACE(kind);
        AwardInfoOne* popup = single(award(7, "1", "2", "item40001"));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(screenstest::press(popup->getInfo()->getButton(kind)));
        step();
        EXPECT_EQ(screenstest::topPopup<AwardInfoOne>(), nullptr);
    }
}

TEST_F(AwardPopups, TheDetailsPriorityChain) {
    AwardInfoOne* popup = single(award(7, "1", "2", "item40001"));
    ASSERT_NE(popup, nullptr);
    // Lower numbers get a touch first in this engine. The menu stands one below its layer, at
    // -3001, so the icon gets a tap before the layer can take it.
    popup->setLayerPriority(-3000);
    EXPECT_EQ(popup->getTouchPriority(), -3000);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), -3001);
}

// ---- The list pop-up ----

TEST_F(AwardPopups, TheHubOpensTheListForSeveralAwardsWithARowEach) {
    // Three records with two kinds of icon: the first two name an item by code, the third has kind
    // "2", an empty code and a file name in its quality.
    remind(
        awards({award(7, "1", "3", "item40001", "银币", "500"), award(7, "1", "2", "item40002", "元宝", "20"),
                award(101, "2", "bg_021.png", "", "银币", "1000")}));
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getTable(), nullptr);
    // Row order follows the order of the array, so indexes 0 and 2 are the first and the last
    // record.
    auto* first = screenstest::cellAt<AwardCell>(popup->getTable(), 0);
    auto* third = screenstest::cellAt<AwardCell>(popup->getTable(), 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(labelText(first->getNameLabel()), "银币");
    EXPECT_EQ(labelText(first->getValueLabel()), "500");
    EXPECT_EQ(labelText(first->getCountCaption()), "数量：") << "never written";
    EXPECT_TRUE(shows(first->getIconButton()->getNormalImageNode(), "bg_023.png"));
    EXPECT_TRUE(shows(first->getIcon(), "item40001_b.png"));
    // Icon kind 2: the quality text names the frame; no icon.
    EXPECT_TRUE(shows(third->getIconButton()->getNormalImageNode(), "bg_021.png"));
    // With kind "2" the picture is the row's frame itself, so the icon over it is hidden and not
    // left with an old image.
    EXPECT_FALSE(third->getIcon()->isVisible());
    EXPECT_FALSE(popup->getNoticeBar()->isVisible());
    EXPECT_FALSE(popup->getNoticeText()->isVisible());
}

// The rows stand inside the list's inner background (480 wide about the pop-up's centre):
// each row's plate, its icon and the start of its texts, none wider than the list's ground.
TEST_F(AwardPopups, ListRowsStayInsideTheInnerBackground) {
    remind(awards(
        {award(7, "1", "3", "item40001", "银币", "500"), award(7, "1", "2", "item40002", "元宝", "20")}));
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getTable(), nullptr);
    // The pop-up's origin is its centre, so half of 480 on either side gives the edges. Converting
    // to world space makes them comparable with nodes of any parent.
    const float left = popup->convertToWorldSpace(engine::CCPoint(-240, 0)).x;
    const float right = popup->convertToWorldSpace(engine::CCPoint(240, 0)).x;
    // Measures a node from its content's two ends, so its anchor plays no part. Taking the lower
    // and the higher value keeps the span right for a node that is flipped by a negative scale.
    auto span = [](engine::CCNode* node) {
        const float a = node->convertToWorldSpace(engine::CCPoint(0, 0)).x;
        const float b = node->convertToWorldSpace(engine::CCPoint(node->getContentSize().width, 0)).x;
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    for (unsigned int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* row = screenstest::cellAt<AwardCell>(popup->getTable(), i);
        ASSERT_NE(row, nullptr);
        engine::CCNode* plate = nullptr;
        // The plate is found by type: the first nine-part sprite among the row's children, and the
        // loop stops once it is found.
        for (unsigned int c = 0; c < row->getChildrenCount() && plate == nullptr; ++c) {
            plate = dynamic_cast<engine::extension::CCScale9Sprite*>(row->getChildren()->objectAtIndex(c));
        }
        ASSERT_NE(plate, nullptr);
        // The casts bring the four nodes to one pointer type, which the braced list needs.
        for (engine::CCNode* node : {plate, static_cast<engine::CCNode*>(row->getIconButton()),
                                     static_cast<engine::CCNode*>(row->getNameLabel()),
                                     static_cast<engine::CCNode*>(row->getValueLabel())}) {
            const auto [from, to] = span(node);
            EXPECT_GE(from, left);
            EXPECT_LE(to, right);
        }
    }
}

TEST_F(AwardPopups, ListIconFallbacksDifferFromTheDetails) {
    AwardData* npc = award(2, "0", "1", "npc77777");
    AwardData* thing = award(7, "1", "1", "item77777");
    remind(awards({npc, thing}));
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    auto* companion = screenstest::cellAt<AwardCell>(popup->getTable(), 0);
    auto* item = screenstest::cellAt<AwardCell>(popup->getTable(), 1);
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(item, nullptr);
    // The frames are taken away after the list is open, and the rows are then filled again by
    // hand, so that the fallback is chosen while they are missing.
    screenstest::ScopedFrames frames({}, {"friend001_b.png", "npc77777_b.png", "item77777_b.png"});
    companion->updateCell(npc);
    item->updateCell(thing);
    // The list falls back to friend010_b where the detail shows friend010_d; for items both use
    // item025_b.
    EXPECT_TRUE(shows(companion->getIcon(), "friend010_b.png"));
    EXPECT_TRUE(shows(item->getIcon(), "item025_b.png"));
}

TEST_F(AwardPopups, PrioritiesReachTheTableAndItsRows) {
    remind(awards({award(7, "1", "3", "item40001"), award(7, "1", "2", "item40002")}));
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    // One number given to the pop-up is spread as offsets: from -3000 the pop-up takes -3002, the
    // table -3010, a row -3007 and its menu -3006. Lower goes first, so the table sees a touch
    // before its rows, and the pop-up behind them comes last.
    popup->setLayerPriority(-3000);
    step();
    EXPECT_EQ(popup->getTouchPriority(), -3002);
    EXPECT_EQ(popup->getTable()->getHostTouchPriority(), -3010);
    auto* cell = screenstest::cellAt<AwardCell>(popup->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTouchPriority(), -3007);
    EXPECT_EQ(cell->getMenu()->getTouchPriority(), -3006);
}

TEST_F(AwardPopups, ReplacingTheListWhileShownLeavesEveryRowALiveRecord) {
    modeltest::NotificationRecorder posts({"UIShowTemplateEquipeInfo"});
    remind(awards(
        {award(5, "1", "3", "item40001"), award(5, "1", "2", "item40002"), award(5, "1", "2", "item40003")}));
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    // The old lists' records have no other owner: a row that kept a bare pointer would read a
    // freed record here (ASan).
    {
        AwardData* a = award(5, "1", "4", "item40004");
        a->id = "30099";
        // From three rows to one and then to two, with no frame between the replacements, so rows
        // made for an earlier list may still be about when the next one arrives.
        popup->setAwardList(awards({a}));
    }
    popup->setAwardList(awards({award(5, "1", "4", "item40005"), award(5, "1", "4", "item40013")}));
    // Empties the autorelease pool, so a record kept alive by the pool alone is freed before the
    // rows are read.
    topuptest::drainPool();
    auto* cell = screenstest::cellAt<AwardCell>(popup->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getAward(), nullptr);
    // Row 0 must show the newest list; item40004 would mean that it still held the record from the
    // list in between.
    EXPECT_EQ(cell->getAward()->code, "item40005");
    // The tap makes the row use its record, beyond merely holding the pointer.
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    ASSERT_EQ(posts.entries().size(), 1u);
    // Anything but a list changes nothing.
    popup->setAwardObject(engine::CCString::create("7:40001:1"));
    // Still the two records of the last list: the text was neither parsed nor allowed to empty it.
    EXPECT_EQ(popup->getAwardList()->count(), 2u);
}

TEST_F(AwardPopups, TheVipGiftListShowsItsNoticeStripAndTitle) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UIVIPAwardList", engine::CCString::create("7:40001:1|7:40002:2|7:40003:3"));
    step();
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    // The three entries parted by bars become three records, so this notification takes a text
    // where the award reminder takes an array.
    EXPECT_EQ(popup->getAwardList()->count(), 3u);
    EXPECT_TRUE(popup->getNoticeBar()->isVisible());
    EXPECT_TRUE(popup->getNoticeText()->isVisible());
    // The strip's wording is compared with language text 517, so it may be reworded without
    // breaking the case.
    EXPECT_EQ(labelText(popup->getNoticeText()), LangMgr::getInstance()->getText(517));
    popup->callBackBtn(nullptr);
    step();
    EXPECT_EQ(screenstest::topPopup<AwardInfoAll>(), nullptr);
}

// The preview of a list of awards ("UIShowPreViewVIPAward" with the awards themselves): the
// same list pop-up with its title and notice strip.
TEST_F(AwardPopups, TheAwardPreviewShowsTheListWithItsNoticeStrip) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UIShowPreViewVIPAward", awards({award(7, "1", "3", "item40001"), award(7, "1", "2", "item40002")}));
    step();
    auto* popup = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getAwardList()->count(), 2u);
    EXPECT_TRUE(popup->getNoticeBar()->isVisible());
    EXPECT_EQ(labelText(popup->getNoticeText()), LangMgr::getInstance()->getText(517));
    // The pop-up has to stand at the screen's centre, since its contents are laid out around its
    // origin.
    EXPECT_EQ(popup->getPosition().x, SmartRes::getInstance()->getCenter().x);
    EXPECT_EQ(popup->getPosition().y, SmartRes::getInstance()->getCenter().y);
    popup->callBackBtn(nullptr);
    step();
    // Anything but a list shows nothing.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UIShowPreViewVIPAward", engine::CCString::create("7:40001:1"));
    step();
    // The first list was closed before this post, so a list on top could come from the text alone.
    EXPECT_EQ(screenstest::topPopup<AwardInfoAll>(), nullptr);
}

TEST_F(AwardPopups, TheDimLayerSwitchOnlyTouchesAPopupThatHasOne) {
    remind(awards({award(7, "1", "3", "item40001"), award(7, "1", "2", "item40002")}));
    auto* list = screenstest::topPopup<AwardInfoAll>();
    ASSERT_NE(list, nullptr);
    // The switch below acts on this layer, so without it the visibility checks would have nothing
    // to read.
    ASSERT_NE(list->getDimLayer(), nullptr);
    // Hiding and showing are both tried, since a switch that ignored its argument would pass one
    // of them.
    setNodeChildVisible(list, false);
    EXPECT_FALSE(list->getDimLayer()->isVisible());
    setNodeChildVisible(list, true);
    EXPECT_TRUE(list->getDimLayer()->isVisible());
    list->callBackBtn(nullptr);
    step();
    AwardInfoOne* one = single(award(7, "1", "2", "item40001"));
    ASSERT_NE(one, nullptr);
    // The detail has no dim layer, which makes it the case where the switch must leave the pop-up
    // as it is.
    EXPECT_EQ(one->getDimLayer(), nullptr);
    setNodeChildVisible(one, false);  // nothing to switch
    // A null node must be accepted too; returning from the call without a crash is the whole
    // check.
    setNodeChildVisible(nullptr, false);
}

}  // namespace
