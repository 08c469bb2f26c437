// The game's scene files against what their classes bind: one table row per file.
// Each compiled file is decoded and compared with its row (members with their targets and
// classes, selectors, tags, tagged child structure, direct children, sub-files, sheets and
// starting texts), then read through the engine's reader without GL, every game class on the
// recording loader, once without an owner (as at start-up) and once with one (as after a
// return to the login screen): both reads must bind everything to the file's own root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/assets/CompiledScenes.h"
#include "tests/assets/SceneContracts.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"

namespace {

using assetstest::SceneContract;


std::string compiledPath(const std::string& relative) { return std::string(SCENE_BUNDLE_DIR) + "/" + relative; }

const ccbi::Property* findProp(const ccbi::Node& node, const std::string& name) {
    for (const ccbi::Property& p : node.props) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

template <class F>
void walk(const ccbi::Node& node, F&& f) {
    f(node);
    for (const ccbi::Node& child : node.children) walk(child, f);
}

// The node of the file bound under `member` ("" is the root); null when none or several.
const ccbi::Node* memberNode(const ccbi::Node& root, const std::string& member) {
    if (member.empty()) return &root;
    const ccbi::Node* found = nullptr;
    int count = 0;
    walk(root, [&](const ccbi::Node& n) {
        if (n.memberKind != ccbi::kTargetNone && n.member == member) {
            found = &n;
            ++count;
        }
    });
    return count == 1 ? found : nullptr;
}

// The only direct child of `node` with `tag`; null when there is none or more than one (the
// code finds children by tag and would take the first).
const ccbi::Node* childByTag(const ccbi::Node& node, int tag) {
    const ccbi::Node* found = nullptr;
    int count = 0;
    for (const ccbi::Node& child : node.children) {
        const ccbi::Property* p = findProp(child, "tag");
        if (p != nullptr && std::get<ccbi::IntValue>(p->value).v == tag) {
            found = &child;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

int tagOf(const ccbi::Node& node) {
    const ccbi::Property* p = findProp(node, "tag");
    return p == nullptr ? -1 : std::get<ccbi::IntValue>(p->value).v;
}

// The class a member stands for: a placed sub-file stands for its root's class.
std::string memberClass(const ccbi::Node& node) {
    if (node.cls != "CCBFile") return node.cls;
    const ccbi::Property* file = findProp(node, "ccbFile");
    if (file == nullptr) return "CCBFile";
    return assetstest::decodeCompiledScene(std::get<ccbi::StringValue>(file->value).v).root.cls;
}

std::string targetName(uint32_t target) {
    switch (target) {
        case ccbi::kTargetRoot:
            return "root";
        case ccbi::kTargetOwner:
            return "owner";
        case ccbi::kTargetNone:
            return "none";
        default:
            return std::to_string(target);
    }
}

class SceneContractTest : public ::testing::TestWithParam<SceneContract> {};

TEST_P(SceneContractTest, DecodedFileKeepsTheContract) {
    const SceneContract& row = GetParam();
    const ccbi::File file = assetstest::decodeCompiledScene(assetstest::scenePath(row));
    const ccbi::Node& root = file.root;
    EXPECT_EQ(root.cls, row.file) << "the root's class is the game class the file is read for";

    // Members: exactly the row's names, each bound to the root as a class its binding accepts.
    std::vector<std::string> members;
    walk(root, [&](const ccbi::Node& n) {
        if (n.memberKind == ccbi::kTargetNone) return;
        members.push_back(n.member + " " + targetName(n.memberKind));
        const auto it = std::find_if(row.members.begin(), row.members.end(),
                                     [&](const SceneContract::Member& m) { return m.name == n.member; });
        if (it != row.members.end()) {
            EXPECT_TRUE(assetstest::satisfies(memberClass(n), it->cls))
                << n.member << " is a " << memberClass(n) << ", the code binds a " << it->cls;
        }
    });
    std::vector<std::string> expectedMembers;
    for (const auto& m : row.members) expectedMembers.push_back(m.name + " root");
    std::sort(members.begin(), members.end());
    std::sort(expectedMembers.begin(), expectedMembers.end());
    EXPECT_EQ(members, expectedMembers);

    // Selectors: every block bound to the root, the names exactly the row's; no other callback.
    // Control callbacks likewise, against the row's control selectors.
    std::set<std::string> selectors;
    std::set<std::string> controlSelectors;
    walk(root, [&](const ccbi::Node& n) {
        for (const ccbi::Property& p : n.props) {
            if (p.type == ccbi::kBlock) {
                const auto& block = std::get<ccbi::BlockValue>(p.value);
                EXPECT_EQ(block.target, ccbi::kTargetRoot) << n.cls << " " << block.selector;
                selectors.insert(block.selector);
            }
            if (p.type == ccbi::kBlockCCControl) {
                const auto& block = std::get<ccbi::ControlBlockValue>(p.value);
                EXPECT_EQ(block.target, ccbi::kTargetRoot) << n.cls << " " << block.selector;
                controlSelectors.insert(block.selector);
            }
        }
    });
    EXPECT_EQ(selectors, std::set<std::string>(row.selectors.begin(), row.selectors.end()));
    EXPECT_EQ(controlSelectors, std::set<std::string>(row.controlSelectors.begin(), row.controlSelectors.end()));
    for (const ccbi::Sequence& s : file.sequences) EXPECT_TRUE(s.callbacks.empty()) << s.name;

    for (const auto& t : row.tags) {
        const ccbi::Node* n = memberNode(root, t.member);
        ASSERT_NE(n, nullptr) << t.member;
        EXPECT_EQ(tagOf(*n), t.tag) << t.member;
    }

    for (const auto& path : row.tagPaths) {
        const ccbi::Node* n = memberNode(root, path.member);
        ASSERT_NE(n, nullptr) << path.member;
        std::string where = path.member.empty() ? "root" : path.member;
        for (int tag : path.tags) {
            where += "/" + std::to_string(tag);
            n = childByTag(*n, tag);
            ASSERT_NE(n, nullptr) << "no single child at " << where;
        }
        EXPECT_TRUE(assetstest::satisfies(n->cls, path.cls)) << where << " is a " << n->cls;
    }

    for (const auto& button : row.buttons) {
        const ccbi::Node* holder = memberNode(root, button.member);
        ASSERT_NE(holder, nullptr) << button.member;
        for (int tag : button.path) {
            holder = childByTag(*holder, tag);
            ASSERT_NE(holder, nullptr) << button.member << " path tag " << tag;
        }
        std::vector<std::string> found;
        walk(*holder, [&](const ccbi::Node& n) {
            const ccbi::Property* block = findProp(n, "block");
            if (n.cls == "CCMenuItemImage" && tagOf(n) == button.tag && block != nullptr) {
                found.push_back(std::get<ccbi::BlockValue>(block->value).selector);
            }
        });
        EXPECT_EQ(found, button.selectors) << "buttons tagged " << button.tag << " under " << button.member;
    }

    for (const std::string& name : row.directChildren) {
        const bool direct = std::any_of(root.children.begin(), root.children.end(), [&](const ccbi::Node& c) {
            return c.memberKind != ccbi::kTargetNone && c.member == name;
        });
        EXPECT_TRUE(direct) << name << " is a direct child of the root";
    }
    for (int tag : row.freeRootTags) {
        for (const ccbi::Node& child : root.children) {
            EXPECT_NE(tagOf(child), tag) << "the code finds its own child by tag " << tag;
        }
    }
    for (const auto& free : row.freeTags) {
        const ccbi::Node* n = memberNode(root, free.member);
        ASSERT_NE(n, nullptr) << free.member;
        for (const ccbi::Node& child : n->children) {
            EXPECT_NE(tagOf(child), free.tag) << "the code adds its own child tagged " << free.tag << " to " << free.member;
        }
    }
    for (const auto& counted : row.childCounts) {
        const ccbi::Node* n = memberNode(root, counted.member);
        ASSERT_NE(n, nullptr) << counted.member;
        for (int tag : counted.tags) {
            n = childByTag(*n, tag);
            ASSERT_NE(n, nullptr) << counted.member << " path tag " << tag;
        }
        EXPECT_EQ(n->children.size(), counted.count) << "children under " << counted.member;
        for (const ccbi::Node& child : n->children) {
            EXPECT_TRUE(assetstest::satisfies(child.cls, counted.cls)) << counted.member << ": a " << child.cls;
        }
    }

    // Sub-files: exactly the row's placements.
    std::vector<std::string> subFiles;
    walk(root, [&](const ccbi::Node& n) {
        if (n.cls != "CCBFile") return;
        const ccbi::Property* p = findProp(n, "ccbFile");
        ASSERT_NE(p, nullptr);
        subFiles.push_back(n.member + " " + std::get<ccbi::StringValue>(p->value).v);
    });
    std::vector<std::string> expectedSubFiles;
    for (const auto& s : row.subFiles) expectedSubFiles.push_back(s.member + " " + s.file);
    EXPECT_EQ(subFiles, expectedSubFiles);

    // Pictures: frames of the row's sheets only, single images of its list only.
    std::set<std::string> sheets, images;
    walk(root, [&](const ccbi::Node& n) {
        for (const ccbi::Property& p : n.props) {
            if (p.type != ccbi::kSpriteFrame) continue;
            const auto& frame = std::get<ccbi::StringPair>(p.value);
            EXPECT_FALSE(frame.second.empty()) << n.cls << " " << p.name;
            (frame.first.empty() ? images : sheets).insert(frame.first.empty() ? frame.second : frame.first);
        }
    });
    EXPECT_EQ(sheets, std::set<std::string>(row.sheets.begin(), row.sheets.end()));
    EXPECT_EQ(images, std::set<std::string>(row.images.begin(), row.images.end()));

    for (const auto& f : row.frames) {
        const ccbi::Node* n = memberNode(root, f.member);
        ASSERT_NE(n, nullptr) << f.member;
        const ccbi::Property* p = findProp(*n, "displayFrame");
        ASSERT_NE(p, nullptr) << f.member;
        EXPECT_EQ(std::get<ccbi::StringPair>(p->value).second, f.frame) << f.member;
    }

    for (const auto& text : row.texts) {
        const ccbi::Node* n = memberNode(root, text.member);
        ASSERT_NE(n, nullptr) << text.member;
        const ccbi::Property* p = findProp(*n, "string");
        ASSERT_NE(p, nullptr) << text.member;
        EXPECT_EQ(std::get<ccbi::StringValue>(p->value).v, text.text) << text.member;
    }
}

// Whether `node` is what a member of class `cls` must be for the class's typed binding.
bool isOfClass(engine::CCNode* node, const std::string& cls) {
    using namespace engine;
    if (node == nullptr) return false;
    if (cls == "CCNode") return true;
    if (cls == "CCLayer") return dynamic_cast<CCLayer*>(node) != nullptr;
    if (cls == "CCLayerColor") return dynamic_cast<CCLayerColor*>(node) != nullptr;
    if (cls == "CCMenu") return dynamic_cast<CCMenu*>(node) != nullptr;
    if (cls == "CCMenuItemImage") return dynamic_cast<CCMenuItemImage*>(node) != nullptr;
    if (cls == "CCSprite") return dynamic_cast<CCSprite*>(node) != nullptr;
    if (cls == "CCLabelTTF") return dynamic_cast<CCLabelTTF*>(node) != nullptr;
    if (cls == "CCScale9Sprite") return dynamic_cast<extension::CCScale9Sprite*>(node) != nullptr;
    // A game class: read on the recording loader.
    return dynamic_cast<scenefiletest::RecordingNode*>(node) != nullptr;
}

// The row's members in the order the file binds them (its nodes in file order).
std::vector<std::string> memberOrder(const SceneContract& row) {
    std::vector<std::string> names;
    walk(assetstest::decodeCompiledScene(assetstest::scenePath(row)).root, [&](const ccbi::Node& n) {
        if (n.memberKind != ccbi::kTargetNone) names.push_back(n.member);
    });
    return names;
}

const SceneContract& rowOf(const std::string& file) {
    for (const SceneContract& row : assetstest::sceneContracts()) {
        if (row.file == file) return row;
    }
    ADD_FAILURE() << "no contract row for " << file;
    return assetstest::sceneContracts().front();
}

std::string classOf(const SceneContract& row, const std::string& member) {
    for (const auto& m : row.members) {
        if (m.name == member) return m.cls;
    }
    return "?";
}

class SceneReadTest : public enginetest::BundleFixture, public ::testing::WithParamInterface<SceneContract> {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        scenefiletest::prepareReaderSingletons();
        // Only the scene files: no picture, so the read makes no texture and needs no GL.
        const std::filesystem::path folder = compiledPath("ccb");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".ccbi") continue;
            put("ccb/" + entry.path().lexically_relative(folder).string(), enginetest::readFile(entry.path().string()));
        }
    }
    void TearDown() override {
        scenefiletest::RecordingNode::sharedLog = nullptr;
        enginetest::drainPool();
        BundleFixture::TearDown();
    }
};

TEST_P(SceneReadTest, EngineReaderBindsEverythingToTheRootWithOrWithoutAnOwner) {
    const SceneContract& row = GetParam();
    for (const bool withOwner : {false, true}) {
        SCOPED_TRACE(withOwner ? "read with an owner" : "read without an owner");
        scenefiletest::EventLog nodeLog, ownerLog;
        scenefiletest::RecordingNode::sharedLog = &nodeLog;
        scenefiletest::RecordingOwner* owner = withOwner ? new scenefiletest::RecordingOwner(&ownerLog) : nullptr;

        engine::CCNodeLoaderLibrary* library = engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        for (const SceneContract& each : assetstest::sceneContracts()) {
            library->registerCCNodeLoader(each.file.c_str(), scenefiletest::RecordingNodeLoader::loader());
        }
        enginetest::LogCapture log;
        engine::CCBReader* reader = new engine::CCBReader(library);
        engine::CCNode* node = reader->readNodeGraphFromFile(assetstest::scenePath(row).c_str(), owner);
        reader->release();
        engine::CCNode* rootNode = node;
        if (rootNode != nullptr) rootNode->retain();
        enginetest::drainPool();

        auto* root = dynamic_cast<scenefiletest::RecordingNode*>(rootNode);
        ASSERT_NE(root, nullptr) << "the root is built by the game class's loader";
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("no corresponding node loader"), std::string::npos) << line;
            EXPECT_EQ(line.find("Unexpected property"), std::string::npos) << line;
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        }

        // Every member reaches the root it belongs to, as the class it binds.
        std::vector<std::string> expectedLines, expectedMenus;
        const std::vector<std::string> order = memberOrder(row);
        ASSERT_EQ(root->members.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_TRUE(isOfClass(root->members[i], classOf(row, order[i]))) << order[i];
            expectedLines.push_back("member node self " + order[i]);
        }
        for (const std::string& s : row.selectors) expectedMenus.push_back("menu node " + s);
        size_t loaded = 1;
        for (const auto& sub : row.subFiles) {
            // The placed file binds its own members and buttons to its own root.
            const SceneContract& placed = rowOf(assetstest::decodeCompiledScene(sub.file).root.cls);
            const std::vector<std::string> innerOrder = memberOrder(placed);
            for (const std::string& name : innerOrder) expectedLines.push_back("member node self " + name);
            for (const std::string& s : placed.selectors) expectedMenus.push_back("menu node " + s);
            ++loaded;
            if (sub.member.empty()) continue;
            const auto it = std::find(order.begin(), order.end(), sub.member);
            ASSERT_NE(it, order.end());
            auto* inner = dynamic_cast<scenefiletest::RecordingNode*>(root->members[it - order.begin()]);
            ASSERT_NE(inner, nullptr) << sub.member;
            ASSERT_EQ(inner->members.size(), innerOrder.size());
            for (size_t i = 0; i < innerOrder.size(); ++i) {
                EXPECT_TRUE(isOfClass(inner->members[i], classOf(placed, innerOrder[i]))) << innerOrder[i];
            }
        }
        std::vector<std::string> memberLines, menuNames;
        size_t loadedLines = 0;
        for (const std::string& line : nodeLog) {
            if (line.rfind("member ", 0) == 0) memberLines.push_back(line);
            if (line.rfind("menu ", 0) == 0) menuNames.push_back(line);
            if (line.rfind("loaded ", 0) == 0) ++loadedLines;
            EXPECT_EQ(line.rfind("custom ", 0), std::string::npos) << line;
        }
        std::sort(memberLines.begin(), memberLines.end());
        std::sort(expectedLines.begin(), expectedLines.end());
        EXPECT_EQ(memberLines, expectedLines);
        std::set<std::string> menuSet(menuNames.begin(), menuNames.end());
        EXPECT_EQ(menuSet, std::set<std::string>(expectedMenus.begin(), expectedMenus.end()));
        EXPECT_EQ(loadedLines, loaded) << "each game class hears that its file has loaded";
        EXPECT_TRUE(ownerLog.empty()) << "the owner receives nothing: " << ownerLog.front();

        rootNode->release();
        if (owner != nullptr) owner->release();
        enginetest::drainPool();
    }
}

// Relative luminance of an sRGB colour (0 black to 1 white) and the contrast ratio of two.
double luminance(const ccbi::Color3& c) {
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const ccbi::Color3& a, const ccbi::Color3& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A caption of a scene file: the node bound under `member`, then the children with the tags of
// `path` in turn (the guardians' level lines and the fate lines have no names of their own).
struct CaptionRow {
    std::string file;
    std::string member;
    std::vector<int> path = {};
};

// Every label of the scene that shows the text (found through the whole tree).
void labelsShowing(const ccbi::Node& node, const std::string& text, std::vector<const ccbi::Node*>* out) {
    if (node.cls == "CCLabelTTF") {
        const ccbi::Property* p = findProp(node, "string");
        if (p != nullptr && std::get<ccbi::StringValue>(p->value).v == text) out->push_back(&node);
    }
    for (const ccbi::Node& child : node.children) labelsShowing(child, text, out);
}

// The first label of the file that says `text`; null when none does.
const ccbi::Node* labelSaying(const ccbi::Node& root, const std::string& text) {
    std::vector<const ccbi::Node*> labels;
    labelsShowing(root, text, &labels);
    return labels.empty() ? nullptr : labels.front();
}

// The row's label: its member, then the children down the tag path; a member "=TEXT" names a
// caption no code writes, found by what it says.
const ccbi::Node* captionNode(const ccbi::Node& root, const CaptionRow& row) {
    const ccbi::Node* node =
        row.member[0] == '=' ? labelSaying(root, row.member.substr(1)) : memberNode(root, row.member);
    for (int tag : row.path) node = node != nullptr ? childByTag(*node, tag) : nullptr;
    return node;
}

// The label wears a rim at least 2 wide that stands off its ink (white when it names none) and
// is the darker of the two: a pale ink on a dark edge, whatever the plate's hue.
void expectRimStandsOffItsInk(const ccbi::Node& label) {
    EXPECT_EQ(label.cls, "CCLabelTTF");
    const ccbi::Property* ink = findProp(label, "color");
    const ccbi::Property* size = findProp(label, "outlineSize");
    const ccbi::Property* rim = findProp(label, "outlineColor");
    if (size == nullptr || rim == nullptr) {
        ADD_FAILURE() << "no rim";
        return;
    }
    EXPECT_GE(std::get<ccbi::IntValue>(size->value).v, 2);
    const ccbi::Color3 inkColour = ink != nullptr ? std::get<ccbi::Color3>(ink->value) : ccbi::Color3{255, 255, 255};
    const ccbi::Color3 rimColour = std::get<ccbi::Color3>(rim->value);
    EXPECT_GE(contrast(inkColour, rimColour), 4.5);
    EXPECT_LT(luminance(rimColour), luminance(inkColour));
}

// Pale captions laid straight on the rows' plates (and the advancement's panel and result
// pop-up, the server blocks' titles): the placeholder plates are mid-bright, so a pale ink alone
// hardly reads on them.  Each wears a rim that stands off its ink.
TEST(SceneCaptions, PaleCaptionsOnRowPlatesWearARimThatStandsOffTheirInk) {
    std::vector<CaptionRow> rows = {
        {"ccb/XianyouCell.ccbi", "m_pNameLabel"}, {"ccb/XianyouCell.ccbi", "m_sMaxGrade"},
        {"ccb/XianyouCell.ccbi", "m_pGradeLabel"}, {"ccb/XianyouCell.ccbi", "m_pValueLabel"},
        {"ccb/XianyouCell.ccbi", "m_pNeedCount"}, {"ccb/TeamCell.ccbi", "name"},
        {"ccb/TeamCell.ccbi", "grade"},           {"ccb/TeamCell.ccbi", "bp"},
        {"ccb/PKMeCell.ccbi", "name"},            {"ccb/PKMeCell.ccbi", "m_lBattlePower"},
        {"ccb/BagCell.ccbi", "name"},             {"ccb/BagCell.ccbi", "des"},
        {"ccb/XianyouSoulCell.ccbi", "m_pNameLabel"}, {"ccb/XianyouSoulCell.ccbi", "m_lCanGetLabel"},
        {"ccb/XianyouHuashenCell.ccbi", "m_pNameLabel"}, {"ccb/XianyouFitCell.ccbi", "m_pNameLabel"},
        {"ccb/FightSettlement/FightSettlementCell.ccbi", "outputLabel"},
        {"ccb/diziListLayer.ccbi", "gongCount"},  {"ccb/diziListLayer.ccbi", "fangCount"},
        {"ccb/diziListLayer.ccbi", "xueCount"},   {"ccb/diziListLayer.ccbi", "neiCount"},
        {"ccb/XianyouAdvanceSuccess.ccbi", "hpValue1"}, {"ccb/XianyouAdvanceSuccess.ccbi", "hpValue2"},
        {"ccb/XianyouAdvanceSuccess.ccbi", "magicValue1"}, {"ccb/XianyouAdvanceSuccess.ccbi", "inbornLabel"},
        {"ccb/XianyouAdvancePanel.ccbi", "inbornLabel"},
        {"ccb/diziListLayer.ccbi", "name"},       {"ccb/diziListLayer.ccbi", "grade"},
        {"ccb/EquipCell.ccbi", "name"},           {"ccb/EquipCell.ccbi", "value"},
        {"ccb/EquipCell.ccbi", "equipToExplain"}, {"ccb/EquipCell.ccbi", "equipTo"},
        {"ccb/EquipCell.ccbi", "m_lTalentLabel"},
        {"ccb/CardsCell.ccbi", "m_pCountLabel"},  {"ccb/CardsCell.ccbi", "m_pGoldNeed"},
        {"ccb/CardsCell.ccbi", "m_lItemLabel"},   {"ccb/ShilianchouLayer.ccbi", "m_lXunxianlingCount"},
        {"ccb/ShilianchouLayer.ccbi", "=持有寻仙令"}, {"ccb/MailCell.ccbi", "m_pTimeLabel"},
        {"ccb/SendMailPanel.ccbi", "m_pSendToTitle"},
        // The temple's named captions on its green ground, the guardians' page and the ghosts' report.
        {"ccb/TempleRun.ccbi", "templeLevel"},    {"ccb/TempleRun.ccbi", "name"},
        {"ccb/TempleRun.ccbi", "believerLabel"},  {"ccb/TempleRun.ccbi", "gongdeLabel"},
        {"ccb/TempleUnActiveCell.ccbi", "npcNameLabel"}, {"ccb/TempleUnActiveCell.ccbi", "talentNameLabel"},
        {"ccb/RobbyInfoCell.ccbi", "name"},
        {"ccb/ServiceNewLayer.ccbi", "=最近登录"}, {"ccb/ServiceNewLayer.ccbi", "=全部服务器"},
        // The server rows' zone and name, both halves, on the rows' light plate.
        {"ccb/ServiceNewCell.ccbi", "m_pCell0", {1}}, {"ccb/ServiceNewCell.ccbi", "m_pCell0", {2}},
        {"ccb/ServiceNewCell.ccbi", "m_pCell1", {1}}, {"ccb/ServiceNewCell.ccbi", "m_pCell1", {2}},
    };
    for (int holder = 0; holder < 8; ++holder) rows.push_back({"ccb/TempleRun_protect.ccbi", "iconNode", {holder, 2}});
    for (const char* match : {"perfectMatchNode1", "perfectMatchNode2"}) {
        for (int tag : {0, 1}) rows.push_back({"ccb/TempleTeamCell.ccbi", match, {1, tag}});
    }
    for (const auto& row : rows) {
        std::string where = row.file + " " + row.member;
        for (int tag : row.path) where += " " + std::to_string(tag);
        SCOPED_TRACE(where);
        const ccbi::File file = assetstest::decodeCompiledScene(row.file);
        const ccbi::Node* label = captionNode(file.root, row);
        ASSERT_NE(label, nullptr);
        EXPECT_NE(findProp(*label, "color"), nullptr) << "a pale ink of its own";
        expectRimStandsOffItsInk(*label);
    }
}

// The same for captions the code never names, found by their fixed text: a button's caption
// on a light button look, a page's title on its plate, the collected mark over a portrait, a
// row's fixed caption.  A label without a colour draws white.
TEST(SceneCaptions, FixedPaleCaptionsOnLightGroundsWearARim) {
    const struct {
        std::string file;
        std::string text;
        size_t count;
    } rows[] = {
        {"ccb/AlchemyCell.ccbi", "炼制", 1},     {"ccb/BaiShenLayer.ccbi", "拜神祈福", 1},
        {"ccb/TianyuanInfo.ccbi", "已收集", 8},  {"ccb/EquipCell.ccbi", "等级", 1},
        {"ccb/PKMeCell.ccbi", "每日奖励", 1},    {"ccb/PKMeCell.ccbi", "战力", 1},
        {"ccb/TempleRun.ccbi", "神殿等级", 1},   {"ccb/TempleRun.ccbi", "信徒", 1},
        {"ccb/TempleRun.ccbi", "功德", 1},       {"ccb/TempleRun_protect.ccbi", "未激活的缘分", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file + " " + row.text);
        const ccbi::File file = assetstest::decodeCompiledScene(row.file);
        std::vector<const ccbi::Node*> labels;
        labelsShowing(file.root, row.text, &labels);
        EXPECT_EQ(labels.size(), row.count);
        for (const ccbi::Node* label : labels) expectRimStandsOffItsInk(*label);
    }
}

std::string rowName(const ::testing::TestParamInfo<SceneContract>& info) { return info.param.file; }

INSTANTIATE_TEST_SUITE_P(GameScreens, SceneContractTest, ::testing::ValuesIn(assetstest::sceneContracts()), rowName);
INSTANTIATE_TEST_SUITE_P(GameScreens, SceneReadTest, ::testing::ValuesIn(assetstest::sceneContracts()), rowName);

}  // namespace
