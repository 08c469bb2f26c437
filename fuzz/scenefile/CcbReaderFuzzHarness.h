#pragma once
// The engine's scene-file reader driven by bytes, shared by its fuzz targets: each input is
// read with a fresh loader library (newLibrary), a recording owner and reader
// fallbacks; a tree that reads is entered, its timelines stepped for a few frames, then
// cleaned up.  Resources and sub-files are looked up in a scratch folder that the target may
// fill first.  Nothing may crash, hang, leak or touch GL.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "fuzz/FuzzScratch.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"

namespace ccbfuzz {

struct Target {
    const char* name;  // the scratch folder's prefix and the fault line's
    bool realButton;   // the push button's real loader instead of the recording one
    // Called once before any input with the scratch folder, for what inputs may reach (files
    // they name, seams); may be null.
    void (*prepare)(const std::string& scratch);
};

// A new library: the real CCNode, CCLayer, CCMenu, CCBFile, CCScrollView and CCScale9Sprite
// loaders, the real push-button loader when `realButton`, and the recording loader under
// every other standard class name (their real loaders need GL or files).
inline engine::CCNodeLoaderLibrary* newLibrary(bool realButton) {
    engine::CCNodeLoaderLibrary* library = engine::CCNodeLoaderLibrary::library();
    library->registerCCNodeLoader("CCNode", engine::CCNodeLoader::loader());
    library->registerCCNodeLoader("CCLayer", engine::CCLayerLoader::loader());
    library->registerCCNodeLoader("CCMenu", engine::CCMenuLoader::loader());
    library->registerCCNodeLoader("CCBFile", engine::CCBFileLoader::loader());
    library->registerCCNodeLoader("CCScrollView", engine::CCScrollViewLoader::loader());
    library->registerCCNodeLoader("CCScale9Sprite", engine::CCScale9SpriteLoader::loader());
    if (realButton) library->registerCCNodeLoader("CCControlButton", engine::CCControlButtonLoader::loader());
    // A name registered before keeps its loader.
    for (const char* name : {"CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont", "CCLabelTTF",
                             "CCMenuItemImage", "CCParticleSystemQuad", "CCControlButton"}) {
        library->registerCCNodeLoader(name, scenefiletest::RecordingLoader::loader());
    }
    return library;
}

// The selector names of the seed files resolve, so mutated files keep reaching the binding
// and callback paths.
inline void resolveSeedSelectors(scenefiletest::Recorder& r) {
    r.menuSelectors = {"onOK", "onAccount", "onStart", "x"};
    r.callFuncSelectors = {"onOpened", "onEnd", "x"};
    r.controlSelectors = {"onOK", "x"};
}

inline int initialize(const Target& target) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    // Sound keyframes reach the sound engine: never a real device or the machine's settings.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_CONF", "/dev/null", 0);
    const std::string& scratch = fuzzsupport::makeScratchDir(target.name);
    if (target.prepare != nullptr) target.prepare(scratch);
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch});
    // Singletons the reader uses live for the whole run.
    engine::CCDirector::sharedDirector();
    engine::CCTextureCache::sharedTextureCache();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCAnimationCache::sharedAnimationCache();
    return 0;
}

inline int readOne(const Target& target, const uint8_t* data, size_t size) {
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    scenefiletest::EventLog events;
    scenefiletest::ReaderRecorder fallback(&events);
    resolveSeedSelectors(fallback);
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        auto* owner = new scenefiletest::RecordingOwner(&events);
        resolveSeedSelectors(*owner);
        fallback.ownerObject = owner;

        auto* reader = new engine::CCBReader(newLibrary(target.realButton), &fallback, &fallback, &fallback);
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
        std::fprintf(stderr, "%s: %zu GL calls\n", target.name, gl.count());
        abort();
    }
    return 0;
}

}  // namespace ccbfuzz
