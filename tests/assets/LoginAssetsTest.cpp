// The login screens' pictures in the real manifests: the frames the code sets by name, and
// every frame and image the scene files choose, each in the sheet that names it; and every
// nine-slice frame large enough for the insets that the files and the code give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/framework/utils/GameSheets.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "tests/assets/CompiledScenes.h"
#include "tests/assets/SceneContracts.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

struct Manifests {
    assetgen::Manifest manifest;
    std::string error;
};

const Manifests& realManifests() {
    static const Manifests loaded = [] {
        Manifests m;
        const std::vector<std::string> paths = assetgen::manifestFilesIn(std::string(GAME_RESOURCES_DIR) + "/assets");
        assetgen::DataSources data(std::string(GAME_RESOURCES_DIR) + "/config");
        assetgen::Error error;
        if (!assetgen::readManifestFiles(paths, data, &m.manifest, &error)) m.error = error.text();
        return m;
    }();
    return loaded;
}

const assetgen::Picture* frameOnSheet(const std::string& sheet, const std::string& frame) {
    for (const assetgen::Sheet& s : realManifests().manifest.sheets) {
        if (s.path != sheet) continue;
        for (const assetgen::Picture& p : s.frames) {
            if (p.name == frame) return &p;
        }
    }
    return nullptr;
}

// A frame named on the common sheet may be on the later screens' sheets that continue it: the
// frame cache finds it by name once the game's entry has read them.
const assetgen::Picture* frameIn(const std::string& sheet, const std::string& frame) {
    if (const assetgen::Picture* found = frameOnSheet(sheet, frame)) return found;
    if (sheet != "image/ui/common/commonUI.plist") return nullptr;
    for (const GameSheet* later = gameSheetsBegin(); later != gameSheetsEnd(); ++later) {
        if (const assetgen::Picture* found = frameOnSheet(later->plist, frame)) return found;
    }
    return nullptr;
}

const assetgen::Picture* image(const std::string& path) {
    for (const assetgen::Picture& p : realManifests().manifest.images) {
        if (p.name == path) return &p;
    }
    return nullptr;
}

TEST(LoginAssets, ManifestsRead) { EXPECT_EQ(realManifests().error, ""); }

// Names the login screens' code sets or loads, with where they must be.
struct CodeName {
    const char* sheet;  // "" for a single image
    const char* name;
};
const CodeName kCodeNames[] = {
    {"image/ui/login/login.plist", "bg_denglu_04.png"},       // server status: recommended
    {"image/ui/login/login.plist", "bg_denglu_05.png"},       // server status: open
    {"image/ui/login/login.plist", "bg_denglu_06.png"},       // server status: maintenance, not open
    {"image/ui/login/login.plist", "ft_denglu_11.png"},       // announcement board title
    {"image/ui/login/login.plist", "ft_denglu_12.png"},       // registration title
    {"image/ui/login/login.plist", "ft_denglu_13.png"},       // account login title
    {"image/ui/login/heroCreate.plist", "bg_juese_05.png"},   // male hero
    {"image/ui/login/heroCreate.plist", "bg_juese_06.png"},   // female hero
    {"", "image/ui/common/disable/bg_026.png"},               // character creation background
};

TEST(LoginAssets, EveryNameTheCodeSetsIsInItsSheet) {
    for (const CodeName& c : kCodeNames) {
        if (*c.sheet == 0) {
            EXPECT_NE(image(c.name), nullptr) << c.name;
        } else {
            EXPECT_NE(frameIn(c.sheet, c.name), nullptr) << c.name << " in " << c.sheet;
        }
    }
}

template <class F>
void walkNodes(const ccbi::Node& node, F&& f) {
    f(node);
    for (const ccbi::Node& child : node.children) walkNodes(child, f);
}

float floatProp(const ccbi::Node& node, const char* name) {
    for (const ccbi::Property& p : node.props) {
        if (p.name == name) return std::get<ccbi::FloatValue>(p.value).v;
    }
    return 0;
}

TEST(LoginAssets, EveryPictureTheSceneFilesChooseIsGenerated) {
    for (const assetstest::SceneContract& row : assetstest::sceneContracts()) {
        walkNodes(assetstest::decodeCompiledScene(assetstest::scenePath(row)).root, [&](const ccbi::Node& n) {
            for (const ccbi::Property& p : n.props) {
                if (p.type != ccbi::kSpriteFrame) continue;
                const auto& v = std::get<ccbi::StringPair>(p.value);
                if (v.first.empty()) {
                    EXPECT_NE(image(v.second), nullptr) << row.file << ": image " << v.second;
                } else {
                    EXPECT_NE(frameIn(v.first, v.second), nullptr) << row.file << ": " << v.second << " in " << v.first;
                }
            }
        });
    }
}

// A nine-slice frame must be wider than its left and right insets together and higher than
// its top and bottom ones, or its centre piece vanishes.
void expectFits(const std::string& where, const assetgen::Picture* frame, float left, float top, float right,
                float bottom) {
    ASSERT_NE(frame, nullptr) << where;
    EXPECT_LT(left + right, static_cast<float>(frame->width)) << where << " " << frame->name;
    EXPECT_LT(top + bottom, static_cast<float>(frame->height)) << where << " " << frame->name;
}

TEST(LoginAssets, NineSliceFramesHoldTheirInsets) {
    for (const assetstest::SceneContract& row : assetstest::sceneContracts()) {
        walkNodes(assetstest::decodeCompiledScene(assetstest::scenePath(row)).root, [&](const ccbi::Node& n) {
            if (n.cls != "CCScale9Sprite") return;
            for (const ccbi::Property& p : n.props) {
                if (p.name != "spriteFrame") continue;
                const auto& v = std::get<ccbi::StringPair>(p.value);
                // A sheet's frame, or a single image when the sheet is empty.
                const assetgen::Picture* picture = v.first.empty() ? image(v.second) : frameIn(v.first, v.second);
                expectFits(row.file + " " + n.member, picture, floatProp(n, "insetLeft"),
                           floatProp(n, "insetTop"), floatProp(n, "insetRight"), floatProp(n, "insetBottom"));
            }
        });
    }
    // The pop-up frame's title base: the code gives it insets 60, 60, 15, 15 with every title.
    int bases = 0;
    walkNodes(assetstest::decodeCompiledScene("ccb/CommonInfo.ccbi").root, [&](const ccbi::Node& n) {
        if (n.member != "m_Basemap") return;
        ++bases;
        for (const ccbi::Property& p : n.props) {
            if (p.name != "spriteFrame") continue;
            const auto& v = std::get<ccbi::StringPair>(p.value);
            expectFits("m_Basemap as the code sets it", frameIn(v.first, v.second), 60, 15, 60, 15);
        }
    });
    EXPECT_EQ(bases, 1);
}

}  // namespace
