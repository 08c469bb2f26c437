// The editor scene components' records handed to serialize.  The first byte picks the
// component (its value modulo 4: attribute, audio, controller, render) and the form (its value
// divided by 4, modulo 3: JSON text; JSON text turned into the binary form by our writer; raw
// binary).  Names resolve inside a scratch bundle holding a few valid files of every kind the
// records name.  A render node is also put into an owner and taken out again.  Sounds go to a
// sink that plays nothing.  Nothing may crash, hang or leak.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/CCNode.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/widgets/reader/components/CCComAttribute.h"
#include "extensions/widgets/reader/components/CCComAudio.h"
#include "extensions/widgets/reader/components/CCComController.h"
#include "extensions/widgets/reader/components/CCComRender.h"
#include "extensions/widgets/reader/components/SerializeData.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"
#include "tools/armature/ExportWriter.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/widgets/WidgetWriter.h"
#include "tools/world/ParticleWriters.h"
#include "tools/world/TmxWriters.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_component_fuzz {

namespace {

class SilentSink : public engine::extension::CCComAudio::Sink {
public:
    void preloadBackgroundMusic(const char*) override {}
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void stopAllEffects() override {}
    void preloadEffect(const char*) override {}
};

void writeBundle(const std::string& root) {
    std::filesystem::create_directories(root + "/ui");
    const spritewriters::Rgba red{255, 0, 0, 255};
    spritewriters::writeEdgeTile(root + "/a.png", 8, 8, red, red);
    spritewriters::writeSheet(root, "sheet", spritewriters::standardSheet(), {});
    worldwriters::writeDemoTileMapAssets(root);
    worldwriters::writeDemoParticleAssets(root);
    widgetwriters::writeBytes(root + "/rig.ExportJson", armaturewriters::toExportJson(armaturewriters::rigTree()));
    widgetwriters::writeBytes(root + "/rig.csb", armaturewriters::toCsb(armaturewriters::rigTree(), false));
    const widgetwriters::ExportValue ui = widgetwriters::widgetFile(
        "1.2.0.0", 100, 80, {}, widgetwriters::widget("Layout", widgetwriters::ExportValue::object({})));
    widgetwriters::writeBytes(root + "/ui/panel.json", widgetwriters::toWidgetJson(ui));
    widgetwriters::writeBytes(root + "/ui/panel.csb", widgetwriters::toWidgetCsb(ui, false));
    widgetwriters::writeBytes(root + "/attr.json", "{\"hp\": 10}");
    widgetwriters::writeBytes(root + "/sound.ogg", "x");
}

engine::CCComponent* makeComponent(int which) {
    switch (which) {
    case 0: return engine::extension::CCComAttribute::create();
    case 1: return engine::extension::CCComAudio::create();
    case 2: return engine::extension::CCComController::create();
    default: return engine::extension::CCComRender::create();
    }
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(widget_component_fuzz)(int*, char***) {
    widgetfuzz::initialise();
    // A scratch bundle for the whole run, removed when the run ends.
    static char pattern[] = "/tmp/widget-component-fuzz-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (root == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(pattern); });
    writeBundle(root);
    engine::CCFileUtilsLinux::setBundleRoot(root);
    engine::CCFileUtils::purgeFileUtils();
    static SilentSink sink;
    engine::extension::CCComAudio::setSink(&sink);
    return 0;
}

ENGINE_FUZZ_TARGET(widget_component_fuzz)(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int which = data[0] % 4;
    const int form = (data[0] / 4) % 3;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    widgetfuzz::runOne([&] {
        engine::extension::SerializeData record;
        rapidjson::Document document;
        std::string bytes;
        engine::extension::ExportLoader loader;
        if (form == 0) {
            if (engine::extension::DictionaryHelper::parse(document, body.data(), body.size())) record.value = &document;
        } else {
            if (form == 1) {
                bool ok = false;
                const armaturewriters::ExportValue tree = armaturewriters::ExportValue::fromJsonText(body, &ok);
                if (ok) bytes = armaturewriters::toCsb(tree, false);
            } else {
                bytes = body;
            }
            if (!bytes.empty() && loader.ReadBinaryBuffer(bytes.data(), bytes.size())) {
                const engine::extension::ExportNode* root = loader.GetRootExportNode();
                record.node = root->GetChildArray(&loader);
                record.childCount = root->GetChildNum(&loader);
                record.loader = &loader;
            }
        }
        engine::CCComponent* component = makeComponent(which);
        component->serialize(&record);
        engine::CCNode* owner = engine::CCNode::create();
        owner->addComponent(component);
        owner->removeComponent(component);
        owner->unscheduleUpdate();
    });
    engine::extension::resetArmatureDataForTesting();
    engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::CCTextureCache::purgeSharedTextureCache();
    return 0;
}

}  // namespace widget_component_fuzz
