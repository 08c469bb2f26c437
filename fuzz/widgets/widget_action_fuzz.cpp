// Action data read against a small fixed tree (widgets with action tags 0 to 3), then every
// node built, played for 30 frames, moved to fuzz-chosen times and stopped.
//
// Input: a selector byte (bit 0: binary form), four time bytes (t = byte / 16 seconds), then
// the "animation" value as JSON text or as a binary file whose root is the animation node.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/CCArray.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/reader/actions/ActionManager.h"
#include "extensions/widgets/reader/actions/ActionObject.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_action_fuzz {

namespace {

using namespace engine::extension;

engine::ui::Layout* fixedTree() {
    engine::ui::Layout* root = engine::ui::Layout::create();
    root->setSize(engine::CCSize(200, 200));
    root->setActionTag(0);
    engine::ui::Widget* parent = root;
    for (int tag = 1; tag <= 3; ++tag) {
        engine::ui::Layout* child = engine::ui::Layout::create();
        child->setSize(engine::CCSize(40, 40));
        child->setActionTag(tag);
        parent->addChild(child);
        parent = child;
    }
    return root;
}

void play(const char* fileName, const float times[4]) {
    engine::CCArray* list = ActionManager::getInstance()->getActionList(fileName);
    if (list == nullptr) return;
    for (unsigned a = 0; a < list->count(); ++a) {
        auto* action = static_cast<ActionObject*>(list->objectAtIndex(a));
        for (const auto& node : action->getActionNodeList()) {
            node->buildAction();
            node->playAction();
        }
    }
    for (int frame = 0; frame < 30; ++frame) engine::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
    for (unsigned a = 0; a < list->count(); ++a) {
        auto* action = static_cast<ActionObject*>(list->objectAtIndex(a));
        for (const auto& node : action->getActionNodeList()) {
            for (int i = 0; i < 4; ++i) node->updateToTime(times[i]);
            node->isActionDone();
            node->stopAction();
        }
    }
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(widget_action_fuzz)(int*, char***) {
    widgetfuzz::initialise();
    return 0;
}

ENGINE_FUZZ_TARGET(widget_action_fuzz)(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const bool binary = (data[0] & 1) != 0;
    float times[4];
    for (int i = 0; i < 4; ++i) times[i] = static_cast<float>(data[1 + i]) / 16.0f;
    const char* body = reinterpret_cast<const char*>(data) + 5;
    const size_t length = size - 5;
    widgetfuzz::runOne([&] {
        DictionaryHelper::TypeReport report("fuzz-actions");
        engine::RefPtr<engine::ui::Layout> root(fixedTree());
        root->onEnter();
        if (binary) {
            ExportLoader loader;
            loader.ReadBinaryBuffer(body, length);
            ActionManager::getInstance()->initWithBinary("fuzz.csb", root.get(), &loader, loader.GetRootExportNode());
            play("fuzz.csb", times);
        } else {
            rapidjson::Document document;
            DictionaryHelper::parse(document, body, length);
            ActionManager::getInstance()->initWithDictionary("fuzz.json", document, root.get());
            play("fuzz.json", times);
        }
        root->onExit();
        root->removeAllChildrenWithCleanup(true);
    });
    return 0;
}

}  // namespace widget_action_fuzz
