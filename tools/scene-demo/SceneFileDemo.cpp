// The demo "scenefile": previews a compiled scene file (--file F.ccbi) as a screen would read
// it, through the default loader library.  A game class gets the loader of the standard class
// named by --class NAME=BASE; any other class without a loader is previewed as a CCLayer, with
// a log line.  The root goes into the running scene and runs its timelines, so --frames and
// --screenshot show the authored screen.
//
// The preview's owner takes every member and binds every menu and timeline callback aimed at
// the owner to a handler that only logs, so a file written for a screen class reads as it
// will in the game.  It is not the reader's fallback resolver: a callback aimed at the root
// would then call the owner's handler on the root.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// At most this many files (the file and its sub-files) are scanned for class names; the
// reader applies its own, stricter guards when it reads them.
constexpr size_t kMaxFilesScanned = 256;

class PreviewOwner : public CCNode, public CCBMemberVariableAssigner, public CCBSelectorResolver {
public:
    static PreviewOwner* create() {
        PreviewOwner* owner = new PreviewOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }

    bool onAssignCCBMemberVariable(CCObject*, const char* name, CCNode* node) override {
        CCLog("scene-demo: member \"%s\" bound (tag %d)", name, node->getTag());
        return true;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override {
        CCLog("scene-demo: menu selector \"%s\" bound", name);
        return menu_selector(PreviewOwner::onMenuItem);
    }
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char* name) override {
        CCLog("scene-demo: timeline callback \"%s\" bound", name);
        return callfuncN_selector(PreviewOwner::onTimelineCallback);
    }
    extension::SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override {
        return nullptr;
    }

    void onMenuItem(CCObject* sender) {
        CCNode* item = dynamic_cast<CCNode*>(sender);
        CCLog("scene-demo: menu item (tag %d) activated", item != nullptr ? item->getTag() : -1);
    }
    void onTimelineCallback(CCNode* node) {
        CCLog("scene-demo: timeline callback on a node (tag %d)", node != nullptr ? node->getTag() : -1);
    }
};

void collectClasses(const ccbi::Node& node, std::set<std::string>* classes, std::vector<std::string>* subFiles) {
    classes->insert(node.cls);
    if (node.cls == "CCBFile") {
        for (const ccbi::Property& property : node.props) {
            const auto* name = std::get_if<ccbi::StringValue>(&property.value);
            if (property.name == "ccbFile" && name != nullptr && !name->v.empty()) subFiles->push_back(name->v);
        }
    }
    for (const ccbi::Node& child : node.children) collectClasses(child, classes, subFiles);
}

// The class names of the file at `path` and of the sub-files it places, found as the reader
// finds them (the name with ".ccbi" for its extension, through the file layer).  Files that
// cannot be read or decoded add nothing: the reader reports them.
std::set<std::string> classesOf(const std::string& path) {
    std::set<std::string> classes;
    std::set<std::string> seen;
    std::vector<std::string> pending = {path};
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    while (!pending.empty() && seen.size() < kMaxFilesScanned) {
        const std::string full = files->fullPathForFilename(pending.back().c_str());
        pending.pop_back();
        if (full.empty() || !seen.insert(full).second) continue;
        unsigned long size = 0;
        unsigned char* bytes = files->getFileData(full.c_str(), "rb", &size);
        if (bytes == nullptr) continue;
        ccbi::File file;
        ccbi::Error error;
        const bool decoded = ccbi::decode(bytes, size, file, error);
        delete[] bytes;
        if (!decoded) continue;
        std::vector<std::string> subFiles;
        collectClasses(file.root, &classes, &subFiles);
        for (const std::string& name : subFiles) {
            if (!CCBReader::acceptResourceName(name)) continue;
            pending.push_back(CCBReader::deletePathExtension(name.c_str()) + ".ccbi");
        }
    }
    return classes;
}

// The default library, plus each --class NAME under its BASE's loader and every other class of
// the file without a loader under CCLayer's.  Null when a BASE has no loader.
CCNodeLoaderLibrary* previewLibrary(const DemoContext& context) {
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    for (const auto& entry : context.classes) {
        CCNodeLoader* base = library->getCCNodeLoader(entry.second.c_str());
        if (base == nullptr) {
            CCLog("scene-demo: --class %s=%s: \"%s\" has no loader", entry.first.c_str(), entry.second.c_str(),
                  entry.second.c_str());
            return nullptr;
        }
        library->registerCCNodeLoader(entry.first.c_str(), base);
    }
    CCNodeLoader* layer = library->getCCNodeLoader("CCLayer");
    for (const std::string& cls : classesOf(context.file)) {
        if (library->getCCNodeLoader(cls.c_str()) != nullptr) continue;
        CCLog("scene-demo: no loader for class \"%s\"; previewed as a CCLayer (--class %s=BASE picks another)",
              cls.c_str(), cls.c_str());
        library->registerCCNodeLoader(cls.c_str(), layer);
    }
    return library;
}

}  // namespace

CCScene* makeSceneFileDemo(const DemoContext& context) {
    if (context.file.empty()) {
        CCLog("scene-demo: the demo \"scenefile\" needs --file F.ccbi");
        return nullptr;
    }
    if (!demoFileReadable(context.file, "scene")) return nullptr;
    CCNodeLoaderLibrary* library = previewLibrary(context);
    if (library == nullptr) return nullptr;
    CCScene* scene = CCScene::create();
    PreviewOwner* owner = PreviewOwner::create();
    // The scene keeps the owner alive for as long as the screen's callbacks may reach it.
    scene->addChild(owner);

    CCBReader* reader = new CCBReader(library);
    CCNode* root = reader->readNodeGraphFromFile(context.file.c_str(), owner, context.design);
    reader->release();
    if (root == nullptr) {
        CCLog("scene-demo: cannot read the scene file \"%s\"", context.file.c_str());
        return nullptr;
    }
    scene->addChild(root);

    // The reader has started the auto-play timeline; a file without one plays its first.
    CCBAnimationManager* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
    if (manager != nullptr && manager->getAutoPlaySequenceId() == -1 && manager->getSequences() != nullptr &&
        manager->getSequences()->count() > 0) {
        CCBSequence* first = static_cast<CCBSequence*>(manager->getSequences()->objectAtIndex(0));
        CCLog("scene-demo: no auto-play timeline; playing \"%s\"", first->getName());
        manager->runAnimationsForSequenceId(first->getSequenceId(), 0);
    }
    return scene;
}

}  // namespace scenedemo
