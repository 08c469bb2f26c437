// The reader's records, its byte buffer and the loader library.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCControlLoaders.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace engine;

// The expected columns hold what each getter must return. A getter of the wrong kind answers zero
// or false instead of converting, so the value made from -7 gives 0 as a float and the one made
// from 2.5f gives 0 as an int.
TEST(CCBValueTest, EachKindAnswersItsOwnGetterAndRefusesTheOthers) {
    enginetest::ensurePool();
    struct Case {
        CCBValue* value;
        int type;
        int asInt;
        float asFloat;
        bool asBool;
        unsigned char asByte;
    };
    const Case cases[] = {
        {CCBValue::create(-7), CCBValue::kIntValue, -7, 0, false, 0},
        {CCBValue::create(2.5f), CCBValue::kFloatValue, 0, 2.5f, false, 0},
        {CCBValue::create(true), CCBValue::kBoolValue, 0, 0, true, 0},
        {CCBValue::create(static_cast<unsigned char>(255)), CCBValue::kUnsignedCharValue, 0, 0, false, 255},
        {CCBValue::create("text"), CCBValue::kStringValue, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The refusal flags outlive one pass of the loop, so they are reset for each row;
        // otherwise a refusal already logged for an earlier value could be missing from this row's
        // count.
        resetRefusalOnceFlags();
        enginetest::LogCapture log;
        EXPECT_EQ(c.value->getType(), c.type);
        EXPECT_EQ(c.value->getIntValue(), c.asInt);
        EXPECT_EQ(c.value->getFloatValue(), c.asFloat);
        EXPECT_EQ(c.value->getBoolValue(), c.asBool);
        EXPECT_EQ(c.value->getByteValue(), c.asByte);
        // Every getter but the value's own is refused with one line.
        EXPECT_EQ(log.count("refused: "), c.type == CCBValue::kStringValue ? 4u : 3u) << c.type;
    }
    // The table has no column for text, so the string's own getter is checked here.
    EXPECT_STREQ(CCBValue::create("text")->getStringValue(), "text");
    EXPECT_FALSE(CCBValue::create(false)->getBoolValue());
    enginetest::drainPool();
}

// The live object count is taken first and compared at the end, so a reference kept too long by
// any record shows up as a difference even where no single check looks at it.
TEST(CCBRecordsTest, KeyframeValueAndChannelsKeepOneReferenceEach) {
    enginetest::ensurePool();
    const int64_t before = CCObject::liveObjectCount();
    {
        CCBKeyframe* keyframe = new CCBKeyframe();
        CCString* value = new CCString("v");
        keyframe->setValue(value);
        keyframe->setValue(value);  // the same value twice stays alive
        // One reference belongs to this test and one to the keyframe. A setter that retained again
        // without releasing the old value would give 3.
        EXPECT_EQ(value->retainCount(), 2u);
        value->release();
        // The test's own reference is gone by now, so the string is readable only because the
        // keyframe still holds it.
        EXPECT_STREQ(static_cast<CCString*>(keyframe->getValue())->getCString(), "v");
        keyframe->release();

        CCBSequence* seq = new CCBSequence();
        EXPECT_EQ(seq->getChainedSequenceId(), 0);
        CCBSequenceProperty* channel = new CCBSequenceProperty();
        EXPECT_STREQ(channel->getName(), "");
        EXPECT_EQ(channel->getKeyframes()->count(), 0u);
        seq->setCallbackChannel(channel);
        seq->setSoundChannel(channel);
        // The creator, the callback slot and the sound slot hold one reference each. Releasing the
        // creator's leaves two, and both must go when the sequence is released.
        EXPECT_EQ(channel->retainCount(), 3u);
        channel->release();
        seq->release();

        // A null pointer with size 0 is valid input and gives an object with no buffer.
        CCData* empty = new CCData(nullptr, 0);
        EXPECT_EQ(empty->getSize(), 0u);
        EXPECT_EQ(empty->getBytes(), nullptr);
        empty->release();
        const unsigned char bytes[] = {1, 2, 3};
        CCData* data = new CCData(bytes, 3);
        ASSERT_EQ(data->getSize(), 3u);
        // The data object keeps its own copy, so the caller's array need not outlive it.
        EXPECT_NE(data->getBytes(), bytes);
        EXPECT_EQ(data->getBytes()[2], 3);
        data->release();
    }
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(CCBFileTest, TheEmbeddedNodeIsReleasedWithThePlaceholder) {
    enginetest::ensurePool();
    // The director has to exist before the baseline is taken. If the first node created it later,
    // it would still be alive at the end and be counted as a leak. The drain that follows clears
    // pending objects, whose later release would lower the count instead.
    CCDirector::sharedDirector();  // nodes use the director's scheduler, made on first use
    enginetest::drainPool();
    const int64_t before = CCObject::liveObjectCount();
    CCBFile* file = new CCBFile();
    CCNode* embedded = new CCNode();
    file->setCCBFileNode(embedded);
    // From here the placeholder holds the only reference to the node, so releasing the placeholder
    // must free both objects.
    embedded->release();
    EXPECT_EQ(file->getCCBFileNode(), embedded);
    file->release();
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(CCNodeLoaderLibraryTest, TheDefaultLibraryResolvesTheStandardNamesOnly) {
    enginetest::ensurePool();
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    std::vector<std::string> names;
    for (const auto& entry : library->loaders()) names.push_back(entry.first);
    // Ordered by name: the engine's classes and the extension controls.
    const std::vector<std::string> expected = {"CCBFile",         "CCControlButton", "CCLabelBMFont",   "CCLabelTTF",
                                               "CCLayer",         "CCLayerColor",    "CCLayerGradient", "CCMenu",
                                               "CCMenuItemImage", "CCNode",          "CCParticleSystemQuad",
                                               "CCScale9Sprite",  "CCScrollView",    "CCSprite"};
    // The whole list is compared, order included, so a loader added to the default library must
    // also be added to the expected names at its sorted place.
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected) EXPECT_NE(library->getCCNodeLoader(name.c_str()), nullptr) << name;
    // Lookup needs the exact full name: a beginning such as CCControl, a different case, a
    // trailing space and the empty string all find nothing.
    for (const char* name : {"CCControl", "CCEditBox", "CCTableView", "CCMenuItem", "ccnode", "CCScale9Sprite ", ""}) {
        EXPECT_EQ(library->getCCNodeLoader(name), nullptr) << name;
    }
    // The checks above only show that some loader is found; these casts show that the name leads
    // to a loader of the matching type.
    EXPECT_NE(dynamic_cast<CCScale9SpriteLoader*>(library->getCCNodeLoader("CCScale9Sprite")), nullptr);
    EXPECT_NE(dynamic_cast<CCScrollViewLoader*>(library->getCCNodeLoader("CCScrollView")), nullptr);
    EXPECT_NE(dynamic_cast<CCControlButtonLoader*>(library->getCCNodeLoader("CCControlButton")), nullptr);
    EXPECT_NE(dynamic_cast<CCLayerColorLoader*>(library->getCCNodeLoader("CCLayerColor")), nullptr);
    EXPECT_NE(dynamic_cast<CCMenuItemImageLoader*>(library->getCCNodeLoader("CCMenuItemImage")), nullptr);
    EXPECT_NE(dynamic_cast<CCParticleSystemQuadLoader*>(library->getCCNodeLoader("CCParticleSystemQuad")), nullptr);
    enginetest::drainPool();
}

TEST(CCNodeLoaderLibraryTest, TheFirstRegistrationWinsAndDuplicatesLeakNothing) {
    enginetest::ensurePool();
    const int64_t before = CCObject::liveObjectCount();
    {
        CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
        CCNodeLoader* first = new CCNodeLoader();
        CCNodeLoader* second = new CCLayerLoader();
        library->registerCCNodeLoader("CommonInfo", first);
        library->registerCCNodeLoader("CommonInfo", second);
        library->registerCCNodeLoader("CommonInfo", second);
        EXPECT_EQ(library->getCCNodeLoader("CommonInfo"), first);
        // The creator and the library hold one reference each to the first loader. The second
        // stays at 1 after two refused registrations, so a refusal retains nothing and its caller
        // still owns the loader.
        EXPECT_EQ(first->retainCount(), 2u);
        EXPECT_EQ(second->retainCount(), 1u);
        first->release();
        second->release();
        library->release();
    }
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(CCNodeLoaderLibraryTest, NamesThatShareABeginningStayApartThroughRegistrationsAndRemovals) {
    enginetest::ensurePool();
    const int64_t before = CCObject::liveObjectCount();
    {
        CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
        // The names are registered out of order and include the empty string, which is a valid key
        // here, and several names that begin with another one, such as Pan, Panel and PanelA.
        const std::vector<std::string> names = {"Panel", "PanelB", "Pan", "Zed", "", "PanelA", "A", "Panel2"};
        std::map<std::string, CCNodeLoader*> expected;
        for (const std::string& name : names) {
            CCNodeLoader* loader = new CCNodeLoader();
            library->registerCCNodeLoader(name.c_str(), loader);
            // The library becomes the sole owner, so the pointer stored in the map below is good
            // only until that name is unregistered.
            loader->release();
            expected[name] = loader;
        }
        // Compares the library with a std::map after each step, both by listing and by lookup. The
        // map sorts its keys, so the listing must come out in the same order.
        auto check = [&](const char* step) {
            std::vector<std::string> listed;
            for (const auto& entry : library->loaders()) {
                listed.push_back(entry.first);
                // This comparison is what catches a name the library should not list: indexing the
                // map adds a null entry for it, which the list built afterwards would then contain
                // too.
                EXPECT_EQ(entry.second, expected[entry.first]) << step << " " << entry.first;
            }
            std::vector<std::string> wanted;
            for (const auto& entry : expected) wanted.push_back(entry.first);
            EXPECT_EQ(listed, wanted) << step;
            // Besides the registered names, this asks for absent ones that sort between or after
            // them: Pane falls between Pan and Panel, Panel1 between Panel and Panel2, and a after
            // Zed.
            for (const char* name : {"Panel", "PanelB", "Pan", "Zed", "", "PanelA", "A", "Panel2", "P", "Panel1", "PanelC",
                                     "Zz", "a", "Pane"}) {
                auto it = expected.find(name);
                EXPECT_EQ(library->getCCNodeLoader(name), it == expected.end() ? nullptr : it->second)
                    << step << " " << name;
            }
        };
        check("registered");
        // Nope was never registered and the second PanelA is already gone; both removals must
        // change nothing.
        for (const char* name : {"PanelA", "Pan", "Nope", "Zed", "PanelA"}) {
            library->unregisterCCNodeLoader(name);
            expected.erase(name);
            check(name);
        }
        // Pan was removed in the loop above, so the name is free and the rule that the first
        // registration wins does not block the new loader.
        CCNodeLoader* again = new CCNodeLoader();
        library->registerCCNodeLoader("Pan", again);
        again->release();
        expected["Pan"] = again;
        check("registered again");
        library->release();
    }
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(CCNodeLoaderLibraryTest, ALoaderThatNeverHeldCustomPropertiesGivesAnEmptyDictionary) {
    enginetest::ensurePool();
    CCDirector::sharedDirector();  // nodes use the director's scheduler, made on first use
    enginetest::drainPool();
    const int64_t before = CCObject::liveObjectCount();
    {
        CCNodeLoader* loader = new CCLayerLoader();
        CCDictionary* customs = loader->getCustomProperties();
        ASSERT_NE(customs, nullptr);
        EXPECT_EQ(customs->count(), 0u);
        EXPECT_EQ(loader->getCustomProperties(), customs);  // the same one every time
        // Loading works with both arguments null. The returned node is not released here; the pool
        // drain further down has to free it before the count is compared.
        EXPECT_NE(loader->loadNode(nullptr, nullptr), nullptr);
        // Loading a node must not replace the dictionary already handed out.
        EXPECT_EQ(loader->getCustomProperties(), customs);
        // A loader never asked makes none and frees cleanly.
        CCNodeLoader* unused = new CCNodeLoader();
        EXPECT_NE(unused->loadNode(nullptr, nullptr), nullptr);
        unused->release();
        loader->release();
        enginetest::drainPool();
    }
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(CCBReaderPathTest, PathComponentsAndExtensions) {
    struct Case {
        const char* path;
        const char* last;
        const char* stem;
    };
    // Only the last dot after the last slash starts an extension, so a.b.c loses just .c. A path
    // ending in a slash has an empty last component and keeps its full text as the stem.
    const Case cases[] = {
        {"ccb/CommonInfo.ccbi", "CommonInfo.ccbi", "ccb/CommonInfo"},
        {"ui.v2/Panel", "Panel", "ui.v2/Panel"},  // a dot of a folder starts no extension
        {"ui.v2/Panel.ccb", "Panel.ccb", "ui.v2/Panel"},
        {"plain", "plain", "plain"},
        {"a.b.c", "a.b.c", "a.b"},
        {"dir/", "", "dir/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCBReader::lastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(CCBReader::deletePathExtension(c.path), c.stem) << c.path;
    }
    EXPECT_TRUE(CCBReader::endsWith("a.ccbi", ".ccbi"));
    // The suffix comparison is case sensitive.
    EXPECT_FALSE(CCBReader::endsWith("a.CCBI", ".ccbi"));
}

}  // namespace
