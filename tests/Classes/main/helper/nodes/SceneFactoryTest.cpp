// Screens and cells from scene files: the path each call reads, the loaders it registers and
// that no registration outlives a call.  Reading needs no GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "engine/base/CCDirector.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/format/Document.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"
#include "tools/ccbi/Writer.h"

namespace {

// Makes plain nodes tagged with its own mark and counts them.
class MarkingLoader : public engine::CCNodeLoader {
public:
    // The autorelease pool owns the loader, so a test can hand it to several calls and still read
    // its counter afterwards; it goes when TearDown drains the pool.
    static MarkingLoader* make(int mark) {
        auto* loader = new MarkingLoader(mark);
        loader->autorelease();
        return loader;
    }
    int created = 0;

protected:
    explicit MarkingLoader(int mark) : mark_(mark) {}
    // Ignores the parent and the reader: the tag alone tells a test which loader made a node, and
    // the counter how often it was asked.
    engine::CCNode* createNode(engine::CCNode*, engine::CCBReader*) override {
        ++created;
        engine::CCNode* node = engine::CCNode::create();
        node->setTag(mark_);
        return node;
    }

private:
    int mark_;
};

// Sets only the class and the children and leaves the other fields at their defaults, so a scene
// is just a tree of class names.
ccbi::Node node(const std::string& cls, std::vector<ccbi::Node> children = {}) {
    ccbi::Node n;
    n.cls = cls;
    n.children = std::move(children);
    return n;
}

class SceneFactoryTest : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        scenefiletest::prepareReaderSingletons();
    }
    void TearDown() override {
        // Nodes and loaders left in the pool are released while the bundle fixture still stands.
        enginetest::drainPool();
        BundleFixture::TearDown();
    }
    void writeScene(const std::string& relative, ccbi::Node root) {
        ccbi::File file;
        file.root = std::move(root);
        std::vector<uint8_t> bytes;
        std::string error;
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without the file.
        ASSERT_TRUE(ccbi::write(file, bytes, error)) << error;
        put(relative, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(SceneFactoryTest, ReadsDirectoryNameDotCcbiThroughTheGivenLoader) {
    writeScene("ccb/MessageBox.ccbi", node("MessageBox", {node("CCNode")}));
    MarkingLoader* box = MarkingLoader::make(7);
    engine::CCNode* root = GameHelper::createNodeFromCCB("ccb/", "MessageBox", box, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 7);
    // The scene has two nodes but the count is 1: the loader serves only the class it was passed
    // for, and the CCNode child comes from elsewhere.
    EXPECT_EQ(box->created, 1);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    // The directory is put straight before the name, so an empty one looks for MessageBox.ccbi at
    // the bundle root, where nothing was written.
    EXPECT_EQ(GameHelper::createNodeFromCCB("", "MessageBox", box, nullptr), nullptr) << "no directory: no file";
}

TEST_F(SceneFactoryTest, SecondPairBuildsTheInnerFrameOnlyWhenGiven) {
    writeScene("ccb/Notice.ccbi", node("Notice", {node("CommonInfo")}));
    MarkingLoader* notice = MarkingLoader::make(1);
    MarkingLoader* frame = MarkingLoader::make(2);
    engine::CCNode* root = GameHelper::createNodeFromCCB("ccb/", "Notice", notice, nullptr, "CommonInfo", frame);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(frame->created, 1);
    ASSERT_EQ(root->getChildrenCount(), 1u);

    enginetest::LogCapture log;
    engine::CCNode* bare = GameHelper::createNodeFromCCB("ccb/", "Notice", notice, nullptr, "", frame);
    ASSERT_NE(bare, nullptr);
    // The counter runs on across calls, so the 1 is still the node from the first call.
    EXPECT_EQ(frame->created, 1) << "an empty second name registers nothing";
    // A child of an unknown class is dropped together with its place in the tree, while the root
    // is still built.
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("no corresponding node loader for CommonInfo"));
}

TEST_F(SceneFactoryTest, NoRegistrationSurvivesACall) {
    writeScene("ccb/Panel.ccbi", node("Panel"));
    MarkingLoader* first = MarkingLoader::make(1);
    MarkingLoader* second = MarkingLoader::make(2);
    EXPECT_EQ(GameHelper::createNodeFromCCB("ccb/", "Panel", first, nullptr)->getTag(), 1);
    // The same class name now comes with another loader. Had the first registration stayed in
    // force, the tag would be 1 and the second counter 0.
    EXPECT_EQ(GameHelper::createNodeFromCCB("ccb/", "Panel", second, nullptr)->getTag(), 2);
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(second->created, 1);
}

TEST_F(SceneFactoryTest, ANameWithoutALoaderIsNotRegistered) {
    writeScene("ccb/Shell.ccbi", node("Shell", {node("CommonInfo")}));
    MarkingLoader* shell = MarkingLoader::make(3);
    enginetest::LogCapture log;
    engine::CCNode* root = GameHelper::createNodeFromCCB("ccb/", "Shell", shell, nullptr, "CommonInfo", nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u) << "the class reads as unknown";
    EXPECT_EQ(log.count("scene file: no loader given for class CommonInfo"), 1u);
    // A missing loader for the root class is different from one for a child: with no root to
    // build, the whole call gives null.
    EXPECT_EQ(GameHelper::createNodeFromCCB("ccb/", "Shell", nullptr, nullptr), nullptr);
}

TEST_F(SceneFactoryTest, MissingFileGivesNull) {
    MarkingLoader* loader = MarkingLoader::make(1);
    EXPECT_EQ(GameHelper::createNodeFromCCB("ccb/", "Nothing", loader, nullptr), nullptr);
    EXPECT_EQ(loader->created, 0);
}

// GongGaoCell and CommonInfo are read from ccb/, Loose from the bundle root. GongGaoCell and Loose
// also have a decoy in the other place whose root is a plain CCNode, so a wrong path gives a node
// without tag 9. CommonInfo has no decoy; a wrong path there gives null.
TEST_F(SceneFactoryTest, CellsOfTheKnownTableLiveUnderCcb) {
    writeScene("ccb/GongGaoCell.ccbi", node("GongGaoCell"));
    writeScene("ccb/CommonInfo.ccbi", node("CommonInfo"));
    writeScene("Loose.ccbi", node("Loose"));
    writeScene("ccb/Loose.ccbi", node("CCNode"));
    writeScene("GongGaoCell.ccbi", node("CCNode"));
    const struct {
        const char* name;
        bool viaLoader;  // the root is the named class (read from the expected path)
    } rows[] = {{"GongGaoCell", true}, {"CommonInfo", true}, {"Loose", true}};
    for (const auto& row : rows) {
        MarkingLoader* loader = MarkingLoader::make(9);
        engine::CCNode* root = GameHelper::createCellFromCCB(row.name, loader, nullptr);
        ASSERT_NE(root, nullptr) << row.name;
        EXPECT_EQ(root->getTag() == 9, row.viaLoader) << row.name;
    }
    // The lower-case name matches no table entry, and no file of that spelling was written in
    // either place.
    EXPECT_EQ(GameHelper::createCellFromCCB("gonggaocell", MarkingLoader::make(1), nullptr), nullptr)
        << "names compare case-sensitively";
}

}  // namespace
