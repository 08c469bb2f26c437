// The editor scene components without a GL context (textures under the recorder): the render
// component's kinds from JSON and binary records, short binary records, unsafe names and a
// second record; the attribute component's documents; the audio component's sound requests
// through a recording sink; the controller's registrations read back from the dispatchers.
#include <filesystem>
#include <memory>

#include "engine/base/CCConfiguration.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/CCAccelerometer.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/components/CCComAttribute.h"
#include "extensions/widgets/reader/components/CCComAudio.h"
#include "extensions/widgets/reader/components/CCComController.h"
#include "extensions/widgets/reader/components/CCComRender.h"
#include "extensions/widgets/reader/components/SerializeData.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"
#include "tests/support/widgets/WidgetTestSupport.h"
#include "tools/armature/ExportWriter.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/ParticleWriters.h"
#include "tools/world/TmxWriters.h"

namespace readertest {
namespace {

using engine::CCNode;
using engine::extension::CCComAttribute;
using engine::extension::CCComAudio;
using engine::extension::CCComController;
using engine::extension::CCComRender;
using engine::extension::ExportLoader;
using engine::extension::SerializeData;
using widgetwriters::Members;

// A record in one form, kept alive with what it points into.
class Record {
public:
    // JSON: the members as an object.  Binary: the same members, read by position.
    Record(const Members& members, bool binary) {
        // Both forms start from the same tree, so a test row can switch form without changing its
        // members. The difference lies in how they are found: by name in JSON, by position in
        // binary.
        const ExportValue tree = ExportValue::object(members);
        if (binary) {
            bytes_ = armaturewriters::toCsb(tree, false);
            // gtest's ASSERT macros cannot be used in a constructor, so a failed read is recorded
            // with EXPECT and construction goes on.
            EXPECT_TRUE(loader_.ReadBinaryBuffer(bytes_.data(), bytes_.size()));
            const engine::extension::ExportNode* root = loader_.GetRootExportNode();
            // The component gets the root's children, not the root, so member i of the list is
            // child i. childCount is what makes a record short: members {__type, classname} give a
            // count of 2, and a name at position 2 is then missing.
            data_.node = root->GetChildArray(&loader_);
            data_.childCount = root->GetChildNum(&loader_);
            data_.loader = &loader_;
        } else {
            // The text is a local that ends with this branch, while the parsed document is a
            // member, because the component reads through data_.value after the constructor
            // returns.
            const std::string text = armaturewriters::toExportJson(tree);
            EXPECT_TRUE(engine::extension::DictionaryHelper::parse(document_, text.data(), text.size()));
            data_.value = &document_;
        }
    }
    // The pointer leads into this object, so the Record must outlive the serialize call and must
    // not be moved after construction.
    SerializeData* data() { return &data_; }

private:
    // Declaration order matters here. Members are destroyed in reverse, so the loader goes before
    // the bytes it was given, and data_, which points at the others, goes first.
    std::string bytes_;
    ExportLoader loader_;
    rapidjson::Document document_;
    SerializeData data_;
};

// In binary records these three are read by position too: 0 path, 1 plist, 2 resource type.
// Changing the order would leave the JSON rows passing and break the binary ones. Type 0 goes with
// a plain file, type 1 with a frame of a sheet, as in path "plain.png" with plist "sheet.plist".
ExportValue fileData(const std::string& path, const std::string& plist, int type) {
    return ExportValue::object({{"path", str(path)}, {"plistFile", str(plist)}, {"resourceType", num(type)}});
}

// The positions of the audio and render records: 0 a type, 1 class name, 2 name, 3 enabled,
// 4 file data, 5 loop, 6 starting movement.
Members renderMembers(const std::string& classname, const std::string& name, ExportValue data,
                      const std::string& movement = "", int loop = 0) {
    // The order of this list is the binary layout, so a new member belongs at the end. JSON rows
    // may leave members out or write them by hand, since there the names decide.
    return {{"__type", str("ComRender")}, {"classname", str(classname)}, {"name", str(name)},
            {"enabled", flag(true)},      {"fileData", std::move(data)},  {"loop", num(loop)},
            {"selectedactionname", str(movement)}};
}

// The first matching cast wins, and a type that is not listed comes out as "CCNode" instead of
// failing here. Null gives "", which the test rows use to say that nothing was built.
std::string kindOf(CCNode* node) {
    if (node == nullptr) return "";
    if (dynamic_cast<engine::extension::CCArmature*>(node) != nullptr) return "CCArmature";
    if (dynamic_cast<engine::ui::TouchGroup*>(node) != nullptr) return "TouchGroup";
    if (dynamic_cast<engine::CCParticleSystemQuad*>(node) != nullptr) return "CCParticleSystemQuad";
    if (dynamic_cast<engine::CCTMXTiledMap*>(node) != nullptr) return "CCTMXTiledMap";
    if (dynamic_cast<engine::CCSprite*>(node) != nullptr) return "CCSprite";
    return "CCNode";
}

// Every sound request, in order.
class SoundLog : public CCComAudio::Sink {
public:
    // Each request becomes one line of text with the path as received, so a test can compare a
    // whole sequence at once. Looping music at /r/sound.ogg gives "preloadMusic /r/sound.ogg" and
    // then "playMusic /r/sound.ogg loop".
    void preloadBackgroundMusic(const char* path) override { calls.push_back("preloadMusic " + std::string(path)); }
    void playBackgroundMusic(const char* path, bool loop) override {
        calls.push_back("playMusic " + std::string(path) + (loop ? " loop" : " once"));
    }
    // The release flag is part of the text, so a stop that keeps the music loaded does not compare
    // equal to one that releases it.
    void stopBackgroundMusic(bool release) override { calls.push_back(release ? "stopMusic release" : "stopMusic"); }
    void stopAllEffects() override { calls.push_back("stopEffects"); }
    void preloadEffect(const char* path) override { calls.push_back("preloadEffect " + std::string(path)); }
    std::vector<std::string> calls;
};

// Builds a temporary bundle with one or more files for each kind of component and replaces the
// process-wide GPU provider and sound sink. Since those, the caches and the armature data are
// shared by the whole process, whatever SetUp changes has to be undone in TearDown.
class ComponentsTest : public ReaderBundleTest {
protected:
    void SetUp() override {
        ReaderBundleTest::SetUp();
        // Armature data is global and found by name. Data left by an earlier test could otherwise
        // satisfy a "rig" lookup that this test's own file should have answered.
        engine::extension::resetArmatureDataForTesting();
        // There is no GL context to ask, so a fixed answer stands in for the GPU query. The setter
        // returns the provider it replaces, which is kept for TearDown.
        previousProvider_ = engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
            info.maxTextureSize = 1024;
            return true;
        });
        // Has to follow the provider change, because this call is what takes over the texture
        // limit of 1024.
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        recorder_ = std::make_unique<engine::gl::ScopedRecorder>(engine::gl::ScopedRecorder::Mode::Count);
        root_ = bundle.path();
        const unsigned char red[4] = {255, 0, 0, 255};
        // The image is deliberately not square: 16 wide and 8 high, so the width check of 16 in
        // RenderNodesShowTheirFiles cannot pass on the height.
        ASSERT_TRUE(widgetstest::writeSolidPng(root_ + "/a.png", 16, 8, red));
        ASSERT_TRUE(spritewriters::writeSheet(root_, "sheet", spritewriters::standardSheet(), {}));
        ASSERT_TRUE(worldwriters::writeDemoTileMapAssets(root_));
        worldwriters::writeDemoParticleAssets(root_);
        // The same rig is written as JSON, as binary and in the folder "v1.0". The folder's dot
        // comes before the file's, so an extension taken from the first dot of
        // "v1.0/rig.ExportJson" would be wrong.
        put("rig.ExportJson", armaturewriters::toExportJson(armaturewriters::rigTree()));
        put("rig.csb", armaturewriters::toCsb(armaturewriters::rigTree(), false));
        put("v1.0/rig.ExportJson", armaturewriters::toExportJson(armaturewriters::rigTree()));
        put("broken.json", "{ not json");
        // One widget tree, a 100 x 80 layout named "panel", is written in both forms below, so
        // both loading paths can be held to the same result.
        const ExportValue ui = widgetwriters::widgetFile(
            "1.2.0.0", 100, 80, {},
            widgetwriters::widget("Layout", options({{"name", str("panel")}, {"width", num(100)}, {"height", num(80)}})));
        put("ui/panel.csb", widgetwriters::toWidgetCsb(ui, false));
        put("ui/panel.json", widgetwriters::toWidgetJson(ui));
        put("ui/empty.json", "{}");
        // An empty file and "{}" are separate cases: the attribute component fails on the first
        // and accepts the second as a document with no members.
        put("attr/empty.json", "");
        put("attr/object.json", "{}");
        put("attr/values.json", "{\"hp\": 10, \"name\": \"guard\"}");
        put("attr/bad.json", "not json");
        // The content is no real audio. That is enough because sound requests end in the recording
        // sink and nothing is decoded.
        put("sound.ogg", "x");
        CCComAudio::setSink(&sounds_);
    }
    void TearDown() override {
        // The sink is a member of this fixture, so the component class must stop pointing at it
        // before the fixture is destroyed.
        CCComAudio::setSink(nullptr);
        engine::extension::resetArmatureDataForTesting();
        // The caches are emptied while the recorder is still in place, so that GL calls made when
        // textures are dropped reach the recorder and not a context that does not exist.
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        recorder_.reset();
        ReaderBundleTest::TearDown();
        // The provider is put back before the configuration is purged, so a configuration created
        // later asks the original provider and does not keep the limit of 1024 from this fixture.
        engine::CCConfiguration::setGPUInfoProvider(previousProvider_);
        engine::CCConfiguration::purgeConfiguration();
    }
    // The absolute form of a bundle name. Records carry the relative name, while sound requests,
    // texture keys and log messages are expected to carry this one.
    std::string full(const std::string& name) const { return root_ + "/" + name; }

    std::string root_;
    SoundLog sounds_;
    engine::CCConfiguration::GPUInfoProvider previousProvider_;
    std::unique_ptr<engine::gl::ScopedRecorder> recorder_;
};

// ---- render component ----

TEST_F(ComponentsTest, RenderKinds) {
    // An empty kind means no node, and an empty componentName means the default "CCComRender" is
    // kept. The two vary separately: a record without file data fails before the name is set,
    // while one with a missing image fails after it and is still called "CCSprite".
    struct Row {
        const char* name;
        Members members;
        bool ok;
        std::string componentName;
        std::string kind;
    } rows[] = {
        {"sprite without name",
         {{"classname", str("CCSprite")}, {"fileData", fileData("a.png", "", 0)}}, true, "CCSprite", "CCSprite"},
        {"sprite named", {{"classname", str("CCSprite")}, {"name", str("hero")}, {"fileData", fileData("a.png", "", 0)}},
         true, "hero", "CCSprite"},
        {"no resource type",
         {{"classname", str("CCSprite")}, {"fileData", ExportValue::object({{"path", str("a.png")}})}}, false,
         "CCSprite", ""},
        {"neither path nor plist",
         {{"classname", str("CCSprite")}, {"fileData", ExportValue::object({{"resourceType", num(0)}})}}, false, "", ""},
        {"no file data", {{"classname", str("CCSprite")}}, false, "", ""},
        {"null file data", {{"classname", str("CCSprite")}, {"fileData", ExportValue::null()}}, false, "", ""},
        {"no class name", {{"fileData", fileData("a.png", "", 0)}}, false, "", ""},
        {"sprite without image extension", {{"classname", str("CCSprite")}, {"fileData", fileData("a.jpg", "", 0)}},
         false, "CCSprite", ""},
        {"missing image", {{"classname", str("CCSprite")}, {"fileData", fileData("none.png", "", 0)}}, false,
         "CCSprite", ""},
        {"sheet frame", {{"classname", str("CCSprite")}, {"fileData", fileData("plain.png", "sheet.plist", 1)}}, true,
         "CCSprite", "CCSprite"},
        {"sheet type for a map", {{"classname", str("CCTMXTiledMap")}, {"fileData", fileData("ortho.tmx", "sheet.plist", 1)}},
         false, "CCTMXTiledMap", ""},
        {"sheet type for an armature",
         {{"classname", str("CCArmature")}, {"fileData", fileData("plain.png", "sheet.plist", 1)}}, false, "CCArmature",
         ""},
        {"sheet without plist extension",
         {{"classname", str("CCSprite")}, {"fileData", fileData("plain.png", "sheet.png", 1)}}, false, "CCSprite", ""},
        {"resource type 2", {{"classname", str("CCSprite")}, {"fileData", fileData("a.png", "", 2)}}, false,
         "CCSprite", ""},
        {"tile map", {{"classname", str("CCTMXTiledMap")}, {"fileData", fileData("ortho.tmx", "", 0)}}, true,
         "CCTMXTiledMap", "CCTMXTiledMap"},
        {"particles", {{"classname", str("CCParticleSystemQuad")}, {"fileData", fileData("fountain.plist", "", 0)}},
         true, "CCParticleSystemQuad", "CCParticleSystemQuad"},
        {"armature json any case", {{"classname", str("CCArmature")}, {"fileData", fileData("rig.ExportJson", "", 0)}},
         true, "CCArmature", "CCArmature"},
        {"armature in a dotted folder",
         {{"classname", str("CCArmature")}, {"fileData", fileData("v1.0/rig.ExportJson", "", 0)}}, true, "CCArmature",
         "CCArmature"},
        {"armature binary", {{"classname", str("CCArmature")}, {"fileData", fileData("rig.csb", "", 0)}}, true,
         "CCArmature", "CCArmature"},
        {"armature other extension", {{"classname", str("CCArmature")}, {"fileData", fileData("rig.xml", "", 0)}},
         false, "CCArmature", ""},
        {"widgets binary", {{"classname", str("GUIComponent")}, {"fileData", fileData("ui/panel.csb", "", 0)}}, true,
         "GUIComponent", "TouchGroup"},
        {"widgets json", {{"classname", str("GUIComponent")}, {"fileData", fileData("ui/panel.json", "", 0)}}, true,
         "GUIComponent", "TouchGroup"},
        {"widgets file without widget", {{"classname", str("GUIComponent")}, {"fileData", fileData("ui/empty.json", "", 0)}},
         true, "GUIComponent", "TouchGroup"},
        {"unknown class", {{"classname", str("CCLabel")}, {"fileData", fileData("a.png", "", 0)}}, false, "CCLabel", ""},
        {"absolute path", {{"classname", str("CCSprite")}, {"fileData", fileData(full("a.png"), "", 0)}}, false,
         "CCSprite", ""},
        {"parent path", {{"classname", str("CCTMXTiledMap")}, {"fileData", fileData("../../x.tmx", "", 0)}}, false,
         "CCTMXTiledMap", ""},
        {"unsafe plist", {{"classname", str("CCSprite")}, {"fileData", fileData("plain.png", "/etc/x.plist", 1)}}, false,
         "CCSprite", ""},
    };
    // Some rows fail although their file exists, which pins the reason. "absolute path" names the
    // real a.png by its full path and "resource type 2" names it relatively, and both are refused.
    // The two "sheet type" rows show that type 1 is refused for a map and for an armature.
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new component for each row, because a failing record keeps the node of an earlier one
        // and would make the kind check meaningless.
        CCComRender* render = CCComRender::create();
        Record record(row.members, false);
        EXPECT_EQ(render->serialize(record.data()), row.ok);
        EXPECT_EQ(kindOf(render->getNode()), row.kind);
        // When the record has no name, the class name is used: "sprite without name" ends up as
        // "CCSprite", "sprite named" as "hero".
        EXPECT_EQ(render->getName(), row.componentName.empty() ? std::string("CCComRender") : row.componentName);
    }
}

TEST_F(ComponentsTest, RenderNodesShowTheirFiles) {
    CCComRender* sprite = CCComRender::create();
    Record spriteRecord({{"classname", str("CCSprite")}, {"fileData", fileData("a.png", "", 0)}}, false);
    ASSERT_TRUE(sprite->serialize(spriteRecord.data()));
    auto* shown = dynamic_cast<engine::CCSprite*>(sprite->getNode());
    ASSERT_NE(shown, nullptr);
    // 16 is the width SetUp gave a.png, so the node shows that file and is not just some sprite.
    EXPECT_EQ(shown->getContentSize().width, 16);
    // The sheet's texture is the plist's name with ".png": the frame "plain.png" is 32 x 32.
    CCComRender* frame = CCComRender::create();
    Record frameRecord({{"classname", str("CCSprite")}, {"fileData", fileData("plain.png", "sheet.plist", 1)}}, false);
    ASSERT_TRUE(frame->serialize(frameRecord.data()));
    EXPECT_EQ(frame->getNode()->getContentSize().width, 32);
    // The record names only the plist and the frame. Finding the texture under the full path of
    // sheet.png shows which image was loaded and under which key.
    EXPECT_NE(engine::CCTextureCache::sharedTextureCache()->textureForKey(full("sheet.png").c_str()), nullptr);
    // Particles start at the owner's origin.
    CCComRender* particles = CCComRender::create();
    Record particleRecord({{"classname", str("CCParticleSystemQuad")}, {"fileData", fileData("fountain.plist", "", 0)}},
                          false);
    ASSERT_TRUE(particles->serialize(particleRecord.data()));
    EXPECT_EQ(particles->getNode()->getPosition().x, 0);
    EXPECT_EQ(particles->getNode()->getPosition().y, 0);
    // The widget host holds the file's tree.
    CCComRender* widgets = CCComRender::create();
    Record widgetRecord({{"classname", str("GUIComponent")}, {"fileData", fileData("ui/panel.csb", "", 0)}}, false);
    ASSERT_TRUE(widgets->serialize(widgetRecord.data()));
    auto* host = dynamic_cast<engine::ui::TouchGroup*>(widgets->getNode());
    ASSERT_NE(host, nullptr);
    // "panel" is the name given to the layout in SetUp. Finding it below the root widget shows
    // that the file's tree was attached to the host.
    EXPECT_NE(host->getRootWidget()->getChildByName("panel"), nullptr);
    // A file without a widget leaves the host empty.
    CCComRender* empty = CCComRender::create();
    Record emptyRecord({{"classname", str("GUIComponent")}, {"fileData", fileData("ui/empty.json", "", 0)}}, false);
    ASSERT_TRUE(empty->serialize(emptyRecord.data()));
    // The cast is unchecked. The row "widgets file without widget" in RenderKinds covers the type
    // of the node for this same file.
    EXPECT_EQ(static_cast<engine::ui::TouchGroup*>(empty->getNode())->getRootWidget()->getChildrenCount(), 0u);
}

TEST_F(ComponentsTest, RenderArmatureStartingMovement) {
    // The binary flag is the form of the record, not of the armature file. The last row mixes them
    // on purpose: a binary record that names rig.ExportJson.
    struct Row {
        const char* name;
        bool binary;
        const char* file;
        const char* movement;
        std::string playing;
    } rows[] = {
        {"json loop", false, "rig.ExportJson", "loop", "loop"},
        {"binary loop", true, "rig.csb", "loop", "loop"},
        {"json none", false, "rig.ExportJson", "", ""},
        {"binary swing", true, "rig.ExportJson", "swing", "swing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCComRender* render = CCComRender::create();
        Record record(renderMembers("CCArmature", "rig", fileData(row.file, "", 0), row.movement), row.binary);
        ASSERT_TRUE(render->serialize(record.data()));
        auto* armature = dynamic_cast<engine::extension::CCArmature*>(render->getNode());
        ASSERT_NE(armature, nullptr);
        // Without a starting movement nothing is played, and the current movement is expected to
        // be "".
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), row.playing);
        // A second armature can be created by name because the record has already loaded the data
        // for "rig". The records here leave their loop member at 0, so a looping result comes from
        // the movement's data and not from the record.
        if (!row.playing.empty()) {
            // The movement keeps its own loop setting, as a plain play of it would.
            engine::extension::CCArmature* plain = engine::extension::CCArmature::create("rig");
            plain->getAnimation()->play(row.playing.c_str());
            EXPECT_EQ(armature->getAnimation()->getLoopType(), plain->getAnimation()->getLoopType());
        }
        EXPECT_EQ(render->getName(), std::string("rig"));
    }
}

TEST_F(ComponentsTest, UnreadableArmatureJsonIsLogged) {
    enginetest::LogCapture log;
    CCComRender* render = CCComRender::create();
    Record record({{"classname", str("CCArmature")}, {"fileData", fileData("broken.json", "", 0)}}, false);
    EXPECT_FALSE(render->serialize(record.data()));
    EXPECT_EQ(render->getNode(), nullptr);
    // Exactly one message, with the full path, so a failed read is neither silent nor reported
    // twice.
    EXPECT_EQ(log.count("read json file[" + full("broken.json") + "] error!"), 1u);
    // Cleared so that the count of one line below belongs to the second record alone.
    log.clear();
    Record unsafe({{"classname", str("CCArmature")}, {"fileData", fileData("../rig.ExportJson", "", 0)}}, false);
    EXPECT_FALSE(render->serialize(unsafe.data()));
    // One line in total means that the name is refused before any read: a try at opening the file
    // would add the read error tested above.
    EXPECT_EQ(enginetest::messageLines(log).size(), 1u);
    EXPECT_TRUE(log.contains("not a safe relative name"));
}

// Short binary records read the missing children as "": no class name builds nothing.
TEST_F(ComponentsTest, RenderShortBinaryRecords) {
    // An empty members list stands for no record at all and is handled apart in the loop. "path
    // only" differs from JSON: the missing resource type reads as "" and counts as 0, so the
    // sprite is built, while the JSON row "no resource type" in RenderKinds fails.
    struct Row {
        const char* name;
        Members members;
        bool ok;
        std::string componentName;
    } rows[] = {
        {"full", renderMembers("CCSprite", "s", fileData("a.png", "", 0)), true, "s"},
        {"no children", {}, false, "CCComRender"},
        {"type only", {{"__type", str("ComRender")}}, false, ""},
        {"class and name", {{"__type", str("ComRender")}, {"classname", str("CCSprite")}, {"name", str("s")}}, false,
         "s"},
        {"file data without children",
         {{"__type", str("ComRender")}, {"classname", str("CCSprite")}, {"name", str("s")}, {"enabled", flag(true)},
          {"fileData", ExportValue::object({})}},
         false, "s"},
        {"path only",
         {{"__type", str("ComRender")}, {"classname", str("CCSprite")}, {"name", str("s")}, {"enabled", flag(true)},
          {"fileData", ExportValue::object({{"path", str("a.png")}})}},
         true, "s"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCComRender* render = CCComRender::create();
        // A record without children and a null pointer both fail before the name is touched, so
        // "CCComRender" stays. With one child, as in "type only", the missing name is read as ""
        // and does replace the default.
        if (row.members.empty()) {
            SerializeData none;
            EXPECT_FALSE(render->serialize(&none));
            EXPECT_FALSE(render->serialize(nullptr));
            EXPECT_EQ(render->getName(), row.componentName);
            continue;
        }
        Record record(row.members, true);
        EXPECT_EQ(render->serialize(record.data()), row.ok);
        EXPECT_EQ(render->getName(), row.componentName);
        // A node must exist exactly when serialize succeeded; a failing first record leaves none
        // behind.
        EXPECT_EQ(render->getNode() != nullptr, row.ok);
    }
}

TEST_F(ComponentsTest, RenderSecondRecordReplacesTheNode) {
    CCComRender* render = CCComRender::create();
    Record first({{"classname", str("CCSprite")}, {"fileData", fileData("a.png", "", 0)}}, false);
    ASSERT_TRUE(render->serialize(first.data()));
    // This extra reference keeps the first node alive after the component lets go of it, so its
    // count can still be read.
    engine::RefPtr<CCNode> firstNode(render->getNode());
    // The count is compared by difference, since this reference is included and there may be other
    // holders. If held is 3 here, 2 is expected after the second record.
    const unsigned int held = firstNode->retainCount();
    Record second({{"classname", str("CCTMXTiledMap")}, {"fileData", fileData("ortho.tmx", "", 0)}}, false);
    ASSERT_TRUE(render->serialize(second.data()));
    EXPECT_EQ(kindOf(render->getNode()), "CCTMXTiledMap");
    EXPECT_EQ(firstNode->retainCount(), held - 1);  // released by the component
    // A failing record keeps what was built.
    Record failing({{"classname", str("CCSprite")}, {"fileData", fileData("none.png", "", 0)}}, false);
    // The class name is valid and only the image is missing, so the failure comes late, when the
    // component already has a map node it could have dropped.
    EXPECT_FALSE(render->serialize(failing.data()));
    EXPECT_EQ(kindOf(render->getNode()), "CCTMXTiledMap");
}

TEST_F(ComponentsTest, RenderEnterAndExitMoveTheNode) {
    engine::RefPtr<CCNode> owner = scenetest::newNode();
    CCComRender* failed = CCComRender::create();
    Record bad({{"classname", str("CCSprite")}, {"fileData", fileData("a.jpg", "", 0)}}, false);
    EXPECT_FALSE(failed->serialize(bad.data()));
    // The failed record still named its component "CCSprite", the name the second one gets as
    // well. Renaming it keeps the two apart, so that removing "CCSprite" below means the one with
    // a node.
    failed->setName("failed");
    EXPECT_TRUE(owner->addComponent(failed));
    // A component without a node can join an owner; entering just adds no child.
    EXPECT_EQ(owner->getChildrenCount(), 0u);

    CCComRender* render = CCComRender::create();
    Record good({{"classname", str("CCSprite")}, {"fileData", fileData("a.png", "", 0)}}, false);
    ASSERT_TRUE(render->serialize(good.data()));
    // Adding the component makes its node a child of the owner, so the node comes and goes with
    // the component.
    EXPECT_TRUE(owner->addComponent(render));
    ASSERT_EQ(owner->getChildrenCount(), 1u);
    EXPECT_EQ(render->getNode()->getParent(), owner.get());
    // The action lasts a second and no time passes in the test, so it cannot have ended by itself
    // when the running actions are counted.
    render->getNode()->runAction(engine::CCMoveBy::create(1, engine::CCPoint(5, 0)));
    EXPECT_TRUE(owner->removeComponent("CCSprite"));
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    // Leaving cleans the node up: what it ran is dropped.
    EXPECT_EQ(render->getNode()->numberOfRunningActions(), 0u);
    // Without an owner, enter does nothing.
    CCComRender* alone = CCComRender::create();
    // The record is read a second time, which works because serialize leaves the record as it was.
    ASSERT_TRUE(alone->serialize(good.data()));
    alone->onEnter();
    EXPECT_EQ(alone->getNode()->getParent(), nullptr);
}

TEST_F(ComponentsTest, RegistryCreatesEveryComponent) {
    // The factory is asked by class name, and each component must start with that same name. The
    // record tests rely on this default wherever a record fails before its name is set.
    for (const char* name : {"CCComAttribute", "CCComAudio", "CCComController", "CCComRender"}) {
        SCOPED_TRACE(name);
        auto* component =
            dynamic_cast<engine::CCComponent*>(engine::extension::ObjectFactory::getInstance()->createObject(name));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->getName(), std::string(name));
    }
}

// ---- attribute component ----

TEST_F(ComponentsTest, AttributeRecords) {
    // File data sits at position 3 here, not 4 as in renderMembers, because attribute records have
    // no "enabled" member before it.
    auto attributeMembers = [](const std::string& classname, const std::string& name, ExportValue data) {
        return Members{{"__type", str("ComAttribute")}, {"classname", str(classname)}, {"name", str(name)},
                       {"fileData", std::move(data)}};
    };
    // The names show the order of the checks. Resource type 1 fails before the name is set, so the
    // default stays; an unsafe path or bad JSON fails after it, so "C" or "n" is already there.
    struct Row {
        const char* name;
        bool binary;
        Members members;
        bool ok;
        std::string componentName;
        // The expected number of members in the parsed document, compared only when the row
        // succeeds. values.json has "hp" and "name", hence 2.
        size_t members_;
    } rows[] = {
        {"object", false, {{"classname", str("CCComAttribute")}, {"fileData", fileData("attr/object.json", "", 0)}},
         true, "CCComAttribute", 0},
        {"values named", false,
         {{"classname", str("CCComAttribute")}, {"name", str("stats")}, {"fileData", fileData("attr/values.json", "", 0)}},
         true, "stats", 2},
        {"empty file", false, {{"classname", str("CCComAttribute")}, {"fileData", fileData("attr/empty.json", "", 0)}},
         false, "CCComAttribute", 0},
        {"not json, name set", false,
         {{"classname", str("CCComAttribute")}, {"name", str("n")}, {"fileData", fileData("attr/bad.json", "", 0)}},
         false, "n", 0},
        {"type 1 before the name", false,
         {{"classname", str("C")}, {"name", str("n")}, {"fileData", fileData("attr/values.json", "", 1)}}, false,
         "CCComAttribute", 0},
        {"no path", false, {{"classname", str("C")}, {"fileData", ExportValue::object({{"resourceType", num(0)}})}},
         false, "CCComAttribute", 0},
        {"unsafe path", false, {{"classname", str("C")}, {"fileData", fileData("/etc/hostname", "", 0)}}, false, "C",
         0},
        {"binary at child 3", true, attributeMembers("CCComAttribute", "b", fileData("attr/values.json", "", 0)), true,
         "b", 2},
        {"binary type 1", true, attributeMembers("CCComAttribute", "b", fileData("attr/values.json", "", 1)), false,
         "CCComAttribute", 0},
        {"binary short", true, {{"__type", str("ComAttribute")}, {"classname", str("C")}}, false, "", 0},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCComAttribute* attribute = CCComAttribute::create();
        // The dictionary must exist before any record is read.
        ASSERT_NE(attribute->getDict(), nullptr);
        Record record(row.members, row.binary);
        EXPECT_EQ(attribute->serialize(record.data()), row.ok);
        EXPECT_EQ(attribute->getName(), row.componentName);
        if (row.ok) {
            // Must stop the test on failure, since rapidjson's MemberCount may be called on
            // objects only.
            ASSERT_TRUE(attribute->getDocument().IsObject());
            EXPECT_EQ(attribute->getDocument().MemberCount(), row.members_);
        }
    }
}

// ---- audio component ----

TEST_F(ComponentsTest, AudioRecords) {
    const std::string sound = full("sound.ogg");
    // JSON and binary differ on purpose. An unknown class or an empty path fails in JSON but
    // succeeds in binary, in both cases without a sound request. In "effect" the record asks for a
    // loop, yet isLoop stays false: looping is taken over for background music alone.
    struct Row {
        const char* name;
        bool binary;
        Members members;
        bool ok;
        std::string componentName;
        std::vector<std::string> calls;
        bool loop;
    } rows[] = {
        {"music looping", false,
         {{"classname", str("CCBackgroundAudio")}, {"fileData", fileData("sound.ogg", "", 0)}, {"loop", num(1)}}, true,
         "CCBackgroundAudio", {"preloadMusic " + sound, "playMusic " + sound + " loop"}, true},
        {"music once", false, {{"classname", str("CCBackgroundAudio")}, {"fileData", fileData("sound.ogg", "", 0)}},
         true, "CCBackgroundAudio", {"preloadMusic " + sound, "playMusic " + sound + " once"}, false},
        {"effect", false,
         {{"classname", str("CCComAudio")}, {"name", str("hit")}, {"fileData", fileData("sound.ogg", "", 0)},
          {"loop", num(1)}},
         true, "hit", {"preloadEffect " + sound}, false},
        {"type 1", false, {{"classname", str("CCComAudio")}, {"fileData", fileData("sound.ogg", "", 1)}}, false,
         "CCComAudio", {}, false},
        {"other class json", false, {{"classname", str("X")}, {"fileData", fileData("sound.ogg", "", 0)}}, false, "X",
         {}, false},
        {"empty path json", false, {{"classname", str("CCComAudio")}, {"fileData", fileData("", "", 0)}}, false,
         "CCComAudio", {}, false},
        {"unsafe path", false, {{"classname", str("CCComAudio")}, {"fileData", fileData("../s.ogg", "", 0)}}, false,
         "CCComAudio", {}, false},
        {"other class binary", true, renderMembers("X", "x", fileData("sound.ogg", "", 0)), true, "x", {}, false},
        {"empty path binary", true, renderMembers("CCComAudio", "e", fileData("", "", 0)), true, "e", {}, false},
        {"music binary", true, renderMembers("CCBackgroundAudio", "m", fileData("sound.ogg", "", 0), "", 1), true, "m",
         {"preloadMusic " + sound, "playMusic " + sound + " loop"}, true},
        {"type 1 binary", true, renderMembers("CCComAudio", "t", fileData("sound.ogg", "", 1)), false, "CCComAudio",
         {}, false},
        {"short binary", true, {{"__type", str("ComAudio")}, {"classname", str("CCComAudio")}}, true, "", {}, false},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is shared by all rows, so without this a row would also see the requests of the
        // rows before it.
        sounds_.calls.clear();
        CCComAudio* audio = CCComAudio::create();
        Record record(row.members, row.binary);
        EXPECT_EQ(audio->serialize(record.data()), row.ok);
        EXPECT_EQ(audio->getName(), row.componentName);
        EXPECT_EQ(sounds_.calls, row.calls);
        EXPECT_EQ(audio->isLoop(), row.loop);
        // The file is checked only where a sound was requested; the other rows say nothing about
        // its value.
        if (!row.calls.empty()) {
            EXPECT_EQ(audio->getFile(), sound);
        }
    }
}

TEST_F(ComponentsTest, AudioExitStopsMusicAndEveryEffect) {
    engine::RefPtr<CCNode> owner = scenetest::newNode();
    CCComAudio* audio = CCComAudio::create();
    owner->addComponent(audio);
    // Cleared after the component was added, so the comparison below covers the requests of its
    // removal alone.
    sounds_.calls.clear();
    owner->removeComponent("CCComAudio");
    // The order counts as well: music is stopped and released first, then the effects. No record
    // was read, so the stop requests do not depend on the component having played anything.
    EXPECT_EQ(sounds_.calls, (std::vector<std::string>{"stopMusic release", "stopEffects"}));
}

// ---- controller component ----

TEST_F(ComponentsTest, ControllerTouchRegistrations) {
    engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    CCComController* controller = CCComController::create();
    // A priority unlike the default, so the checks below can tell whether a registration used it.
    controller->setTouchPriority(5);
    EXPECT_EQ(touches->findHandler(controller), nullptr);  // stored only while disabled
    controller->setTouchEnabled(true);
    engine::CCTouchHandler* standard = touches->findHandler(controller);
    ASSERT_NE(standard, nullptr);
    EXPECT_NE(dynamic_cast<engine::CCStandardTouchHandler*>(standard), nullptr);
    // The stored 5 is not used in this mode: the standard registration has priority 0, and the 5
    // shows up once the mode changes.
    EXPECT_EQ(standard->getPriority(), 0);
    // Changing the mode while touches are enabled registers the controller anew, with another
    // handler type. The earlier handler pointer must not be used after this, so the test looks the
    // handler up again.
    controller->setTouchMode(1);
    auto* targeted = dynamic_cast<engine::CCTargetedTouchHandler*>(touches->findHandler(controller));
    ASSERT_NE(targeted, nullptr);
    EXPECT_EQ(targeted->getPriority(), 5);
    EXPECT_TRUE(targeted->isSwallowsTouches());
    // A new priority reaches the dispatcher at once while touches are enabled, unlike the first
    // call, which was only stored.
    controller->setTouchPriority(7);
    ASSERT_NE(touches->findHandler(controller), nullptr);
    EXPECT_EQ(touches->findHandler(controller)->getPriority(), 7);
    // A targeted delegate has to return true here to claim a touch and get its later events. The
    // null arguments show that the answer does not depend on the touch.
    EXPECT_TRUE(controller->ccTouchBegan(nullptr, nullptr));
    controller->setTouchEnabled(false);
    EXPECT_EQ(touches->findHandler(controller), nullptr);
}

// How many keypad handlers the delegate has.
size_t keypadHandlers(engine::CCKeypadDelegate* delegate) {
    // Handlers are counted instead of looked up, so that a delegate registered twice gives 2 and
    // is noticed.
    engine::CCArray* handlers = engine::CCDirector::sharedDirector()->getKeypadDispatcher()->getHandlers();
    size_t count = 0;
    // The handler array may be null, which counts as no handlers.
    for (unsigned int i = 0; handlers != nullptr && i < handlers->count(); ++i) {
        auto* handler = static_cast<engine::CCKeypadHandler*>(handlers->objectAtIndex(i));
        if (handler->getDelegate() == delegate) ++count;
    }
    return count;
}

TEST_F(ComponentsTest, ControllerKeypadAndAccelerometer) {
    CCComController* controller = CCComController::create();
    controller->setKeypadEnabled(true);
    // The second call must change nothing. A duplicate registration would show as a count of 2
    // below and could outlast the single disable that follows.
    controller->setKeypadEnabled(true);
    EXPECT_EQ(keypadHandlers(controller), 1u);
    controller->setKeypadEnabled(false);
    EXPECT_EQ(keypadHandlers(controller), 0u);
    engine::AccelerometerDispatcher* accelerometer = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    controller->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->delegate_(), controller);
    controller->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->delegate_(), nullptr);
}

// The accelerometer does not retain its delegate: a controller destroyed while it listens
// leaves no dangling delegate behind.
TEST_F(ComponentsTest, ControllerDestroyedWhileListening) {
    // Created with new and not with create, so that this test holds the one reference and release
    // destroys the controller at once, not when an autorelease pool is emptied.
    CCComController* controller = new CCComController();
    controller->setAccelerometerEnabled(true);
    controller->release();
    EXPECT_EQ(engine::AccelerometerDispatcher::sharedAccelerometerDispather()->delegate_(), nullptr);
}

TEST_F(ComponentsTest, ControllerEnterSchedulesTheOwnersUpdate) {
    CCComController* alone = CCComController::create();
    alone->onEnter();  // no owner: nothing
    engine::RefPtr<CCNode> owner = scenetest::newNode();
    // The starting state is checked first, so that the true below can be put down to the
    // component.
    EXPECT_FALSE(engine::CCDirector::sharedDirector()->getScheduler()->isUpdateScheduledForTarget(owner.get()));
    // Adding the component enters it, and what gets scheduled is the owner's update, not the
    // controller's; that is why the scheduler is asked about the owner.
    owner->addComponent(CCComController::create());
    EXPECT_TRUE(engine::CCDirector::sharedDirector()->getScheduler()->isUpdateScheduledForTarget(owner.get()));
    owner->removeComponent("CCComController");
    EXPECT_TRUE(engine::CCDirector::sharedDirector()->getScheduler()->isUpdateScheduledForTarget(owner.get()));  // exit changes nothing
    // The scheduler is shared and removal leaves the owner scheduled, so the test takes it off
    // itself; otherwise the entry would carry over into later tests.
    owner->unscheduleUpdate();
}

}  // namespace
}  // namespace readertest
