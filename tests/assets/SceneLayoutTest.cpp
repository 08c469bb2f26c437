// Where the scene files place a mark over a picture, measured with the sizes the manifests give
// the pictures: a mark stays clear of the caption it sits beside and inside the frame it
// decorates, and an icon fits the opening of the frames it is shown in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/assets/CompiledScenes.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/gen_game_assets/Manifest.h"

namespace scenelayout {

std::string sourcePath(const std::string& relative) { return std::string(GAME_RESOURCES_DIR) + "/" + relative; }


const ccbi::Property* findProp(const ccbi::Node& node, const std::string& name) {
    for (const ccbi::Property& p : node.props) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const ccbi::Node* memberNode(const ccbi::Node& node, const std::string& member) {
    if (node.memberKind != ccbi::kTargetNone && node.member == member) return &node;
    for (const ccbi::Node& child : node.children) {
        if (const ccbi::Node* found = memberNode(child, member)) return found;
    }
    return nullptr;
}

const ccbi::Node* childByTag(const ccbi::Node& node, int tag) {
    for (const ccbi::Node& child : node.children) {
        const ccbi::Property* p = findProp(child, "tag");
        if (p != nullptr && std::get<ccbi::IntValue>(p->value).v == tag) return &child;
    }
    return nullptr;
}

struct Box {
    float left, bottom, right, top;
};

bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// A node's position in its parent.
void positionOf(const ccbi::Node& node, float* x, float* y) {
    *x = *y = 0;
    if (const ccbi::Property* p = findProp(node, "position")) {
        const auto& v = std::get<ccbi::FloatPairUnit>(p->value);
        *x = v.x;
        *y = v.y;
    }
}

// Relative luminance of an sRGB colour (0 black to 1 white) and the contrast ratio of two.
double luminance(int r, int g, int b) {
    auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(const ccbi::Color3& ink, const assetgen::Rgba& fill) {
    const double a = luminance(ink.r, ink.g, ink.b), b = luminance(fill.r, fill.g, fill.b);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void labelsIn(const ccbi::Node& node, std::vector<const ccbi::Node*>* out) {
    if (node.cls == "CCLabelTTF") out->push_back(&node);
    for (const ccbi::Node& child : node.children) labelsIn(child, out);
}

// The box of a centred picture of w x h at the node's position.
Box centredBox(const ccbi::Node& node, float w, float h) {
    float x = 0, y = 0;
    positionOf(node, &x, &y);
    return Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The sizes of the pictures the manifests make, by frame or image name.
class SceneLayout : public ::testing::Test {
protected:
    void SetUp() override {
        assetgen::Error error;
        ASSERT_TRUE(assetgen::readManifestFiles(assetgen::manifestFilesIn(sourcePath("assets")), data_, &manifest_,
                                                &error))
            << error.text();
        for (const assetgen::Sheet& sheet : manifest_.sheets) {
            for (const assetgen::Picture& frame : sheet.frames) pictures_[frame.name] = &frame;
        }
        for (const assetgen::Picture& image : manifest_.images) pictures_[image.name] = &image;
    }

    const assetgen::Picture& picture(const std::string& name) {
        const auto found = pictures_.find(name);
        EXPECT_NE(found, pictures_.end()) << name;
        static const assetgen::Picture none;
        return found == pictures_.end() ? none : *found->second;
    }

    // The transparent opening inside a quality frame's ring (role frame: a ring of
    // max(2, min(w, h) / 10) pixels along the edges).
    Box opening(const ccbi::Node& node, const std::string& frame) {
        const assetgen::Picture& p = picture(frame);
        EXPECT_EQ(p.role, assetgen::Role::Frame) << frame;
        const float ring = static_cast<float>(std::max(2, std::min(p.width, p.height) / 10));
        const Box outer = centredBox(node, static_cast<float>(p.width), static_cast<float>(p.height));
        return Box{outer.left + ring, outer.bottom + ring, outer.right - ring, outer.top - ring};
    }
    // The opening of a button-like frame node, whose picture is its normal sprite frame.
    Box opening(const ccbi::Node& node) {
        return opening(node, std::get<ccbi::StringPair>(findProp(node, "normalSpriteFrame")->value).second);
    }

    assetgen::DataSources data_{sourcePath("config")};
    assetgen::Manifest manifest_;
    std::map<std::string, const assetgen::Picture*> pictures_;
};

// A fate set's companion slot: the collected tick (tag 5) beside the "已收集" caption (tag 6) over
// the head, not on it.  The caption's box is its characters at the font size, centred.
TEST_F(SceneLayout, TheCollectedTickLeavesTheCollectedCaptionReadable) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/TianyuanInfo.ccbi");
    const assetgen::Picture& tick = picture("bg_chengjiu_001.png");
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE("node" + std::to_string(slot));
        const ccbi::Node* node = memberNode(file.root, "node" + std::to_string(slot));
        ASSERT_NE(node, nullptr);
        const ccbi::Node* mark = childByTag(*node, 5);
        const ccbi::Node* caption = childByTag(*node, 6);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(caption, nullptr);
        const std::string text = std::get<ccbi::StringValue>(findProp(*caption, "string")->value).v;
        EXPECT_EQ(text, "已收集");
        const float size = std::get<ccbi::FloatUnit>(findProp(*caption, "fontSize")->value).v;
        const Box captionBox = centredBox(*caption, 3 * size, size);
        const Box tickBox = centredBox(*mark, static_cast<float>(tick.width), static_cast<float>(tick.height));
        EXPECT_FALSE(overlaps(tickBox, captionBox)) << "tick " << tickBox << " caption " << captionBox;
    }
}

// The arena award row's fragment mark sits inside the opening of the picture's quality frame,
// so it neither crosses the frame's ring nor reaches the name beside the picture.
TEST_F(SceneLayout, TheFragmentMarkSitsInsideThePicturesFrame) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/LingJiangLayer.ccbi");
    const ccbi::Node* frame = memberNode(file.root, "m_sIconBG");
    const ccbi::Node* mark = memberNode(file.root, "fragmentSprite");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(mark, nullptr);
    const std::string markName = std::get<ccbi::StringPair>(findProp(*mark, "displayFrame")->value).second;
    const Box open = opening(*frame);
    const assetgen::Picture& m = picture(markName);
    const Box markBox = centredBox(*mark, static_cast<float>(m.width), static_cast<float>(m.height));
    EXPECT_TRUE(inside(markBox, open)) << "mark " << markBox << " opening " << open;
}

// The coin's and the gold's award icons fit the opening of every quality frame an award is
// shown in (the opening pop-up and the first top-up's awards lay them over "bg_020.png" …
// "bg_025.png").  The coin is round, so it may fill the opening; the gold ingot is as wide as
// its picture and keeps a clear gap from the ring.
TEST_F(SceneLayout, TheCoinAndGoldIconsFitTheQualityFramesOpening) {
    const struct {
        const char* icon;
        int gap;
    } rows[] = {{"item026_b.png", 0}, {"item002_b.png", 4}};
    for (const auto& row : rows) {
        const assetgen::Picture& award = picture(row.icon);
        for (int n = 20; n <= 25; ++n) {
            const std::string name = "bg_0" + std::to_string(n) + ".png";
            SCOPED_TRACE(std::string(row.icon) + " in " + name);
            const assetgen::Picture& frame = picture(name);
            EXPECT_EQ(frame.role, assetgen::Role::Frame);
            const int ring = std::max(2, std::min(frame.width, frame.height) / 10);
            EXPECT_LE(award.width, frame.width - 2 * ring - 2 * row.gap);
            EXPECT_LE(award.height, frame.height - 2 * ring - 2 * row.gap);
        }
    }
}

// A top-up goods row's picture (whichever of the eight the goods' place picks) sits inside the
// opening of the quality frame it is centred on, a clear gap from the frame's ring on every side.
TEST_F(SceneLayout, TheGoodsPictureLeavesAGapInsideItsFramesOpening) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/RechargeCell.ccbi");
    const ccbi::Node* frame = memberNode(file.root, "m_pIconBtn");
    const ccbi::Node* icon = memberNode(file.root, "m_sIcon");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(icon, nullptr);
    const Box open = opening(*frame);
    const float gap = 4;
    const Box clear{open.left + gap, open.bottom + gap, open.right - gap, open.top - gap};
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "ic_chongzhi_00" + std::to_string(n) + ".png";
        const assetgen::Picture& goods = picture(name);
        const Box box = centredBox(*icon, static_cast<float>(goods.width), static_cast<float>(goods.height));
        EXPECT_TRUE(inside(box, clear)) << name << " " << box << " in the opening " << open;
    }
}

// A collection row's owned count and its badge sit on the award's icon, clear of the caption along
// the icon's foot (an icon's caption takes the rows below 0.62 of its height): the gold, the
// award most rows give, must still read "元宝" with the count beside it.
TEST_F(SceneLayout, TheCollectionRowsOwnedCountLeavesTheIconsCaptionReadable) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/CollectHeroAwardCell.ccbi");
    const ccbi::Node* icon = memberNode(file.root, "item");
    const ccbi::Node* badge = memberNode(file.root, "m_NumLableBack");
    const ccbi::Node* count = memberNode(file.root, "numLabel");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(count, nullptr);
    const assetgen::Picture& gold = picture("item40002_b.png");
    EXPECT_EQ(gold.caption, "元宝");
    const Box iconBox = centredBox(*icon, static_cast<float>(gold.width), static_cast<float>(gold.height));
    const Box captionBand{iconBox.left, iconBox.bottom, iconBox.right, iconBox.bottom + 0.38f * gold.height};
    // Both are anchored at their right edge, half their height: the badge at its preferred size,
    // the count a three-digit number at its font size.
    float x = 0, y = 0;
    positionOf(*badge, &x, &y);
    const auto size = std::get<ccbi::FloatPairUnit>(findProp(*badge, "preferedSize")->value);
    const Box badgeBox{x - size.x, y - size.y / 2, x, y + size.y / 2};
    positionOf(*count, &x, &y);
    const float font = std::get<ccbi::FloatUnit>(findProp(*count, "fontSize")->value).v;
    const Box countBox{x - 3 * 0.6f * font, y - font / 2, x, y + font / 2};
    EXPECT_FALSE(overlaps(badgeBox, captionBand)) << "badge " << badgeBox << " caption " << captionBand;
    EXPECT_FALSE(overlaps(countBox, captionBand)) << "count " << countBox << " caption " << captionBand;
    EXPECT_TRUE(overlaps(badgeBox, iconBox)) << "badge " << badgeBox << " icon " << iconBox;
}

// The fate list's row frames are stretched from a 16-point border of their picture (a wide row's
// and a narrow row's): a ring wider than that border would be stretched with the row.
TEST_F(SceneLayout, TheFateRowFramesKeepTheirRingWithinTheBorderTheyStretchFrom) {
    for (const char* name : {"image/ui/common/disable/bg_001.png", "image/ui/common/disable/bg_011.png"}) {
        const assetgen::Picture& frame = picture(name);
        EXPECT_EQ(frame.style, assetgen::Style::Nine) << name;
        EXPECT_LE(assetgen::nineRingWidth(frame.ring, frame.width, frame.height), 16) << name;
    }
}

// The horse capture offer: the common frame lays its title plate (68 points high) 74 points
// below the top of the 552-point pop-up the offer asks for, and the frame stands 15 points above
// the file's origin.  The horse's plate (scaled as the file scales it), its quality frame and its
// name stay under that plate, so the title reads; the horse's frame stays on its plate.
TEST_F(SceneLayout, TheCaptureOffersHorseStaysUnderTheFramesTitle) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/TempleCatchHorse.ccbi");
    const ccbi::Node* info = memberNode(file.root, "m_pInfo");
    ASSERT_NE(info, nullptr);
    float infoX = 0, infoY = 0;
    positionOf(*info, &infoX, &infoY);
    const float titleBottom = infoY + 552.0f / 2 - 74 - 68.0f / 2;

    const ccbi::Node* plate = nullptr;
    for (const ccbi::Node& child : file.root.children) {
        const ccbi::Property* p = findProp(child, "displayFrame");
        // The picture's own sprite also starts on that image: the plate is the unbound one.
        if (child.cls == "CCSprite" && child.memberKind == ccbi::kTargetNone && p != nullptr &&
            std::get<ccbi::StringPair>(p->value).second == "image/ui/common/disable/bg_007.png") {
            plate = &child;
        }
    }
    ASSERT_NE(plate, nullptr);
    const assetgen::Picture& plateArt = picture("image/ui/common/disable/bg_007.png");
    float scaleX = 1, scaleY = 1;
    if (const ccbi::Property* p = findProp(*plate, "scale")) {
        scaleX = std::get<ccbi::FloatPairUnit>(p->value).x;
        scaleY = std::get<ccbi::FloatPairUnit>(p->value).y;
    }
    const Box plateBox = centredBox(*plate, plateArt.width * scaleX, plateArt.height * scaleY);
    EXPECT_LE(plateBox.top, titleBottom) << "plate " << plateBox;

    const ccbi::Node* quality = memberNode(file.root, "m_sQuality");
    ASSERT_NE(quality, nullptr);
    const std::string qualityName = std::get<ccbi::StringPair>(findProp(*quality, "displayFrame")->value).second;
    const assetgen::Picture& qualityArt = picture(qualityName);
    const Box qualityBox = centredBox(*quality, static_cast<float>(qualityArt.width),
                                      static_cast<float>(qualityArt.height));
    EXPECT_TRUE(inside(qualityBox, plateBox)) << "quality frame " << qualityBox << " plate " << plateBox;

    const ccbi::Node* name = memberNode(file.root, "m_lName");
    ASSERT_NE(name, nullptr);
    const float size = std::get<ccbi::FloatUnit>(findProp(*name, "fontSize")->value).v;
    float x = 0, y = 0;
    positionOf(*name, &x, &y);
    EXPECT_LE(y + size / 2, titleBottom) << "name at " << y;
}

// The believer ranking's award: its count ("数量：N", four characters at the font size, centred)
// stands between the award's frame and the take button, on neither.
TEST_F(SceneLayout, TheRankingAwardsCountStandsClearOfItsFrameAndButton) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/TempleRun_rank.ccbi");
    const ccbi::Node* count = memberNode(file.root, "countLabel");
    ASSERT_NE(count, nullptr);
    const float size = std::get<ccbi::FloatUnit>(findProp(*count, "fontSize")->value).v;
    const Box countBox = centredBox(*count, 4 * size, size);
    for (const char* member : {"m_pIconBg", "m_pBtn"}) {
        SCOPED_TRACE(member);
        const ccbi::Node* node = memberNode(file.root, member);
        ASSERT_NE(node, nullptr);
        const std::string art = std::get<ccbi::StringPair>(findProp(*node, "normalSpriteFrame")->value).second;
        const assetgen::Picture& p = picture(art);
        const Box box = centredBox(*node, static_cast<float>(p.width), static_cast<float>(p.height));
        EXPECT_FALSE(overlaps(countBox, box)) << "count " << countBox << " " << member << " " << box;
    }
}

// The arena rows' texts (name, level caption, battle power, award caption and figure) lie on
// the row plate, the player's own row on its own plate.  Every ink stands off both plates'
// fill by itself, the dark rim doing the rest: the green battle power on a green own row did
// not.  The action button's caption lies on the button, not the plate.
TEST_F(SceneLayout, TheArenaRowInksStandOffBothRowPlates) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/PKMeCell.ccbi");
    std::vector<const ccbi::Node*> labels;
    labelsIn(file.root, &labels);
    ASSERT_GE(labels.size(), 7u);
    for (const char* plate : {"image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_071.png"}) {
        const assetgen::Picture& p = picture(plate);
        const assetgen::Rgba fill = assetgen::assetColor(p.colour.empty() ? p.name : p.colour);
        for (const ccbi::Node* label : labels) {
            if (label->member == "l2") continue;
            const ccbi::Property* ink = findProp(*label, "color");
            const ccbi::Color3 colour = ink != nullptr ? std::get<ccbi::Color3>(ink->value) : ccbi::Color3{255, 255, 255};
            const ccbi::Property* text = findProp(*label, "string");
            SCOPED_TRACE(std::string(plate) + " " + label->member + " " +
                         (text != nullptr ? std::get<ccbi::StringValue>(text->value).v : std::string()));
            EXPECT_GE(contrast(colour, fill), 2.0);
        }
    }
}

// The worship page's title (node 996, which the page keeps 570 points above the shrine, node
// 995) sits on the shrine's plate above the god's figure, not over its head.  The title's box
// is its characters at the font size, a line 1.2 sizes high, centred.
TEST_F(SceneLayout, TheWorshipTitleSitsOnThePlateClearOfTheFigure) {
    const ccbi::File file = assetstest::decodeCompiledScene("ccb/BaiShenLayer.ccbi");
    const ccbi::Node* shrine = childByTag(file.root, 995);
    const ccbi::Node* sign = childByTag(file.root, 996);
    ASSERT_NE(shrine, nullptr);
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(shrine->children.size(), 2u);
    ASSERT_EQ(sign->children.size(), 1u);
    float shrineX = 0, shrineY = 0, signX = 0, signY = 0;
    positionOf(*shrine, &shrineX, &shrineY);
    positionOf(*sign, &signX, &signY);
    EXPECT_EQ(signY - shrineY, 570);
    const ccbi::Node& plate = shrine->children[0];
    const ccbi::Node& figure = shrine->children[1];
    const ccbi::Node& title = sign->children[0];
    ASSERT_EQ(plate.cls, "CCScale9Sprite");
    ASSERT_EQ(figure.cls, "CCSprite");
    ASSERT_EQ(title.cls, "CCLabelTTF");
    const auto& plateSize = std::get<ccbi::FloatPairUnit>(findProp(plate, "preferedSize")->value);
    Box plateBox = centredBox(plate, plateSize.x, plateSize.y);
    const std::string figureName = std::get<ccbi::StringPair>(findProp(figure, "displayFrame")->value).second;
    const assetgen::Picture& f = picture(figureName);
    EXPECT_EQ(f.role, assetgen::Role::Figure);
    Box figureBox = centredBox(figure, static_cast<float>(f.width), static_cast<float>(f.height));
    const std::string text = std::get<ccbi::StringValue>(findProp(title, "string")->value).v;
    EXPECT_EQ(text, "拜神祈福");
    const float size = std::get<ccbi::FloatUnit>(findProp(title, "fontSize")->value).v;
    Box titleBox = centredBox(title, 4 * size, 1.2f * size);
    for (Box* b : {&plateBox, &figureBox}) {
        b->left += shrineX, b->right += shrineX, b->bottom += shrineY, b->top += shrineY;
    }
    titleBox.left += signX, titleBox.right += signX, titleBox.bottom += signY, titleBox.top += signY;
    EXPECT_FALSE(overlaps(titleBox, figureBox)) << "title " << titleBox << " figure " << figureBox;
    EXPECT_TRUE(inside(titleBox, plateBox)) << "title " << titleBox << " plate " << plateBox;
    EXPECT_TRUE(inside(figureBox, plateBox)) << "figure " << figureBox << " plate " << plateBox;
}

// The talent plate of the equipment rows and panels is stretched to one 38-point line around
// the talent's text: a nine-style ring would cross the text as a bar of another colour.
TEST_F(SceneLayout, TheTalentPlateIsOneGroundUnderItsText) {
    const assetgen::Picture& plate = picture("bg_tianfu_002.png");
    EXPECT_EQ(plate.role, assetgen::Role::Plate);
    EXPECT_NE(plate.style, assetgen::Style::Nine);
}

}  // namespace scenelayout
