// Render components drawn into their owner on the test context (320 x 320, black): a sprite,
// a sheet frame, the tile map, particles after 10 frames, the armature after 5 frames and a
// widget file in its host layer; each disappears when its component is removed.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/CCNode.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/widgets/reader/components/CCComRender.h"
#include "extensions/widgets/reader/components/SerializeData.h"
#include "tests/support/widgets/WidgetStage.h"
#include "tests/support/widgets/WidgetTestSupport.h"
#include "tests/support/writers/CompressionWriters.h"
#include "tests/support/writers/PvrWriters.h"
#include "tools/armature/ExportWriter.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/TouchGroup.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/widgets/WidgetDemoFile.h"
#include "tools/widgets/WidgetWriter.h"
#include "tools/world/ParticleWriters.h"
#include "tools/world/TmxWriters.h"

using engine::CCNode;
using engine::CCPoint;
using engine::extension::CCComRender;
using enginetest::Rgba;

// Named, not anonymous: the unity build shares one anonymous namespace with the other tests.
namespace componentsgl {

// SetUp() writes small assets of known size and colour, render() turns one record into a component
// on a node in the scene, and the tests count lit pixels in the drawn frame. The black background
// makes such a count equal to the area of what was drawn.
class RenderComponentsGL : public widgetstest::WidgetStage {
protected:
    void SetUp() override {
        setUpStage(320, 320);
        // A skip or fatal failure inside setUpStage() leaves only that function, so it has to be
        // asked about here before going on without a stage.
        if (IsSkipped() || HasFatalFailure()) return;
        // Armature data is shared by the process and outlives a test; clearing it on both sides
        // keeps one test's rig out of the next.
        engine::extension::resetArmatureDataForTesting();
        const std::string root = dir_.path();
        const unsigned char red[4] = {255, 0, 0, 255};
        ASSERT_TRUE(widgetstest::writeSolidPng(root + "/a.png", 40, 20, red));
        ASSERT_TRUE(spritewriters::writeSheet(root, "sheet", spritewriters::standardSheet(), {}));
        ASSERT_TRUE(worldwriters::writeDemoTileMapAssets(root));
        worldwriters::writeDemoParticleAssets(root);
        spritewriters::Sheet rig;
        rig.width = 64;
        rig.height = 64;
        const spritewriters::Rgba green{0, 255, 0, 255};
        // The three parts lie apart within the 64 x 64 sheet: body over x 0 to 32, arm over x 32
        // to 56 in the top 8 rows, hat from row 16 down.
        rig.frames = {spritewriters::sheetFrame("body.png", 0, 0, 32, 32, green, green),
                      spritewriters::sheetFrame("arm.png", 32, 0, 24, 8, green, green),
                      spritewriters::sheetFrame("hat.png", 32, 16, 8, 8, green, green)};
        spritewriters::SheetOptions options;
        options.textureFileName = "";
        ASSERT_TRUE(spritewriters::writeSheet(root, "rig0", rig, options));
        ASSERT_TRUE(widgetwriters::writeBytes(root + "/rig.ExportJson",
                                              armaturewriters::toExportJson(armaturewriters::rigTree())));
        // The directory must exist before the files are written into it. The picture goes beside
        // blue.csb, whose record names it as plain "blue.png".
        std::filesystem::create_directories(root + "/ui");
        const unsigned char blue[4] = {0, 0, 255, 255};
        ASSERT_TRUE(widgetstest::writeSolidPng(root + "/ui/blue.png", 30, 30, blue));
        const widgetwriters::ExportValue ui = widgetwriters::widgetFile(
            "1.2.0.0", 100, 100, {},
            widgetwriters::widget("Layout", widgetwriters::ExportValue::object({{"width", widgetwriters::ExportValue::number(100)},
                                                                               {"height", widgetwriters::ExportValue::number(100)}}),
                                  {widgetwriters::widget("ImageView", widgetwriters::ExportValue::object(
                                                                          {{"x", widgetwriters::ExportValue::number(50)},
                                                                           {"y", widgetwriters::ExportValue::number(50)},
                                                                           {"fileNameData", widgetwriters::resource(0, "blue.png")}}))}));
        ASSERT_TRUE(widgetwriters::writeBytes(root + "/ui/blue.csb", widgetwriters::toWidgetCsb(ui, false)));
        // A white 4 x 4 texture in the compressed container.
        enginetest::PvrV2Writer pvr;
        pvr.width = pvr.height = 4;
        // 4 x 4 pixels of four bytes each make 64 bytes, all 0xff, which is opaque white.
        pvr.data = std::string(4 * 4 * 4, '\xff');
        enginetest::CczWriter ccz;
        ccz.data = pvr.bytes();
        ASSERT_TRUE(ccz.writeFile(root + "/white.pvr.ccz"));
    }
    // The shared caches are emptied while the stage is still up; the base class takes it down
    // last.
    void TearDown() override {
        engine::extension::resetArmatureDataForTesting();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        WidgetStage::TearDown();
    }
    // A render component from a JSON record, on an owner at (x, y) in the scene.
    CCComRender* render(const std::string& classname, const std::string& path, const std::string& plist, int type,
                        float x, float y, const char* movement = nullptr) {
        // The record is joined from raw text without escaping, so the arguments must not contain
        // quotes or backslashes.
        std::string text = "{\"classname\": \"" + classname + "\", \"fileData\": {\"path\": \"" + path +
                           "\", \"plistFile\": \"" + plist + "\", \"resourceType\": " + std::to_string(type) + "}";
        // Without a movement the key is left out altogether, so the component meets a missing key
        // and not an empty one.
        if (movement != nullptr) text += std::string(", \"selectedactionname\": \"") + movement + "\"";
        text += "}";
        rapidjson::Document document;
        EXPECT_TRUE(engine::extension::DictionaryHelper::parse(document, text.data(), text.size()));
        engine::extension::SerializeData record;
        // The record only points at the local document, and both end with this function, so
        // serialize() has to run before the return.
        record.value = &document;
        CCComRender* component = CCComRender::create();
        EXPECT_TRUE(component->serialize(&record));
        owner_ = CCNode::create();
        owner_->setPosition(CCPoint(x, y));
        scene_->addChild(owner_);
        // The component is filled from its record first and attached afterwards, to an owner that
        // is already in the scene.
        owner_->addComponent(component);
        return component;
    }
    // The owner made by the latest render() call. Earlier owners stay in the scene, so a test
    // removes an old component through owner_ before rendering again if its pixels would disturb
    // the next count.
    CCNode* owner_ = nullptr;
};

TEST_F(RenderComponentsGL, SpriteAndSheetFrame) {
    CCComRender* sprite = render("CCSprite", "a.png", "", 0, 100, 100);
    expectAt(frame(), 100, 100, Rgba{255, 0, 0, 255});
    // The sprite covers x 80 to 120 and y 90 to 110, well inside the counted box, so exactly 800
    // lit pixels means that it is drawn whole and unscaled.
    EXPECT_EQ(litIn(frame(), 70, 80, 60, 40), 40 * 20);
    owner_->removeComponent(sprite);
    EXPECT_EQ(litIn(frame(), 70, 80, 60, 40), 0);

    render("CCSprite", "plain.png", "sheet.plist", 1, 200, 200);
    // Here the picture is a frame named in the sheet's plist and not a file of its own. The frame
    // is 32 x 32, so 1024 pixels are lit.
    EXPECT_EQ(litIn(frame(), 170, 170, 60, 60), 32 * 32);

    // A sprite's texture may also come in the compressed container.
    render("CCSprite", "white.pvr.ccz", "", 0, 40, 280);
    expectAt(frame(), 40, 280, Rgba{255, 255, 255, 255});
    EXPECT_EQ(litIn(frame(), 20, 260, 40, 40), 4 * 4);
}

TEST_F(RenderComponentsGL, TileMapParticlesAndArmature) {
    render("CCTMXTiledMap", "ortho.tmx", "", 0, 0, 0);
    const enginetest::Image& map = frame();
    // 8 x 8 tiles of 32: the map covers (0, 0) to (256, 256); beyond it stays black.
    EXPECT_GT(litIn(map, 0, 224, 32, 32), 32 * 32 / 2);
    EXPECT_EQ(litIn(map, 260, 260, 50, 50), 0);
    // Removal also works by name, and the name is the record's classname. The empty count after it
    // shows that the drawn node left together with its component.
    owner_->removeComponent("CCTMXTiledMap");
    EXPECT_EQ(litIn(frame(), 0, 0, 256, 256), 0);

    render("CCParticleSystemQuad", "fountain.plist", "", 0, 160, 160);
    EXPECT_EQ(owner_->getChildrenCount(), 1u);
    // A fountain has nothing to show until particles have been emitted and have moved, hence the
    // steps, and the check asks only for some light, not an exact count.
    step(10);
    EXPECT_GT(litIn(frame(), 60, 60, 200, 200), 0);
    owner_->removeComponent("CCParticleSystemQuad");

    render("CCArmature", "rig.ExportJson", "", 0, 160, 160, "loop");
    step(5);
    EXPECT_GT(litIn(frame(), 60, 60, 200, 200), 0);
    owner_->removeComponent("CCArmature");
    // Covers the full screen, so it also shows that nothing of the map or the particles was left
    // behind.
    EXPECT_EQ(litIn(frame(), 0, 0, 320, 320), 0);
}

TEST_F(RenderComponentsGL, WidgetFileInItsHost) {
    render("GUIComponent", "ui/blue.csb", "", 0, 0, 0);
    const enginetest::Image& image = frame();
    expectAt(image, 50, 50, Rgba{0, 0, 255, 255});
    // Only the 30 x 30 picture in the middle is lit, so the count of 900 also shows that the
    // layout paints no background of its own.
    EXPECT_EQ(litIn(image, 0, 0, 100, 100), 30 * 30);
    owner_->removeComponent("GUIComponent");
    EXPECT_EQ(litIn(frame(), 0, 0, 100, 100), 0);
}

// The demo's text fields read through a render component, as the widgets demo shows them:
// a tap on the first field, "abc" and Return typed through the Linux text bridge.
class FieldLog : public engine::CCObject {
public:
    // Notes the event as "name:number", which lets one list show both the order of events and the
    // field each came from. The cast relies on the log being attached to text fields only.
    void on(engine::CCObject* sender, engine::ui::TextFieldEventType event) {
        seen.push_back(static_cast<engine::ui::TextField*>(sender)->getName() + std::string(":") + std::to_string(event));
    }
    std::vector<std::string> seen;
};

TEST_F(RenderComponentsGL, DemoFieldsTypedInto) {
    ASSERT_TRUE(widgetwriters::writeBytes(dir_.path() + "/ui/fields.json",
                                          widgetwriters::toWidgetJson(widgetdemo::demoFieldsFileTree())));
    // Installed for the test's life, whatever its checks find.
    struct Bridge {
        Bridge() { engine::platform::TextInputBridge::install(); }
        ~Bridge() {
            engine::platform::TextInputBridge::uninstall();
            engine::CCDirectorCaller::clearDeferredCallbacks();
        }
    } bridge;
    CCComRender* component = render("GUIComponent", "ui/fields.json", "", 0, 0, 0);
    // For this classname the component's node is the touch layer hosting the widgets, so the
    // file's own root is found one level below the layer's root widget.
    auto* host = static_cast<engine::ui::TouchGroup*>(component->getNode());
    engine::ui::Widget* root = host->getRootWidget()->getChildByName("fields.root");
    ASSERT_NE(root, nullptr);
    auto* field = dynamic_cast<engine::ui::TextField*>(root->getChildByName(widgetdemo::kFieldName));
    auto* secret = dynamic_cast<engine::ui::TextField*>(root->getChildByName(widgetdemo::kPasswordFieldName));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(secret, nullptr);
    FieldLog log;
    field->setTextFieldEventListener(&log, textfieldeventselector(FieldLog::on));
    // The second field reports to the same log, so an event that reached the wrong field would
    // show up in the list compared below.
    secret->setTextFieldEventListener(&log, textfieldeventselector(FieldLog::on));
    // White text on the fields' dark blue background.
    auto bright = [this](const enginetest::Image& image) {
        int count = 0;
        for (float y = 45; y < 75; y += 1) {
            for (float x = 20; x < 280; x += 1) {
                // The dark blue background has little red while white text has much, so the red
                // channel alone tells them apart.
                if (at(image, x, y).r > 150) ++count;
            }
        }
        return count;
    };
    step();
    // The baseline: with nothing bright before typing, the light counted at the end can only come
    // from the typed text.
    EXPECT_EQ(bright(frame()), 0);
    tap(CCPoint(150, 60));
    // The length counts bytes: three letters and the line break that stands for Return.
    engine::platform::TextInputBridge::typeText("abc\n", 4);
    step(2);
    EXPECT_STREQ(field->getStringValue(), "abc");
    EXPECT_FALSE(engine::platform::TextInputBridge::isActive());
    // Three entries in all, although three letters and Return were typed, and none of them from
    // the password field.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"demo.field:0", "demo.field:1", "demo.field:2"}));
    EXPECT_GT(bright(frame()), 20);
}

}  // namespace componentsgl
