// Where the scene files place a mark over a picture, measured with the sizes the manifests give
// the pictures: a mark stays clear of the caption it sits beside and inside the frame it
// decorates, and an icon fits the opening of the frames it is shown in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>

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
    const std::string frameName = std::get<ccbi::StringPair>(findProp(*frame, "normalSpriteFrame")->value).second;
    const std::string markName = std::get<ccbi::StringPair>(findProp(*mark, "displayFrame")->value).second;
    const Box open = opening(*frame, frameName);
    const assetgen::Picture& m = picture(markName);
    const Box markBox = centredBox(*mark, static_cast<float>(m.width), static_cast<float>(m.height));
    EXPECT_TRUE(inside(markBox, open)) << "mark " << markBox << " opening " << open;
}

// The coin's and the gold's award icons fit the opening of every quality frame an award is
// shown in (the opening pop-up and the first top-up's awards lay them over "bg_020.png" …
// "bg_025.png").
TEST_F(SceneLayout, TheCoinAndGoldIconsFitTheQualityFramesOpening) {
    for (const char* icon : {"item026_b.png", "item002_b.png"}) {
        const assetgen::Picture& award = picture(icon);
        for (int n = 20; n <= 25; ++n) {
            const std::string name = "bg_0" + std::to_string(n) + ".png";
            SCOPED_TRACE(std::string(icon) + " in " + name);
            const assetgen::Picture& frame = picture(name);
            EXPECT_EQ(frame.role, assetgen::Role::Frame);
            const int ring = std::max(2, std::min(frame.width, frame.height) / 10);
            EXPECT_LE(award.width, frame.width - 2 * ring);
            EXPECT_LE(award.height, frame.height - 2 * ring);
        }
    }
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

}  // namespace scenelayout
