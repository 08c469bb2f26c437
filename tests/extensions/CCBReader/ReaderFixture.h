#pragma once
// Shared set-up of the scene-file reader tests: documents written with the ccbi writer, a
// bundle folder the file layer searches, and reads with a fresh library and reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/format/Document.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace ccbreadertest {

using ccbitest::prop;

// The bytes of a document; a document the writer refuses fails the test.
inline std::vector<uint8_t> bytesOf(const ccbi::File& file) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ccbi::write(file, bytes, error)) << error;
    return bytes;
}

inline ccbi::Node node(const std::string& cls, std::vector<ccbi::Property> props = {},
                       std::vector<ccbi::Node> children = {}) {
    ccbi::Node n;
    n.cls = cls;
    n.props = std::move(props);
    n.children = std::move(children);
    return n;
}

inline ccbi::File fileOf(ccbi::Node root) {
    ccbi::File f;
    f.root = std::move(root);
    return f;
}

class ReaderFixture : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        scenefiletest::prepareReaderSingletons();
    }
    void TearDown() override {
        releaseRoots();
        delete recorder;
        recorder = nullptr;
        scenefiletest::RecordingNode::sharedLog = nullptr;
        enginetest::drainPool();
        BundleFixture::TearDown();
    }

    // A fresh default library, plus the given extra registrations.
    engine::CCNodeLoaderLibrary* library() {
        engine::CCNodeLoaderLibrary* lib = engine::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        lib->registerCCNodeLoader("RecordingNode", scenefiletest::RecordingNodeLoader::loader());
        return lib;
    }

    // Reads `bytes` with a new reader over `lib` (the default library when null), the reader
    // recorder as its assigner, resolver and listener when `withReaderRecorder`.
    engine::CCNode* read(const std::vector<uint8_t>& bytes, engine::CCObject* owner = nullptr,
                         engine::CCNodeLoaderLibrary* lib = nullptr, bool withReaderRecorder = false,
                         engine::CCSize container = engine::CCSize(333, 200)) {
        if (lib == nullptr) lib = library();
        if (withReaderRecorder && recorder == nullptr) recorder = new scenefiletest::ReaderRecorder(&events);
        if (recorder != nullptr) recorder->ownerObject = owner;
        engine::CCBReader* reader = withReaderRecorder ? new engine::CCBReader(lib, recorder, recorder, recorder)
                                                       : new engine::CCBReader(lib);
        engine::CCData* data = new engine::CCData(bytes.data(), bytes.size());
        engine::CCNode* root = reader->readNodeGraphFromData(data, owner, container);
        data->release();
        lastReader = reader;
        reader->autorelease();
        if (root != nullptr) roots.emplace_back(root);
        return root;
    }

    // Ends the timelines of every root read so far (clean-up, as leaving the scene does) and
    // drains the pool: running actions and their nodes keep each other alive until then.
    void releaseRoots() {
        for (auto& root : roots) root->cleanup();
        roots.clear();
        enginetest::drainPool();
    }
    engine::CCNode* read(const ccbi::File& file, engine::CCObject* owner = nullptr,
                         engine::CCNodeLoaderLibrary* lib = nullptr, bool withReaderRecorder = false,
                         engine::CCSize container = engine::CCSize(333, 200)) {
        return read(bytesOf(file), owner, lib, withReaderRecorder, container);
    }

    // Writes a document into the bundle under `name`.
    void putScene(const std::string& name, const ccbi::File& file) {
        const std::vector<uint8_t> bytes = bytesOf(file);
        put(name, std::string(bytes.begin(), bytes.end()));
    }

    scenefiletest::EventLog events;
    scenefiletest::ReaderRecorder* recorder = nullptr;
    engine::CCBReader* lastReader = nullptr;
    std::vector<engine::RefPtr<engine::CCNode>> roots;
};

}  // namespace ccbreadertest
