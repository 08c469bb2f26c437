#pragma once
// Finding a generated picture on screen when its quarter point does not show its colour: the
// glyph icons (coins, ingots, stars, ...), the digits and the quality frames draw shapes, not
// boxes (tools/gen_game_assets/Art.h).  Header-only.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include <map>

#include "tests/support/GLPixels.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace artprobe {

// The shipped manifests' picture `name` (a frame, an armature's frame or a single image), or
// null.  The manifests are read once, from the source tree beside the tests' data.
inline const assetgen::Picture* shippedPicture(const std::string& name) {
    static const std::map<std::string, assetgen::Picture> pictures = [] {
        std::map<std::string, assetgen::Picture> out;
        const std::string resources = std::string(ENGINE_TEST_DATA_DIR) + "/../../resources";
        assetgen::DataSources data(resources + "/config");
        assetgen::Manifest manifest;
        assetgen::Error error;
        if (assetgen::readManifestFiles(assetgen::manifestFilesIn(resources + "/assets"), data, &manifest, &error)) {
            for (const assetgen::Sheet& sheet : manifest.sheets) {
                for (const assetgen::Picture& frame : sheet.frames) out.emplace(frame.name, frame);
            }
            for (const assetgen::Picture& image : manifest.images) out.emplace(image.name, image);
            for (const assetgen::Armature& armature : manifest.armatures) out.emplace(armature.frame.name, armature.frame);
        }
        return out;
    }();
    const auto found = pictures.find(name);
    return found == pictures.end() ? nullptr : &found->second;
}

// Whether the quarter point of the picture shows its colour (grounds, figures, buttons, plates
// and tiles); else it is a shape (a glyph, a digit, a frame's ring, an effect's ring, a cut-out
// figure's silhouette).
inline bool showsColourAtQuarterPoint(const assetgen::Picture& picture) {
    if (picture.style == assetgen::Style::Cutout) return false;
    switch (picture.role) {
    case assetgen::Role::Frame:
    case assetgen::Role::Effect:
    case assetgen::Role::Digit:
        return false;
    case assetgen::Role::Icon:
        return picture.glyph == assetgen::Glyph::None;
    default:
        return true;
    }
}

// The colour a shape picture is sure to show somewhere: a glyph's, a digit's ink, a ring's.
inline assetgen::Rgba shapeColour(const assetgen::Picture& picture) {
    if (picture.glyph != assetgen::Glyph::None) return assetgen::glyphColor(picture.glyph);
    return assetgen::assetColor(assetgen::colourNameOf(picture));
}

// Whether a pixel of the box [x0, x1) × [y0, y1) of `image` (rows from the top) lies within
// `tolerance` of `colour` in every channel.
inline bool anyNear(const enginetest::Image& image, int x0, int y0, int x1, int y1, assetgen::Rgba colour,
                    int tolerance) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const enginetest::Rgba p = image.at(x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

// The same about the design point (x, y) (y upwards, as the scene places nodes): the square of
// `radius` points around it.
inline bool anyNearDesign(const enginetest::Image& image, int x, int y, int radius, assetgen::Rgba colour,
                          int tolerance) {
    const int row = image.height - 1 - y;
    return anyNear(image, x - radius, row - radius, x + radius + 1, row + radius + 1, colour, tolerance);
}

// The same over the design box from (x0, y0) to (x1, y1) (y upwards; corners in any order),
// as a node's world box gives it.
inline bool anyNearDesignBox(const enginetest::Image& image, float x0, float y0, float x1, float y1,
                             assetgen::Rgba colour, int tolerance) {
    const int left = static_cast<int>(std::min(x0, x1)), right = static_cast<int>(std::max(x0, x1)) + 1;
    const int top = image.height - 1 - static_cast<int>(std::max(y0, y1));
    const int bottom = image.height - static_cast<int>(std::min(y0, y1));
    return anyNear(image, left, top, right, bottom, colour, tolerance);
}

// The ink of digit family `family`: its frames "ft_<digit>_<family>.png" share the colours of
// "digits<family>".
inline assetgen::Rgba digitInk(int family) {
    return assetgen::assetColor("digits" + std::to_string(family));
}

// The ink of glyph k of a digit strip (sign, 1 to 9, 0).
inline assetgen::Rgba stripInk(const std::string& strip, int k) {
    return assetgen::assetColor(strip + "#" + std::to_string(k));
}

// For a shape picture (a glyph, a digit, a frame's or an effect's ring) shown by `node`: expects
// its colour somewhere in the node's box (its content size taken to world points) and answers
// true.  Answers false, checking nothing, for a picture that shows its colour at its quarter
// point, which the caller checks there.
template <class Node>
bool expectShapeIn(const enginetest::Image& image, Node* node, const std::string& name, int tolerance = 12) {
    const assetgen::Picture* picture = shippedPicture(name);
    if (picture == nullptr || showsColourAtQuarterPoint(*picture)) return false;
    const auto size = node->getContentSize();
    using Point = std::decay_t<decltype(node->getPosition())>;
    const auto low = node->convertToWorldSpace(Point(0, 0));
    const auto high = node->convertToWorldSpace(Point(size.width, size.height));
    EXPECT_TRUE(anyNearDesignBox(image, low.x, low.y, high.x, high.y, shapeColour(*picture), tolerance)) << name;
    return true;
}

}  // namespace artprobe
