// What the project's manifests (resources/assets/*.txt) ship for the start-up, the login
// screens, the hub and the game helpers: the exact names the game asks for, in the sheet that
// is loaded when the name is needed.  Names that code composes are taken from the helpers
// themselves, so a helper and the manifests cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameCfg.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

// The first screens' part of the common sheet, and the rest that the game's entry reads.
const char kCommonSheet[] = "image/ui/common/commonUI.plist";
const char kLaterCommonSheet[] = "image/ui/common/commonUI2.plist";
const char kHeadSheet[] = "image/element/character/renwuHead.plist";
const char kHeadSheet1[] = "image/element/character/renwuHead1.plist";

std::string sourcePath(const std::string& relative) { return std::string(GAME_SOURCE_DIR) + "/" + relative; }

std::vector<std::string> shippedManifestFiles() { return assetgen::manifestFilesIn(sourcePath("resources/assets")); }

// The manifests as the build reads them, with the frame -> sheet and path -> entry indexes the
// tests look names up in.
class Shipped : public ::testing::Test {
protected:
    void SetUp() override {
        assetgen::Error error;
        ASSERT_TRUE(assetgen::readManifestFiles(shippedManifestFiles(), data_, &manifest_, &error)) << error.text();
        for (const assetgen::Sheet& sheet : manifest_.sheets) {
            for (const assetgen::Picture& frame : sheet.frames) sheetOf_[frame.name] = sheet.path;
        }
        for (const assetgen::Picture& image : manifest_.images) images_[image.name] = &image;
        for (const assetgen::Sound& sound : manifest_.sounds) sounds_[sound.path] = &sound;
    }

    // The sheet holding `frame`, or "" when no sheet has it.
    std::string sheetOf(const std::string& frame) const {
        const auto found = sheetOf_.find(frame);
        return found == sheetOf_.end() ? std::string() : found->second;
    }

    // Every value of a source, e.g. (Table, "XNpc.csv:code").
    std::vector<std::string> values(assetgen::SourceKind kind, const std::string& argument) {
        assetgen::Variable variable;
        variable.name = "v";
        variable.kind = kind;
        variable.argument = argument;
        std::vector<assetgen::Value> found;
        std::string error;
        EXPECT_TRUE(data_.values(variable, &found, &error)) << argument << ": " << error;
        std::vector<std::string> out;
        for (const assetgen::Value& value : found) out.push_back(value.text);
        return out;
    }

    assetgen::DataSources data_{sourcePath("resources/config")};
    assetgen::Manifest manifest_;
    std::map<std::string, std::string> sheetOf_;
    std::map<std::string, const assetgen::Picture*> images_;
    std::map<std::string, const assetgen::Sound*> sounds_;
};

TEST_F(Shipped, EveryFileOfTheSoundTablesWithItsLength) {
    const std::string folder = "music/music_temporary/";
    struct Row {
        const char* name;
        int ms;
    };
    const Row rows[] = {
        // music: entry 0, and entries 1 to 3 sharing one file
        {"bg/default.mp3", 4000},
        {"bg/pvee.mp3", 4000},
        // effects 0 to 21
        {"ui/gacha_turn.mp3", 250},
        {"fight/fight_win.mp3", 250},
        {"fight/fight_fail.mp3", 250},
        {"fight/fight_begin.mp3", 250},
        {"fight/fight_end_win.mp3", 250},
        {"fight/fight_end_fail.mp3", 250},
        {"ui/evolution.mp3", 250},
        {"ui/se_scoutrush_lose.mp3", 250},
        {"ui/get_result_r.mp3", 250},
        {"ui/get_result_ssr.mp3", 250},
        {"ui/upgrade_greatsuccess.mp3", 250},
        {"ui/get_result_sr.mp3", 250},
        {"templeRun/se_fevnir_env.mp3", 250},
        {"templeRun/guard_ef.mp3", 250},
        {"templeRun/se_fevnir_dragonhit.mp3", 250},
        {"templeRun/temple_pingan.mp3", 250},
        {"templeRun/resurrection.mp3", 250},
        {"templeRun/regen.mp3", 250},
        {"templeRun/revival.mp3", 250},
        {"templeRun/chain_plus.mp3", 250},
        {"templeRun/se_loginbonus.mp3", 250},
        {"templeRun/devote_shield.mp3", 250},
        // hit sounds: three magic rows of four, and the physical hit
        {"fight/single/huo_0.mp3", 150},
        {"fight/single/huo_1.mp3", 150},
        {"fight/single/huo_2.mp3", 150},
        {"fight/single/huo_3.mp3", 150},
        {"fight/single/du_0.mp3", 150},
        {"fight/single/du_1.mp3", 150},
        {"fight/single/du_2.mp3", 150},
        {"fight/single/du_3.mp3", 150},
        {"fight/single/lei_0.mp3", 150},
        {"fight/single/lei_1.mp3", 150},
        {"fight/single/lei_2.mp3", 150},
        {"fight/single/lei_3.mp3", 150},
        {"fight/single/normal_beat.mp3", 150},
    };
    for (const Row& row : rows) {
        const auto found = sounds_.find(folder + row.name);
        if (found == sounds_.end()) {
            ADD_FAILURE() << "no sound " << folder << row.name;
            continue;
        }
        EXPECT_EQ(found->second->ms, row.ms) << row.name;
    }
}

TEST_F(Shipped, LabelsAndTitlesThatCodeSetsAreCommonFrames) {
    // What the login screen, its layers and the character creation show is read at start-up;
    // the rest only once the game is entered.
    std::vector<std::pair<std::string, const char*>> rows = {
        // button labels of the common frame and the message box
        {"ft_normal_002.png", kCommonSheet}, {"ft_normal_003.png", kCommonSheet}, {"ft_normal_029.png", kCommonSheet},
        {"ft_normal_030.png", kCommonSheet}, {"ft_normal_078.png", kCommonSheet}, {"ft_normal_128.png", kCommonSheet},
        // the frames the common pop-up frame and the message box choose in their scene files
        {"bg_tankuang_01.png", kCommonSheet}, {"bg_tankuang_02.png", kCommonSheet},
        {"ft_tankuang_01.png", kCommonSheet}, {"ft_xiaoxi_01.png", kCommonSheet},
        {"bt_normal_guanbi.png", kCommonSheet}, {"bt_down_guanbi.png", kCommonSheet},
        {"bt_normal_anniu.png", kCommonSheet}, {"bt_down_anniu.png", kCommonSheet},
        {"ft_anniu_queding.png", kCommonSheet}, {"ft_anniu_quxiao.png", kCommonSheet},
        // titles: character-creation question, award list, pack preview
        {"ft_xitong_205.png", kCommonSheet}, {"ft_055.png", kLaterCommonSheet}, {"ft_beibao_012.png", kLaterCommonSheet},
        // the helpers' shared shadow and selection mark, and the fixed award pictures
        {"bg_086.png", kLaterCommonSheet}, {"bg_0010.png", kLaterCommonSheet}, {"ic_004.png", kLaterCommonSheet},
        {"ic_013.png", kLaterCommonSheet}};
    // The returned-gifts title is whatever frame name language text 565 holds.
    for (const std::string& text : values(assetgen::SourceKind::Lang, "565")) rows.emplace_back(text, kLaterCommonSheet);
    for (const auto& [name, sheet] : rows) EXPECT_EQ(sheetOf(name), sheet) << name;
}

TEST_F(Shipped, QualityFramesOfEveryQualityAreCommonFrames) {
    // Qualities 0 to 5 (and 6 for the large frame); anything above uses the cap's frame.
    for (int quality = 0; quality <= 7; ++quality) {
        const std::string text = std::to_string(quality);
        EXPECT_EQ(sheetOf(GameHelper::getQualityBg20(text)), kLaterCommonSheet) << text;
        EXPECT_EQ(sheetOf(GameHelper::getQualityBg27(text)), kLaterCommonSheet) << text;
        EXPECT_EQ(sheetOf(GameHelper::getQualityBg47(text)), kLaterCommonSheet) << text;
    }
    // The strengthening background is not capped: every grade from 0 to 5 and every quality
    // the talent table holds.
    std::vector<std::string> grades = {"0", "1", "2", "3", "4", "5"};
    for (const std::string& quality : values(assetgen::SourceKind::Table, "XTalent.csv:quality")) grades.push_back(quality);
    for (const std::string& grade : grades) {
        EXPECT_EQ(sheetOf(GameHelper::getStrengthenBg(grade)), kLaterCommonSheet) << grade;
    }
}

TEST_F(Shipped, TypeLabelsOfEveryCodeAreCommonFrames) {
    std::set<std::string> labels;
    const auto add = [&labels](const char* name) {
        if (name != nullptr && *name != '\0') labels.insert(name);
    };
    for (int code = -1; code <= 8; ++code) {
        const std::string text = std::to_string(code);
        add(GameHelper::getEquipAttrImage(code));
        add(GameHelper::getEquipTypeImage(text));
        add(GameHelper::getMagicCategoryImage(text));
        add(GameHelper::getMagicScopeImage(text));
        if (code >= 1 && code <= 4) add(GameHelper::getMagicBufferCode(code));  // others log an error
    }
    ASSERT_FALSE(labels.empty());
    for (const std::string& label : labels) EXPECT_EQ(sheetOf(label), kLaterCommonSheet) << label;
}

TEST_F(Shipped, EveryDigitFamilyHasItsDigitsSignUnitAndSeparator) {
    // The families the screens draw numbers in.
    for (int family : {1, 2, 3, 4, 5, 7, 8, 9}) {
        const std::string suffix = "_" + std::to_string(family) + ".png";
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string name = std::string("ft_") + digit + suffix;
            EXPECT_EQ(sheetOf(name), kLaterCommonSheet) << name;
        }
        for (const char* companion : {"ft_10", "ft_12", "ft_14"}) {
            EXPECT_EQ(sheetOf(companion + suffix), kLaterCommonSheet) << companion << suffix;
        }
    }
}

TEST_F(Shipped, HeadIconsOfEveryTableCodeAndTheFallbacks) {
    struct Row {
        const char* source;  // table column, or "" for a fixed code
        const char* code;
        const char* sheet;
    };
    const Row rows[] = {
        {"XNpc.csv:code", "", kHeadSheet},
        {"XMonster.csv:code", "", kHeadSheet1},
        {"XItem.csv:code", "", kHeadSheet1},
        {"XEquip.csv:code", "", kHeadSheet1},
        {"XMagic.csv:code", "", kHeadSheet1},
        {"XHorse.csv:code", "", kHeadSheet1},
        {"", "friend001", kHeadSheet1},  // a code without an icon
        {"", "0", kHeadSheet1},          // the empty code, shown as friend160
        {"", "item026", kHeadSheet1},    // the coin award
    };
    for (const Row& row : rows) {
        std::vector<std::string> codes =
            *row.source ? values(assetgen::SourceKind::Table, row.source) : std::vector<std::string>{row.code};
        EXPECT_FALSE(codes.empty()) << row.source;
        for (const std::string& code : codes) {
            // The icon name as the figure helper composes it (kind 5 gives the base name the
            // icon kinds build on), without its frame-cache fallback.
            const std::string name = GameHelper::getCharacterImage(5, code, "") + "_b.png";
            EXPECT_EQ(sheetOf(name), row.sheet) << row.source << " " << code;
        }
    }
}

TEST_F(Shipped, StartUpAndHubImagesWithTheirSizeAndStyle) {
    struct Row {
        const char* path;
        int width;   // 0: any
        int height;  // 0: any
        assetgen::Style style;
    };
    const Row rows[] = {
        {"logo.png", 256, 256, assetgen::Style::Plain},
        {"edge.png", 64, 64, assetgen::Style::Edge},
        {"image/loading.png", 0, 0, assetgen::Style::Spinner},
        {"image/ui/common/disable/bg_023.png", 0, 0, assetgen::Style::Nine},
        {"image/ui/common/disable/bg_017.jpg", 640, 0, assetgen::Style::Plain},
        {"image/ui/common/disable/bg_052.jpg", 640, 0, assetgen::Style::Plain},
    };
    for (const Row& row : rows) {
        const auto found = images_.find(row.path);
        if (found == images_.end()) {
            ADD_FAILURE() << "no image " << row.path;
            continue;
        }
        const assetgen::Picture& image = *found->second;
        if (row.width) {
            EXPECT_EQ(image.width, row.width) << row.path;
        }
        if (row.height) {
            EXPECT_EQ(image.height, row.height) << row.path;
        }
        EXPECT_EQ(image.style, row.style) << row.path;
    }
    // The hub's backgrounds cover the tallest design area the screens lay out for.
    for (const char* background : {"image/ui/common/disable/bg_017.jpg", "image/ui/common/disable/bg_052.jpg"}) {
        ASSERT_TRUE(images_.count(background)) << background;
        EXPECT_GE(images_[background]->height, 960) << background;
    }
}

TEST_F(Shipped, DigitStripsHoldElevenEqualGlyphs) {
    for (const char* path : {"image/ui/fight/disable/ui_zhandou_shanghaishuzi01.png",
                             "image/ui/common/disable/ui_shuxin_shuzishangsheng.png",
                             "image/ui/common/disable/ui_shuxin_shuzixiajiang.png"}) {
        const auto found = images_.find(path);
        if (found == images_.end()) {
            ADD_FAILURE() << "no image " << path;
            continue;
        }
        EXPECT_EQ(found->second->width % 11, 0) << path << " is " << found->second->width << " wide";
        // Drawn as a strip, so a pixel of a shown number tells its glyph.
        EXPECT_EQ(found->second->style, assetgen::Style::Strip) << path;
    }
}

// Relative luminance of a colour (0 black to 1 white) and the contrast ratio of two.
double luminanceOf(assetgen::Rgba c) {
    auto linear = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastOf(assetgen::Rgba a, assetgen::Rgba b) {
    const double la = luminanceOf(a), lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pictures other things are drawn over, as the screens put them together: a number on its
// caption, a name on its tab, a title on its block, digits on their glow.
TEST_F(Shipped, PicturesLeaveRoomForWhatIsDrawnOverThem) {
    std::map<std::string, const assetgen::Picture*> pictures(images_.begin(), images_.end());
    for (const assetgen::Sheet& sheet : manifest_.sheets) {
        for (const assetgen::Picture& frame : sheet.frames) pictures[frame.name] = &frame;
    }
    auto picture = [&](const std::string& name) -> const assetgen::Picture* {
        const auto found = pictures.find(name);
        if (found == pictures.end()) ADD_FAILURE() << "no picture " << name;
        return found == pictures.end() ? nullptr : found->second;
    };
    auto fillOf = [](const assetgen::Picture& p) { return assetgen::assetColor(p.colour.empty() ? p.name : p.colour); };

    // The sweep caption: the stage details centre the count (digits of family 8, 20 wide, up to
    // two of them) on it, so its words stand left and right of a clear middle; in the cool-down
    // it moves 20 left and still lies on its button.
    if (const assetgen::Picture* sweep = picture("ft_normal_039.png")) {
        EXPECT_EQ(sweep->role, assetgen::Role::Label);
        if (const assetgen::Picture* button = picture("bt_normal_020.png")) EXPECT_LE(sweep->width, button->width - 2 * 20);
        assetgen::Canvas canvas(sweep->width, sweep->height);
        assetgen::drawPicture(canvas, 0, 0, *sweep);
        const assetgen::Rgba fill = fillOf(*sweep);
        const int gapLeft = sweep->width / 2 - 20, gapRight = sweep->width / 2 + 20;
        int left = 0, middle = 0, right = 0;
        for (int y = 2; y < sweep->height - 2; ++y) {
            for (int x = 2; x < sweep->width - 2; ++x) {
                if (canvas.at(x, y) == fill) continue;
                (x < gapLeft ? left : x < gapRight ? middle : right) += 1;
            }
        }
        EXPECT_GT(left, 20) << "words left of the count";
        EXPECT_EQ(middle, 0) << "the count's place is clear";
        EXPECT_GT(right, 20) << "words right of the count";
    }

    // The scene strip's buttons of open scenes carry the scene's name in gold (250, 226, 83).
    const assetgen::Rgba gold{250, 226, 83, 255};
    for (const char* tab : {"bt_fuben_normal001.png", "bt_fuben_normal002.png"}) {
        if (const assetgen::Picture* p = picture(tab)) EXPECT_GE(contrastOf(fillOf(*p), gold), 2.5) << tab;
    }

    // The story's upper speech box starts its lines (30 points, a 3-point rim) 30 points inside
    // the right edge of its speaker's portrait, from 45 points above to 45 below its middle.
    if (const assetgen::Picture* speaker = picture("rw_xingongneng_004.png")) {
        assetgen::Canvas canvas(speaker->width, speaker->height);
        assetgen::drawPicture(canvas, 0, 0, *speaker);
        int covered = 0;
        for (int y = speaker->height / 2 - 45; y < speaker->height / 2 + 45; ++y) {
            for (int x = speaker->width - 30 - 3; x < speaker->width; ++x) covered += canvas.at(x, y).a != 0 ? 1 : 0;
        }
        EXPECT_EQ(covered, 0) << "the speaker's lines stand clear of the portrait";
    }

    // The server blocks' titles sit 26 and 35 points below the top of the stretched block, in a
    // 24-point font: the block's ring ends above them.
    if (const assetgen::Picture* block = picture("bg_denglu_03.png")) {
        EXPECT_LE(assetgen::nineRingWidth(block->ring, block->width, block->height), 26 - 12);
    }

    // Damage numbers glow on the cell they hurt: no box hides the cell round the digits.
    for (const char* kind : {"huogong", "dugong", "leigong", "pugong"}) {
        const assetgen::Picture* glow = picture(std::string("image/battle/hurtBg/eft_zhandou_") + kind + ".png");
        if (glow == nullptr) continue;
        assetgen::Canvas canvas(glow->width, glow->height);
        assetgen::drawPicture(canvas, 0, 0, *glow);
        int opaque = 0;
        for (int y = 0; y < glow->height; ++y) {
            for (int x = 0; x < glow->width; ++x) opaque += canvas.at(x, y).a == 255 ? 1 : 0;
        }
        EXPECT_EQ(opaque, 0) << kind;
        EXPECT_EQ(canvas.at(glow->width / 2, glow->height / 2).a, 0) << kind << ": the digits' place is clear";
    }
}

// The pictures a player must read without words, and the captions of the destinations.
TEST_F(Shipped, CommonIconsAreGlyphsAndDestinationsCarryTheirNames) {
    std::map<std::string, const assetgen::Picture*> pictures;
    for (const assetgen::Sheet& sheet : manifest_.sheets) {
        for (const assetgen::Picture& frame : sheet.frames) pictures[frame.name] = &frame;
    }
    const struct {
        const char* frame;
        assetgen::Glyph glyph;
    } glyphs[] = {
        {"bg_076.png", assetgen::Glyph::Stamina},   {"bg_078.png", assetgen::Glyph::Qi},
        {"bg_089.png", assetgen::Glyph::Merit},     {"bg_079.png", assetgen::Glyph::Coin},
        {"bg_yuanbao_001.png", assetgen::Glyph::Ingot}, {"bg_016.png", assetgen::Glyph::Ingot},
        {"bg_017.png", assetgen::Glyph::Coin},      {"item026_b.png", assetgen::Glyph::Coin},
        {"ic_zhandou_003.png", assetgen::Glyph::Coin}, {"bg_081.png", assetgen::Glyph::Star},
        {"bg_082.png", assetgen::Glyph::StarOff},   {"bg_072.png", assetgen::Glyph::Dot},
        {"bg_hongdian_01.png", assetgen::Glyph::Dot}, {"item40012_b.png", assetgen::Glyph::Key},
        {"item40001_b.png", assetgen::Glyph::Coin}, {"item40002_b.png", assetgen::Glyph::Ingot},
        {"bg_0010.png", assetgen::Glyph::Check},    {"bg_056.png", assetgen::Glyph::Lock},
    };
    for (const auto& g : glyphs) {
        const auto found = pictures.find(g.frame);
        if (found == pictures.end()) {
            ADD_FAILURE() << "no frame " << g.frame;
            continue;
        }
        EXPECT_EQ(found->second->role, assetgen::Role::Icon) << g.frame;
        EXPECT_EQ(found->second->glyph, g.glyph) << g.frame;
    }
    const struct {
        const char* frame;
        const char* caption;
    } captions[] = {
        // The bottom menu, by the screen each button opens (the stages' is the common ic_004).
        {"ic_002.png", "主页"}, {"ic_003.png", "阵容"}, {"ic_004.png", "江湖"}, {"ic_005.png", "历练"},
        {"ic_006.png", "奇遇"}, {"ic_007.png", "竞技"}, {"ic_008.png", "商城"},
        // The home panel's twelve buttons, by their selectors.
        {"bt_normal_zhujiemian_01.png", "好友"}, {"bt_normal_zhujiemian_02.png", "活动"},
        {"bt_normal_zhujiemian_03.png", "邮件"}, {"bt_normal_zhujiemian_04.png", "聊天"},
        {"bt_normal_zhujiemian_05.png", "信息"}, {"bt_normal_zhujiemian_06.png", "神殿"},
        {"bt_normal_zhujiemian_07.png", "天缘"}, {"bt_normal_zhujiemian_08.png", "装备"},
        {"bt_normal_zhujiemian_09.png", "法宝"}, {"bt_normal_zhujiemian_10.png", "坐骑"},
        {"bt_normal_zhujiemian_11.png", "背包"}, {"bt_normal_zhujiemian_12.png", "伙伴"},
        // The purchase pop-up's steps, the fight's result.
        {"bt_shangcheng_jia1.png", "+1"}, {"bt_shangcheng_jia10.png", "+10"}, {"bt_shangcheng_jian1.png", "−1"},
        {"bt_shangcheng_jian10.png", "−10"}, {"ft_jiesuan_01.png", "胜利"}, {"ft_jiesuan_02.png", "失败"},
        {"bg_zhandou_025.png", "胜利"}, {"bg_zhandou_026.png", "失败"},
        // The badge on a companion award, no ingot: the top bar's dollar icon is a picture of its own.
        {"bg_080.png", "伙伴"},
    };
    for (const auto& c : captions) {
        const auto found = pictures.find(c.frame);
        if (found == pictures.end()) {
            ADD_FAILURE() << "no frame " << c.frame;
            continue;
        }
        EXPECT_EQ(found->second->caption, c.caption) << c.frame;
    }
    // Button looks whose caption the screen lays over them carry none of their own (the top
    // bar's portrait, so it does not repeat the home panel's 信息 button; a friend row's sub
    // button under the row's 更多).
    const struct {
        const char* name;
        assetgen::Role role;
    } uncaptioned[] = {{"bt_normal_touxiang.png", assetgen::Role::Figure},
                       {"bt_down_touxiang.png", assetgen::Role::Figure},
                       {"bt_normal_haoyou_01.png", assetgen::Role::Plate},
                       {"bt_down_haoyou_01.png", assetgen::Role::Plate}};
    for (const auto& u : uncaptioned) {
        ASSERT_TRUE(pictures.count(u.name)) << u.name;
        EXPECT_EQ(pictures[u.name]->role, u.role) << u.name;
        EXPECT_EQ(pictures[u.name]->caption, "") << u.name;
    }
    // Every digit of every family is its digit, without a box; quality frames are frames.
    for (int family : {1, 2, 3, 4, 5, 7, 8, 9}) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string name = std::string("ft_") + digit + "_" + std::to_string(family) + ".png";
            ASSERT_TRUE(pictures.count(name)) << name;
            EXPECT_EQ(pictures[name]->role, assetgen::Role::Digit) << name;
            EXPECT_EQ(pictures[name]->caption, std::string(1, digit)) << name;
        }
    }
    for (int quality = 0; quality <= 7; ++quality) {
        for (const std::string& name : {GameHelper::getQualityBg20(std::to_string(quality)),
                                        GameHelper::getQualityBg27(std::to_string(quality)),
                                        GameHelper::getQualityBg47(std::to_string(quality))}) {
            ASSERT_TRUE(pictures.count(name)) << name;
            EXPECT_EQ(pictures[name]->role, assetgen::Role::Frame) << name;
        }
    }
}

TEST(AppInfo, HoldsTheTwoKeysOfTheApplicationsInformation) {
    const std::string text = enginetest::readFile(sourcePath("resources/app-info.cfg"));
    ASSERT_FALSE(text.empty());
    const std::map<std::string, std::string> settings = GameCfg::parse(text);
    std::set<std::string> keys;
    for (const auto& entry : settings) {
        keys.insert(entry.first);
        EXPECT_FALSE(entry.second.empty()) << entry.first;
        EXPECT_EQ(entry.second.find('\r'), std::string::npos) << entry.first;
    }
    EXPECT_EQ(keys, (std::set<std::string>{"CFBundleName", "Apple id"}));
}

}  // namespace
