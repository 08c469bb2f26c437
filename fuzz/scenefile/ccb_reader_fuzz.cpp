// Bytes read as a scene file by the engine's reader, without GL: the real CCNode, CCLayer,
// CCMenu, CCBFile, CCScrollView and CCScale9Sprite loaders, the recording loader under every
// other standard class name, a
// recording owner and reader fallbacks.  Resources and sub-files are looked up in an empty
// scratch folder, so they come back null.  A tree that reads is entered, its timelines stepped
// for a few frames, then cleaned up.  Nothing may crash, hang, leak or touch GL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCControlLoaders.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "fuzz/FuzzScratch.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"

namespace {

// Standard class names whose real loaders need GL or files; the recording loader stands in.
const char* const kRecordedClasses[] = {
    "CCLayerColor", "CCLayerGradient", "CCSprite",       "CCLabelBMFont", "CCLabelTTF",
    "CCMenuItemImage", "CCParticleSystemQuad", "CCControlButton",
};

// The selector names of the seed files resolve, so mutated files keep reaching the binding
// and callback paths.
void resolveSeedSelectors(scenefiletest::Recorder& r) {
    r.menuSelectors = {"onOK", "onAccount", "onStart", "x"};
    r.callFuncSelectors = {"onOpened", "onEnd", "x"};
    r.controlSelectors = {"onOK", "x"};
}

engine::CCNodeLoaderLibrary* fuzzLibrary() {
    engine::CCNodeLoaderLibrary* library = engine::CCNodeLoaderLibrary::library();
    library->registerCCNodeLoader("CCNode", engine::CCNodeLoader::loader());
    library->registerCCNodeLoader("CCLayer", engine::CCLayerLoader::loader());
    library->registerCCNodeLoader("CCMenu", engine::CCMenuLoader::loader());
    library->registerCCNodeLoader("CCBFile", engine::CCBFileLoader::loader());
    library->registerCCNodeLoader("CCScrollView", engine::CCScrollViewLoader::loader());
    library->registerCCNodeLoader("CCScale9Sprite", engine::CCScale9SpriteLoader::loader());
    for (const char* name : kRecordedClasses) {
        library->registerCCNodeLoader(name, scenefiletest::RecordingLoader::loader());
    }
    return library;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    // Sound keyframes reach the sound engine: never a real device or the machine's settings.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_CONF", "/dev/null", 0);
    const std::string& scratch = fuzzsupport::makeScratchDir("ccb_reader_fuzz");
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch});
    // Singletons the reader uses live for the whole run.
    engine::CCDirector::sharedDirector();
    engine::CCTextureCache::sharedTextureCache();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCAnimationCache::sharedAnimationCache();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    scenefiletest::EventLog events;
    scenefiletest::ReaderRecorder fallback(&events);
    resolveSeedSelectors(fallback);
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        auto* owner = new scenefiletest::RecordingOwner(&events);
        resolveSeedSelectors(*owner);
        fallback.ownerObject = owner;

        auto* reader = new engine::CCBReader(fuzzLibrary(), &fallback, &fallback, &fallback);
        reader->autorelease();
        auto* bytes = new engine::CCData(data, size);
        engine::CCNode* root = reader->readNodeGraphFromData(bytes, owner, engine::CCSize(333, 200));
        bytes->release();
        if (root != nullptr) {
            root->retain();
            root->onEnter();
            engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
            for (int i = 0; i < 8; ++i) scheduler->update(0.25f);
            root->onExit();
            // Running actions and their nodes keep each other alive until clean-up.
            root->cleanup();
            root->release();
        }
        owner->release();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    // The reader builds nodes only: any GL call is a fault.
    if (gl.count() != 0) {
        std::fprintf(stderr, "ccb_reader_fuzz: %zu GL calls\n", gl.count());
        abort();
    }
    return 0;
}
