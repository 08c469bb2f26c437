// The reader over whole files: the first pass over malformed files, structurally valid
// oddities, binding, relative layout, sub-files, golden files and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <typeinfo>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/CCBFile.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/extensions/CCBReader/ReaderFixture.h"

namespace ccbreadertest {
namespace {

using namespace engine;
using scenefiletest::RecordingLoader;
using scenefiletest::RecordingNode;
using scenefiletest::RecordingOwner;

// ---------------------------------------------------------------- hand-coded streams

std::vector<uint8_t> header(uint32_t version) {
    // The result ends just before the string count, so a caller appends that count next. With
    // version 5 it is six bytes long: four for the magic, one for the version and one for the
    // flag. That is why the count errors expected below name byte 6.
    ccbi::BitWriter w;
    for (char c : std::string("ibcc")) w.putByte(static_cast<uint8_t>(c));
    w.putUInt(version);
    w.putBool(false);
    return w.bytes();
}

// A file whose root is `depth` nested CCNode records.
std::vector<uint8_t> nested(int depth) {
    // The string table holds one entry, "CCNode" at index 0, and each record names its class by
    // that index. The child count is the last field of a record, so a child's record starts right
    // after its parent's count and the loop can write the whole chain without recursion.
    ccbi::BitWriter w;
    w.putRaw(header(5));
    w.putUInt(1);
    w.putUTF8("CCNode");
    w.putUInt(0);   // sequences
    w.putSInt(-1);  // auto-play
    for (int i = 0; i < depth; ++i) {
        w.putUInt(0);  // class
        w.putUInt(0);  // member kind
        w.putUInt(0);  // timelines
        w.putUInt(0);  // regular
        w.putUInt(0);  // extra
        // The innermost record closes the chain with a count of 0. For a depth of 3 the counts
        // written are 1, 1, 0.
        w.putUInt(i + 1 < depth ? 1 : 0);
    }
    return w.bytes();
}

// A file with every kind of record: timelines, channels, members, children and many types.
ccbi::File richFile() {
    // The third golden document is the base, and its root is changed to a class that logs into the
    // event list, so any binding or custom property call during a read becomes visible. The tests
    // that cut and mutate the bytes depend on the unchanged document being readable, so whatever
    // is added here must keep it so.
    ccbi::File f = ccbitest::goldenFiles()[2].document();
    f.root.cls = "RecordingNode";
    f.root.memberKind = ccbi::kTargetOwner;
    f.root.member = "m_pRoot";
    f.root.props.push_back(prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{100, 50, 1}));
    f.root.props.push_back(prop("speed", ccbi::kFloat, ccbi::FloatValue{1.5f}));
    f.root.extraProps.push_back(prop("tag", ccbi::kInteger, ccbi::IntValue{3}));
    ccbi::Node label = node("CCLabelTTF", {prop("string", ccbi::kText, ccbi::StringValue{"Hello"}),
                                           prop("fontSize", ccbi::kFloatScale, ccbi::FloatUnit{12, 0}),
                                           prop("color", ccbi::kColor3, ccbi::Color3{1, 2, 3})});
    ccbi::Node item = node("CCMenuItemImage",
                           {prop("block", ccbi::kBlock, ccbi::BlockValue{"onTap", ccbi::kTargetOwner}),
                            prop("isEnabled", ccbi::kCheck, ccbi::BoolValue{true})});
    f.root.children.push_back(node("CCLayerColor", {prop("opacity", ccbi::kByte, ccbi::ByteValue{128}),
                                                    prop("position", ccbi::kPosition,
                                                         ccbi::FloatPairUnit{10, 20, 4})},
                                   {label}));
    f.root.children.push_back(node("CCMenu", {}, {item}));
    // This sets the member on the copy of the menu already stored in the tree, so it has to follow
    // the push of the menu directly; another child pushed in between would receive the member
    // instead.
    f.root.children.back().memberKind = ccbi::kTargetOwner;
    f.root.children.back().member = "m_pMenu";
    return f;
}

// Live objects before and after a block that reads files and drains the pool.
class LiveCount {
public:
    // Build this when the pool has been drained. An object still waiting in the pool at this
    // moment is part of the baseline, and its later release would pull the difference below zero
    // and could hide a leak of the same size.
    LiveCount() : before_(CCObject::liveObjectCount()) {}
    int64_t delta() const {
        // Objects that were autoreleased during the measured reads are still alive until the pool
        // is drained, so without this step they would show up as leaks. The caller must have
        // dropped its own references as well, or they are counted.
        enginetest::drainPool();
        return CCObject::liveObjectCount() - before_;
    }

private:
    int64_t before_;
};

using ReaderTest = ReaderFixture;

// ---------------------------------------------------------------- malformed files

TEST_F(ReaderTest, MalformedFilesGiveNullBeforeAnythingIsBuilt) {
    // The first two streams stop right after the header. The expected message for them is the
    // version warning, so the version has to be rejected before the reader looks for a string
    // table that is not there.
    std::vector<uint8_t> version6 = header(6);
    std::vector<uint8_t> versionMax = header(0xFFFFFFFFu);
    std::vector<uint8_t> zeros = header(5);
    // Four zero bytes give 32 zero bits, and the 2, taken from its lowest bit up, adds one more
    // zero before its set bit: 32 + 1 = 33.
    for (uint8_t b : {0, 0, 0, 0, 2}) zeros.push_back(b);  // 33 zero bits in the string count
    ccbi::BitWriter hugeCount;
    hugeCount.putRaw(header(5));
    hugeCount.putUInt(1u << 31);

    ccbi::File badIndex = fileOf(node("RecordingNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})}));
    // The table is fixed by hand to two strings, so 0 and 1 are the valid indexes and the name
    // index 2 set below is the first one past the end.
    badIndex.stringCache = std::vector<std::string>{"RecordingNode", "tag"};
    badIndex.root.props[0].rawNameIndex = 2;
    ccbi::File type28 = fileOf(node("RecordingNode", {prop("a", ccbi::kInteger, ccbi::IntValue{1})}));
    // The raw type replaces the type byte of an otherwise ordinary property. The value is emptied
    // because the writer has no payload to match such a type.
    type28.root.props[0].rawType = 28;
    type28.root.props[0].value = ccbi::NoValue{};
    // This property also carries platform byte 2, which keeps an ordinary property from reaching
    // its handler. The expected message shows that the type is still checked for a property that
    // would be dropped anyway.
    ccbi::File type99 = fileOf(node("RecordingNode", {prop("a", ccbi::kInteger, ccbi::IntValue{1}, 2)}));
    type99.root.props[0].rawType = 99;
    type99.root.props[0].value = ccbi::NoValue{};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* log;  // the one message line, or null for none
    };
    const std::vector<Case> cases = {
        {"empty", {}, nullptr},
        {"short", {'i', 'b', 'c'}, nullptr},
        {"magic", {'i', 'b', 'c', 'd', 0x02, 0x00}, nullptr},
        {"version 6", version6, "WARNING! Incompatible ccbi file version (file: 6 reader: 5)"},
        {"version max", versionMax, "WARNING! Incompatible ccbi file version (file: 4294967295 reader: 5)"},
        {"33 zero bits", zeros, "CCBReader: malformed scene file (bad integer at byte 6)"},
        {"string count 2^31", hugeCount.bytes(), "CCBReader: malformed scene file (count at byte 6)"},
        {"string index", bytesOf(badIndex), "CCBReader: malformed scene file (string index at byte"},
        {"257 levels", nested(257), "CCBReader: malformed scene file (depth at byte"},
        {"type 28", bytesOf(type28), "Unexpected property type: '28'!"},
        {"type 99", bytesOf(type99), "Unexpected property type: '99'!"},
    };
    for (const Case& c : cases) {
        events.clear();
        // The count starts ahead of the inner scope, and the scope ends before the difference is
        // taken. The owner is released inside it, so what remains afterwards can come from the
        // read alone.
        LiveCount live;
        {
            enginetest::LogCapture log;
            RecordingOwner* owner = new RecordingOwner(&events);
            // Nodes are created by the loader during the read, so a test cannot hand them a log
            // directly. This static pointer is how they find it, and the fixture resets it in
            // TearDown.
            RecordingNode::sharedLog = &events;
            // The owner and the reader's recorder are both passed so that a member, a custom
            // property or a loaded signal delivered before the failure would leave a line in the
            // event list. The list must be empty after each malformed file.
            EXPECT_EQ(read(c.bytes, owner, nullptr, true), nullptr) << c.name;
            owner->release();
            const std::vector<std::string> lines = enginetest::messageLines(log);
            if (c.log == nullptr) {
                EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
            } else {
                // This has to be a fatal check because the next one indexes the first line.
                ASSERT_EQ(lines.size(), 1u) << c.name;
                EXPECT_NE(lines[0].find(c.log), std::string::npos) << c.name << ": " << lines[0];
            }
        }
        // Reading the first event is fine here: gtest evaluates the streamed message just when the
        // check fails, which is when the list has at least one entry.
        EXPECT_TRUE(events.empty()) << c.name << ": " << events[0];
        EXPECT_EQ(live.delta(), 0) << c.name;
    }
    // 256 levels are within the limit.
    EXPECT_NE(read(nested(256)), nullptr);
}

// A cut can fall inside any record, so this shows that the structure is checked to its end before
// a node is built or the owner is called. The loop stops one byte short of the full length, so
// even a file that lacks just its last byte must give null.
TEST_F(ReaderTest, EveryPrefixOfARichFileGivesNullAndLeavesNothing) {
    const std::vector<uint8_t> bytes = bytesOf(richFile());
    ASSERT_GT(bytes.size(), 150u);
    RecordingOwner* owner = new RecordingOwner(&events);
    RecordingNode::sharedLog = &events;
    // The complete file is read before the baseline is taken. It proves that a null for a prefix
    // is due to the cut, and objects that a first read may leave alive are then in the baseline
    // already. The tree is released and the events are cleared for the same reason.
    ASSERT_NE(read(bytes, owner), nullptr);
    releaseRoots();
    events.clear();
    enginetest::LogCapture quiet;
    LiveCount live;
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_EQ(read(ccbi::truncateBytes(bytes, n), owner), nullptr) << n;
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(live.delta(), 0);
    owner->release();
}

// Unlike a cut file, a mutated one may still be well formed, so the outcome of a single read is
// open: null and a tree are both accepted. What is fixed is that no read crashes and that the live
// count returns to its baseline once the trees are gone.
TEST_F(ReaderTest, SeededMutationsGiveNullOrATreeAndLeakNothing) {
    const std::vector<uint8_t> bytes = bytesOf(richFile());
    RecordingOwner* owner = new RecordingOwner(&events);
    RecordingNode::sharedLog = &events;
    read(bytes, owner);
    releaseRoots();
    enginetest::LogCapture quiet;
    LiveCount live;
    // The standard fixes the output of mt19937 for a given seed, and the plain remainder avoids
    // the library distributions, whose results may differ between implementations. The same 2000
    // inputs are therefore produced in each run, and a failure can be repeated.
    std::mt19937 rng(2024);
    int trees = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> mutated = bytes;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // One to four edits are made, and an edit flips a bit, overwrites a byte or inserts
            // one. None removes a byte, so the size stays above zero and the remainder is defined.
            // The position is drawn again per edit because an insertion changes the size.
            const size_t at = rng() % mutated.size();
            switch (rng() % 3) {
                case 0: mutated = ccbi::flipBit(mutated, at * 8 + rng() % 8); break;
                case 1: mutated[at] = static_cast<uint8_t>(rng()); break;
                default: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
            }
        }
        if (read(mutated, owner) != nullptr) ++trees;
        // The fixture keeps a reference to each tree that was read, so without this the accepted
        // trees would pile up over 2000 rounds. Releasing after every fiftieth round keeps their
        // number small.
        if (i % 50 == 0) releaseRoots();
    }
    // If no mutation gave a tree, the loop would have tested the refusal path alone and the leak
    // check would say nothing about trees that were built.
    EXPECT_GT(trees, 0);
    releaseRoots();
    EXPECT_EQ(live.delta(), 0);
    owner->release();
}

// ---------------------------------------------------------------- structurally valid files

TEST_F(ReaderTest, AChildWithNoLoaderIsSkippedAndTheReadStaysInStep) {
    // The class without a loader has a property and a child of its own, and a sibling follows it.
    // The reader must consume all of that subtree, since the sibling's record starts right behind
    // it; stopping early would read the sibling from the wrong bit.
    ccbi::Node foo = node("Foo", {prop("tag", ccbi::kInteger, ccbi::IntValue{9})},
                          {node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{8})})});
    ccbi::File f = fileOf(node("CCNode", {}, {foo, node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{5}),
                                                                   prop("rotation", ccbi::kDegrees,
                                                                        ccbi::FloatValue{12})})}));
    enginetest::LogCapture log;
    CCNode* root = read(f);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("no corresponding node loader for Foo"));
    // One child means that neither the unknown node nor its own child with tag 8 was attached. The
    // tag 5 and rotation 12 checked next prove that the sibling was read from its true start.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    CCNode* sibling = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    EXPECT_EQ(sibling->getTag(), 5);
    EXPECT_FLOAT_EQ(sibling->getRotation(), 12);

    log.clear();
    // For a root there is no parent to carry on with, so the same missing loader makes the whole
    // read give null.
    EXPECT_EQ(read(fileOf(node("Foo"))), nullptr);
    EXPECT_TRUE(log.contains("no corresponding node loader for Foo"));
}

TEST_F(ReaderTest, ValuesKeepTheirFileMeaning) {
    // Size type 9 is used as read; a float of type byte 6 is four IEEE bytes; a bool is any
    // non-zero byte; text ends at its first NUL; trailing bytes are ignored.
    ccbi::File f = fileOf(node("RecordingNode", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{10, 20, 9}),
                                                 prop("speed", ccbi::kFloat, ccbi::FloatValue{0}),
                                                 prop("flag", ccbi::kCheck, ccbi::BoolValue{false}),
                                                 prop("label", ccbi::kString, ccbi::StringValue{"abXcd"})}));
    // The raw bytes take the place of the typed value 0, so the event can only show 1.5 if they
    // were decoded. The 6 is the type byte and the rest is 0x3FC00000 with the low byte first,
    // which is 1.5 as an IEEE float.
    f.root.props[1].rawValue = std::vector<uint8_t>{6, 0x00, 0x00, 0xC0, 0x3F};
    // The typed value is false and the raw byte is 2, so a reader that compared with 1 would
    // report false.
    f.root.props[2].rawValue = std::vector<uint8_t>{2};
    std::vector<uint8_t> bytes = bytesOf(f);
    auto at = std::search(bytes.begin(), bytes.end(), std::begin("abXcd"), std::end("abXcd") - 1);
    ASSERT_NE(at, bytes.end());
    // Overwriting the X in the finished bytes leaves the stored length at five, which the
    // following data depends on. The text then reads a, b, NUL, c, d and is expected as "ab",
    // while the reader still steps over all five bytes.
    at[2] = 0;
    bytes.push_back(0xFF);
    bytes.push_back(0x00);

    RecordingNode::sharedLog = &events;
    enginetest::LogCapture log;
    CCNode* root = read(bytes);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("Unknown CCB type."));
    EXPECT_FLOAT_EQ(root->getContentSize().width, 10);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 20);
    // The content size is missing here because the node handles it itself and it is no custom
    // property. The number in the last line is the node's tag, which is -1 since the document sets
    // none.
    const std::vector<std::string> expected = {"custom node speed f:1.5", "custom node flag b:true",
                                               "custom node label s:ab", "loaded node -1"};
    EXPECT_EQ(events, expected);
}

// The last argument of prop is the platform byte. Position and scale carry 2 and still land on the
// node, while the tag with 3 is dropped. None of these three is recorded, so position and scale
// are applied without passing through the loader's recorded handlers.
TEST_F(ReaderTest, PositionAndScaleApplyWhateverThePlatformByteSays) {
    CCNodeLoaderLibrary* lib = library();
    RecordingLoader* recording = RecordingLoader::loader();
    lib->registerCCNodeLoader("Rec", recording);
    CCNode* root = read(fileOf(node("Rec", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{10, 20, 0}, 2),
                                            prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 3, 0}, 2),
                                            prop("tag", ccbi::kInteger, ccbi::IntValue{4}, 3),
                                            prop("rotation", ccbi::kDegrees, ccbi::FloatValue{5}, 1)})),
                        nullptr, lib);
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->getPositionX(), 10);
    EXPECT_FLOAT_EQ(root->getPositionY(), 20);
    EXPECT_FLOAT_EQ(root->getScaleX(), 2);
    EXPECT_FLOAT_EQ(root->getScaleY(), 3);
    ASSERT_EQ(recording->records.size(), 1u);  // only the platform-1 rotation reached a handler
    EXPECT_EQ(recording->records[0].name, "rotation");
}

TEST_F(ReaderTest, RefusedResourceNamesGiveNullValues) {
    for (const char* bad : {"/abs/x.png", "../x.png", "a\\b.png"}) {
        // A new library and recorder per name keep the record count at exactly seven, one for each
        // property of the document below.
        CCNodeLoaderLibrary* lib = library();
        RecordingLoader* recording = RecordingLoader::loader();
        lib->registerCCNodeLoader("Rec", recording);
        const std::string name = bad;
        // The bad name is tried in each kind of property that names a resource. The sprite frame
        // appears twice, once with the name as the frame and once as the sheet. The font gets the
        // same path with another ending: "/abs/x.png" becomes "/abs/x.ttf".
        ccbi::File f = fileOf(node("Rec", {prop("texture", ccbi::kTexture, ccbi::StringValue{name}),
                                           prop("frame", ccbi::kSpriteFrame, ccbi::StringPair{"", name}),
                                           prop("sheet", ccbi::kSpriteFrame, ccbi::StringPair{name, "f.png"}),
                                           prop("fnt", ccbi::kFntFile, ccbi::StringValue{name}),
                                           prop("font", ccbi::kFontTTF,
                                                ccbi::StringValue{name.substr(0, name.size() - 4) + ".ttf"}),
                                           prop("anim", ccbi::kAnimation, ccbi::StringPair{name, "walk"}),
                                           prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{name})}));
        enginetest::LogCapture log;
        ASSERT_NE(read(f, nullptr, lib), nullptr) << bad;
        ASSERT_EQ(recording->records.size(), 7u);
        for (const auto& record : recording->records) {
            // A refused name still reaches its handler, with a null value. The property is not
            // skipped, so a handler must cope with null.
            EXPECT_EQ(record.value, "null") << bad << " " << record.name;
        }
        // The animation file is cut to its last component first ("x.png" or "a\b.png").
        const size_t refusals = log.count("CCBReader: refused resource name '");
        // For the first two names the cut leaves "x.png", which passes the name check, so six of
        // seven are refused and the animation is null without a refusal line. "a\b.png" has no
        // slash to cut at, keeps its backslash and is refused all seven times.
        EXPECT_EQ(refusals, name == "a\\b.png" ? 7u : 6u) << bad;
    }
}

TEST_F(ReaderTest, AnExtraPropertyOwnerThatIsNotAnArrayIsNotFound) {
    // A class whose nodes carry a user object of their own.
    class TaggedNode : public CCNode {
    public:
        // The user object is set while the node is created, so it is in place before the reader
        // looks at the node. That is the slot where the reader looks for the list of names a
        // placed root allows to be overridden, and here it finds a string instead of an array.
        static TaggedNode* create() {
            TaggedNode* n = new TaggedNode();
            n->init();
            n->setUserObject(CCString::create("mine"));
            n->autorelease();
            return n;
        }
    };
    class TaggedLoader : public CCNodeLoaderFor<TaggedLoader, TaggedNode, CCNodeLoader> {};
    ccbi::Node subRoot = node("Tagged");
    // The sub-file gives the anchor as 0.25 and the placeholder's override below asks for 1. The
    // two differ so that the final value tells which of them was applied.
    subRoot.extraProps.push_back(prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{0.25f, 0.25f}));
    putScene("sub.ccbi", fileOf(subRoot));
    ccbi::Node placeholder = node("CCBFile", {prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"sub.ccbi"})});
    placeholder.extraProps.push_back(prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{1, 1}));
    CCNodeLoaderLibrary* lib = library();
    lib->registerCCNodeLoader("Tagged", TaggedLoader::loader());
    CCNode* root = read(fileOf(node("CCNode", {}, {placeholder})), nullptr, lib);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    CCNode* embedded = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    EXPECT_NE(dynamic_cast<TaggedNode*>(embedded), nullptr);
    EXPECT_FLOAT_EQ(embedded->getAnchorPoint().x, 0.25f);  // the override was not applied
}

// ---------------------------------------------------------------- relative layout

TEST_F(ReaderTest, PositionsSizesAndScalesResolveInTheContainer) {
    // Each type resolves (50, 30) in 333 x 200. For positions, type 1 measures y from the top (200
    // - 30 = 170), type 2 also x from the right (333 - 50 = 283), type 3 x alone, and type 4 takes
    // percentages: 166.5, expected without its fraction as 166, and 60. Type 9 is unknown and
    // gives (0, 0).
    struct Case {
        uint32_t type;
        float x, y;        // position
        float w, h;        // size
    };
    // 333 x 200 container; the value is (50, 30) for both.
    const Case cases[] = {
        {0, 50, 30, 50, 30},     {1, 50, 170, 166, 60},  {2, 283, 170, 283, 170},
        {3, 283, 30, 166, 30},   {4, 166, 60, 50, 60},   {5, 50, 30, 50, 30},
        {9, 0, 0, 50, 30},
    };
    for (const Case& c : cases) {
        enginetest::LogCapture log;
        CCNode* root = read(fileOf(node("CCNode", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{50, 30, c.type}),
                                                   prop("contentSize", ccbi::kSize,
                                                        ccbi::FloatPairUnit{50, 30, c.type})})));
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getPositionX(), c.x) << c.type;
        EXPECT_FLOAT_EQ(root->getPositionY(), c.y) << c.type;
        // Sizes read the same types differently. Type 1 is a percentage of both sides (166 x 60),
        // type 2 is the container less the value (283 x 170), type 3 a percentage of the width
        // alone (166 x 30) and type 4 of the height alone (50 x 60). The unknown type 9 leaves the
        // size as written.
        EXPECT_FLOAT_EQ(root->getContentSize().width, c.w) << c.type;
        EXPECT_FLOAT_EQ(root->getContentSize().height, c.h) << c.type;
        // This checks both ways: the message must appear for type 9 and must not appear for the
        // types that are known.
        EXPECT_EQ(log.contains("Unknown CCB type."), c.type == 9) << c.type;
    }
    // A child lays out in its parent's content size; scale types 0 and 1 (resolution 1).
    CCNode* root = read(fileOf(node("CCNode", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{100, 40, 0})},
                                    {node("CCNode", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{10, 10, 2}),
                                                     prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 3, 1})}),
                                     node("CCNode", {prop("scale", ccbi::kScaleLock,
                                                          ccbi::FloatPairUnit{0.5f, 4, 0})})})));
    ASSERT_NE(root, nullptr);
    CCNode* a = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    CCNode* b = static_cast<CCNode*>(root->getChildren()->objectAtIndex(1));
    // The parent is 100 x 40, so an offset of 10 from the right and the top gives 100 - 10 = 90
    // and 40 - 10 = 30. The parent's size must therefore be set before a child's position is
    // resolved; in the outer container x would be 323.
    EXPECT_FLOAT_EQ(a->getPositionX(), 90);
    EXPECT_FLOAT_EQ(a->getPositionY(), 30);
    EXPECT_FLOAT_EQ(a->getScaleX(), 2);
    EXPECT_FLOAT_EQ(a->getScaleY(), 3);
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 4);
}

// ---------------------------------------------------------------- binding

TEST_F(ReaderTest, MembersGoToTheirTargetThenToTheReadersAssigner) {
    // Kind 1 names the document root and kind 2 the owner. The reader's assigner is a fallback for
    // a target that exists and refuses. When the target itself is absent, or the kind is neither
    // of the two, nobody is asked, as the empty expectations show.
    struct Case {
        const char* name;
        uint32_t kind;
        bool withOwner;
        bool ownerAccepts;
        bool readerRecorder;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"owner takes it", 2, true, true, true, {"member owner owner m_x"}},
        {"owner refuses", 2, true, false, true, {"member owner owner m_x", "member reader owner m_x"}},
        {"owner refuses, no fallback", 2, true, false, false, {"member owner owner m_x"}},
        {"root, no owner", 1, false, true, true, {"member node self m_x"}},
        {"owner kind, no owner", 2, false, true, true, {}},
        {"kind 3", 3, true, true, true, {}},
    };
    for (const Case& c : cases) {
        events.clear();
        RecordingNode::sharedLog = &events;
        RecordingOwner* owner = c.withOwner ? new RecordingOwner(&events) : nullptr;
        if (owner != nullptr) owner->acceptMembers = c.ownerAccepts;
        ccbi::Node child = node("CCNode");
        child.memberKind = c.kind;
        child.member = "m_x";
        CCNode* root = read(fileOf(node("RecordingNode", {}, {child})), owner, nullptr, c.readerRecorder);
        ASSERT_NE(root, nullptr) << c.name;
        // An event names who was asked, then the target, then the member: "member reader owner
        // m_x" is the reader's assigner being asked about the owner's member. Loaded signals are
        // logged in the same list, so the prefix test below leaves them out.
        std::vector<std::string> members;
        for (const auto& e : events) {
            if (e.rfind("member", 0) == 0) members.push_back(e);
        }
        EXPECT_EQ(members, c.expected) << c.name;
        if (owner != nullptr) owner->release();
        // The fixture reuses a recorder that it already has. Dropping it here gives the next case
        // a new one and keeps state from passing between rows.
        delete recorder;
        recorder = nullptr;
    }
}

// Custom properties are those the loader has no built-in meaning for. They go to the node first
// and, if the node refuses, to the reader's assigner. The three reads below cover a node that
// accepts, one that refuses and one that takes no custom properties at all.
TEST_F(ReaderTest, CustomPropertiesReachOnlyAnAssignerNode) {
    // The tag and the visible flag are built in, so they produce no custom line; the tag shows up
    // just as the number in the loaded line. The second count has another value than the first, so
    // the surviving one can be told apart.
    const std::vector<ccbi::Property> customs = {
        prop("count", ccbi::kInteger, ccbi::IntValue{-4}), prop("speed", ccbi::kFloat, ccbi::FloatValue{0.5f}),
        prop("on", ccbi::kCheck, ccbi::BoolValue{true}), prop("title", ccbi::kString, ccbi::StringValue{"T"}),
        prop("count", ccbi::kInteger, ccbi::IntValue{6}),  // replaces the first
        prop("tag", ccbi::kInteger, ccbi::IntValue{2}), prop("visible", ccbi::kCheck, ccbi::BoolValue{true})};
    RecordingNode::sharedLog = &events;
    ASSERT_NE(read(fileOf(node("RecordingNode", customs)), nullptr, nullptr, true), nullptr);
    // A later property of the same name replaces the earlier one (and moves to the end).
    const std::vector<std::string> taken = {"custom node speed f:0.5", "custom node on b:true",
                                            "custom node title s:T", "custom node count i:6", "loaded node 2"};
    EXPECT_EQ(events, taken);

    // A node that refuses hands each one to the reader's assigner.
    events.clear();
    class RefusingNode : public RecordingNode {
    public:
        static RefusingNode* create() {
            RefusingNode* n = new RefusingNode();
            n->init();
            // The flag is set during creation because the test never sees the node before the
            // reader has offered it the properties.
            n->acceptCustom = false;
            n->autorelease();
            return n;
        }
    };
    class RefusingLoader : public CCNodeLoaderFor<RefusingLoader, RefusingNode> {};
    CCNodeLoaderLibrary* lib = library();
    lib->registerCCNodeLoader("Refusing", RefusingLoader::loader());
    ASSERT_NE(read(fileOf(node("Refusing", {customs[1]})), nullptr, lib, true), nullptr);
    const std::vector<std::string> refused = {"custom node speed f:0.5", "custom reader speed f:0.5",
                                              "loaded node -1"};
    EXPECT_EQ(events, refused);

    // A node that is no assigner drops them; the reader's assigner is not asked.
    events.clear();
    ASSERT_NE(read(fileOf(node("CCNode", customs)), nullptr, nullptr, true), nullptr);
    // The whole list is compared, so a single custom line from the node or the reader would fail
    // the check. The loaded line is expected from the reader because a plain CCNode does not
    // listen for it.
    EXPECT_EQ(events, std::vector<std::string>{"loaded reader 2"});
}

// The signal is sent on the way back up the tree. In root 1 > plain 2 > inner 3 the order is 3, 2,
// 1, so a node that receives it can rely on its children being complete. The plain node cannot
// receive it, and its signal goes to the reader's listener at the same point in the order.
TEST_F(ReaderTest, TheLoadedSignalGoesToTheNodeAfterItsChildrenElseToTheReader) {
    RecordingNode::sharedLog = &events;
    ccbi::Node inner = node("RecordingNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{3})});
    ccbi::Node plain = node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{2})}, {inner});
    ASSERT_NE(read(fileOf(node("RecordingNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})}, {plain})), nullptr,
                   nullptr, true),
              nullptr);
    const std::vector<std::string> expected = {"loaded node 3", "loaded reader 2", "loaded node 1"};
    EXPECT_EQ(events, expected);
}

TEST_F(ReaderTest, BlocksResolveThroughTheTargetThenTheReader) {
    // Finding a callback has two parts. The target number picks the object that is called, and the
    // selector name is looked up on that target first and on the reader's resolver second. A row
    // counts calls on the owner, so it shows the result of both parts together.
    struct Case {
        const char* name;
        uint32_t target;
        const char* selector;
        bool ownerResolves;
        bool readerResolves;
        int ownerCalls;  // after activating the item
    };
    const Case cases[] = {
        {"no target", 0, "onTap", true, true, 0},
        {"owner", 2, "onTap", true, false, 1},
        {"owner via reader", 2, "onTap", false, true, 1},
        {"unresolved", 2, "onOther", true, true, 0},
        {"root", 1, "onTap", true, false, 0},
    };
    for (const Case& c : cases) {
        events.clear();
        RecordingNode::sharedLog = &events;
        RecordingOwner* owner = new RecordingOwner(&events);
        if (c.ownerResolves) owner->menuSelectors = {"onTap"};
        if (c.readerResolves) {
            // The recorder is made here instead of by the fixture's read because its selectors
            // must be filled in before the reader asks for them.
            recorder = new scenefiletest::ReaderRecorder(&events);
            recorder->menuSelectors = {"onTap"};
            // The resolver supplies the function and the target stays the owner. A handler found
            // this way therefore runs on the owner, and the row "owner via reader" counts one call
            // there.
            recorder->menuHandler = menu_selector(RecordingOwner::onMenu);
        }
        ccbi::Node item = node("CCMenuItemImage", {prop("block", ccbi::kBlock, ccbi::BlockValue{c.selector, c.target})});
        CCNode* root = read(fileOf(node("CCNode", {}, {node("CCMenu", {}, {item})})), owner, nullptr, c.readerResolves);
        ASSERT_NE(root, nullptr) << c.name;
        CCNode* menu = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
        CCMenuItem* menuItem = static_cast<CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
        // Activating the item runs its callback without any touch input. In the rows with no
        // target, an unknown name or a root that resolves nothing, it must simply do nothing.
        menuItem->activate();
        EXPECT_EQ(owner->menuCalls, c.ownerCalls) << c.name;
        owner->release();
        delete recorder;
        recorder = nullptr;
    }
    // The document root resolves its own callback.
    events.clear();
    RecordingNode::sharedLog = &events;
    ccbi::Node item = node("CCMenuItemImage", {prop("block", ccbi::kBlock, ccbi::BlockValue{"onTap", 1})});
    CCNodeLoaderLibrary* lib = library();
    class ResolvingNode : public RecordingNode {
    public:
        static ResolvingNode* create() {
            ResolvingNode* n = new ResolvingNode();
            n->init();
            // The item is bound while the root's children are read, which happens after the root
            // is created. The selector must be in place by then, so it is set here and not after
            // the read.
            n->menuSelectors = {"onTap"};
            n->autorelease();
            return n;
        }
    };
    class ResolvingLoader : public CCNodeLoaderFor<ResolvingLoader, ResolvingNode> {};
    lib->registerCCNodeLoader("Resolving", ResolvingLoader::loader());
    CCNode* root = read(fileOf(node("Resolving", {}, {node("CCMenu", {}, {item})})), nullptr, lib);
    ASSERT_NE(root, nullptr);
    CCNode* menu = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    static_cast<CCMenuItem*>(menu->getChildren()->objectAtIndex(0))->activate();
    EXPECT_EQ(static_cast<ResolvingNode*>(root)->menuCalls, 1);
}

// In a deferred document, names are collected and no target is called. Entries for target 1 go to
// the animation manager's document lists and entries for target 2 to the reader's owner lists, so
// each outlet and callback below is set up to land in a known one of the two.
TEST_F(ReaderTest, DeferredBindingFillsTheListsAndRunsNothing) {
    ccbi::File f;
    f.deferred = true;
    ccbi::Sequence s;
    s.name = "Open";
    s.duration = 1;
    s.callbacks.push_back({0.5f, "onOpen", ccbi::kTargetOwner});
    f.sequences.push_back(s);
    // Sequence 0 is marked to play by itself. That gives the later check for no running sequence
    // its meaning, since in an ordinary file this setting starts the sequence.
    f.autoPlay = 0;
    f.root = node("RecordingNode", {prop("speed", ccbi::kFloat, ccbi::FloatValue{1})});
    f.root.controller = "PanelController";
    ccbi::Node rootMember = node("CCNode");
    rootMember.controller = "";
    rootMember.memberKind = 1;
    rootMember.member = "m_doc";
    ccbi::Node ownerMember = node("CCMenuItemImage", {prop("block", ccbi::kBlock, ccbi::BlockValue{"onTap", 2}),
                                                      prop("ccControl", ccbi::kBlockCCControl,
                                                           ccbi::ControlBlockValue{"onDoc", 1, 3})});
    ownerMember.memberKind = 2;
    ownerMember.member = "m_item";
    f.root.children = {rootMember, ownerMember};

    RecordingNode::sharedLog = &events;
    RecordingOwner* owner = new RecordingOwner(&events);
    CCNode* root = read(f, owner);
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = lastReader->getAnimationManager();
    EXPECT_EQ(root->getUserObject(), manager);
    EXPECT_EQ(manager->getDocumentControllerName(), "PanelController");
    ASSERT_EQ(manager->getDocumentOutletNames()->count(), 1u);
    EXPECT_STREQ(static_cast<CCString*>(manager->getDocumentOutletNames()->objectAtIndex(0))->getCString(), "m_doc");
    ASSERT_EQ(lastReader->getOwnerOutletNames()->count(), 1u);
    EXPECT_STREQ(static_cast<CCString*>(lastReader->getOwnerOutletNames()->objectAtIndex(0))->getCString(), "m_item");
    ASSERT_EQ(lastReader->getOwnerCallbackNames()->count(), 1u);
    // The lists of callback names, nodes and control events run in parallel by index. A plain menu
    // block carries no event value, yet an entry is still stored, here 1, to keep them in step.
    // The control block below brings its own value, 3.
    EXPECT_EQ(static_cast<CCInteger*>(lastReader->getOwnerCallbackControlEvents()->objectAtIndex(0))->getValue(), 1);
    ASSERT_EQ(manager->getDocumentCallbackNames()->count(), 1u);
    EXPECT_EQ(static_cast<CCInteger*>(manager->getDocumentCallbackControlEvents()->objectAtIndex(0))->getValue(), 3);
    ASSERT_EQ(manager->getKeyframeCallbacks()->count(), 1u);
    // A keyframe callback is stored as one string, the target number, a colon and the name, so the
    // owner target gives "2:onOpen".
    EXPECT_STREQ(static_cast<CCString*>(manager->getKeyframeCallbacks()->objectAtIndex(0))->getCString(), "2:onOpen");
    ASSERT_EQ(lastReader->getNodesWithAnimationManagers()->count(), 1u);
    EXPECT_EQ(lastReader->getNodesWithAnimationManagers()->objectAtIndex(0), root);
    EXPECT_EQ(manager->getRunningSequence(), nullptr);  // no auto-play
    // No member calls, no custom properties; the loaded signals still come.
    const std::vector<std::string> expected = {"loaded node -1"};
    // The custom speed property leaves no line even though the root would accept one, and the
    // owner is not asked for the member. Binding is left entirely to whoever reads the lists.
    EXPECT_EQ(events, expected);
    owner->release();
}

TEST_F(ReaderTest, TheOwnerListsAreArraysWhetherOrNotAnythingWasRecorded) {
    // A plain read records nothing: the lists are there and empty.
    ASSERT_NE(read(fileOf(node("CCNode", {}, {node("CCLayer")}))), nullptr);
    for (CCArray* list : {lastReader->getOwnerCallbackNodes(), lastReader->getOwnerCallbackControlEvents(),
                          lastReader->getOwnerOutletNodes()}) {
        // An empty list and a missing one are different results: code that walks the lists after a
        // read may do so without a null check.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    // A deferred read fills them with the owner's outlet and callback nodes.
    ccbi::File f;
    f.deferred = true;
    f.root = node("CCNode");
    ccbi::Node item = node("CCMenuItemImage", {prop("block", ccbi::kBlock, ccbi::BlockValue{"onTap", 2})});
    item.memberKind = 2;
    item.member = "m_item";
    f.root.children = {item};
    // No owner is passed. Recording the owner's entries does not depend on having one, since the
    // lists are what gets bound later.
    CCNode* root = read(f);
    ASSERT_NE(root, nullptr);
    CCObject* itemNode = root->getChildren()->objectAtIndex(0);
    ASSERT_EQ(lastReader->getOwnerOutletNodes()->count(), 1u);
    // The entries are compared by identity: the list must hold the very node that is in the tree.
    EXPECT_EQ(lastReader->getOwnerOutletNodes()->objectAtIndex(0), itemNode);
    ASSERT_EQ(lastReader->getOwnerCallbackNodes()->count(), 1u);
    EXPECT_EQ(lastReader->getOwnerCallbackNodes()->objectAtIndex(0), itemNode);
    ASSERT_EQ(lastReader->getOwnerCallbackControlEvents()->count(), 1u);
}

// ---------------------------------------------------------------- sub-files

TEST_F(ReaderTest, APlaceholderGivesWayToTheSubFilesRoot) {
    ccbi::File sub;
    // The same sequence goes into both files, but the sub-file alone sets it to play by itself. A
    // running sequence on the sub-file's manager therefore cannot come from the outer file.
    ccbi::Sequence s;
    s.name = "Idle";
    s.duration = 1;
    sub.sequences.push_back(s);
    sub.autoPlay = 0;
    sub.root = node("CCNode", {}, {node("CCNode")});
    // Marking the anchor as an extra property declares that it may be overridden from outside. Its
    // value 0 differs from the override 0.75, so the final anchor shows which one won.
    sub.root.extraProps.push_back(prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{0, 0}));
    putScene("ccb/Sub.ccbi", sub);

    // The file is named with the ending ".ccb" while the bundle holds ".ccbi", so this also covers
    // the change of the ending. The other values are chosen to differ from a new node's defaults,
    // which makes a value that was not carried over stand out.
    ccbi::Node placeholder = node("CCBFile", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{10, 20, 0}),
                                              prop("rotation", ccbi::kDegrees, ccbi::FloatValue{30}),
                                              prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 3, 0}),
                                              prop("tag", ccbi::kInteger, ccbi::IntValue{7}),
                                              prop("visible", ccbi::kCheck, ccbi::BoolValue{false}),
                                              prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"ccb/Sub.ccb"})});
    // Overrides: the first is checked against the sub-file's declared names, the rest are not.
    placeholder.extraProps = {prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{0.75f, 0.75f}),
                              prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{40, 30, 0})};
    ccbi::Timeline timeline;
    ccbi::AnimatedProperty rotation;
    rotation.name = "rotation";
    rotation.type = ccbi::kDegrees;
    rotation.keyframes = {{0, 1, 0, ccbi::FloatValue{30}}, {1, 1, 0, ccbi::FloatValue{60}}};
    timeline.properties.push_back(rotation);
    placeholder.timelines.push_back(timeline);
    ccbi::File outer;
    outer.sequences.push_back(s);
    outer.root = node("CCNode", {}, {placeholder});
    // The outer root holds its own copy of the placeholder, so the member must be set on that
    // copy; a change to the local variable would no longer reach the document.
    outer.root.children[0].memberKind = 2;
    outer.root.children[0].member = "m_sub";

    RecordingOwner* owner = new RecordingOwner(&events);
    CCNode* root = read(outer, owner);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    CCNode* embedded = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    EXPECT_EQ(dynamic_cast<CCBFile*>(embedded), nullptr);
    EXPECT_FLOAT_EQ(embedded->getPositionX(), 10);
    EXPECT_FLOAT_EQ(embedded->getPositionY(), 20);
    EXPECT_FLOAT_EQ(embedded->getRotation(), 30);
    EXPECT_FLOAT_EQ(embedded->getScaleX(), 2);
    EXPECT_FLOAT_EQ(embedded->getScaleY(), 3);
    EXPECT_EQ(embedded->getTag(), 7);
    // Position, rotation, scale and tag move from the placeholder to the embedded root, but
    // visibility does not: the placeholder says false and the root stays visible.
    EXPECT_TRUE(embedded->isVisible());
    EXPECT_FLOAT_EQ(embedded->getAnchorPoint().x, 0.75f);
    EXPECT_FLOAT_EQ(embedded->getContentSize().width, 40);
    ASSERT_EQ(owner->members.size(), 1u);
    // The owner must receive the node that is in the final tree. A pointer to the placeholder
    // would refer to a node that has already been replaced.
    EXPECT_EQ(owner->members[0], embedded);

    // The placeholder's timelines now belong to the embedded root; each file root keeps its
    // own manager, every other node none; the sub-file's auto-play runs.
    CCBAnimationManager* manager = lastReader->getAnimationManager();
    EXPECT_NE(manager->getNodeSequences(embedded), nullptr);
    EXPECT_EQ(root->getUserObject(), manager);
    CCBAnimationManager* subManager = dynamic_cast<CCBAnimationManager*>(embedded->getUserObject());
    ASSERT_NE(subManager, nullptr);
    EXPECT_NE(subManager, manager);
    EXPECT_NE(subManager->getRunningSequence(), nullptr);
    EXPECT_EQ(static_cast<CCNode*>(embedded->getChildren()->objectAtIndex(0))->getUserObject(), nullptr);
    owner->release();
}

// The tree below `node` as text: class, tag, position and children, depth first.
std::string treeText(CCNode* node) {
    // The node must not be null. Because it is dereferenced, typeid names the real class and not
    // CCNode, so trees that differ in class alone give different text. to_string prints six
    // decimals, which is why a position appears as "5.000000,6.000000".
    std::string text = std::string(typeid(*node).name()) + " tag " + std::to_string(node->getTag()) + " at " +
                       std::to_string(node->getPositionX()) + "," + std::to_string(node->getPositionY()) + " [";
    for (unsigned int i = 0; i < node->getChildrenCount(); ++i) {
        text += treeText(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i))) + ";";
    }
    return text + "]";
}

// After the first override the records of a placeholder apply to the placed file's root, which
// is no placeholder: a later "ccbFile" record there is refused with the unknown-name line, reads
// no file and changes nothing, whether it names no file or a real one.
TEST_F(ReaderTest, ASecondPlacedFileRecordOnAPlacedRootChangesNothing) {
    ccbi::File part;
    part.root = node("CCNode", {}, {node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{3})})});
    // The root declares its tag as open to overrides. The override with 9 is thus an accepted
    // first record, and the record under test comes second.
    part.root.extraProps.push_back(prop("tag", ccbi::kInteger, ccbi::IntValue{1}));
    part.root.children[0].memberKind = ccbi::kTargetOwner;
    part.root.children[0].member = "m_inner";
    putScene("ccb/Part.ccbi", part);
    putScene("ccb/Other.ccbi", fileOf(node("CCLayer", {}, {node("CCNode")})));

    struct Result {
        std::string tree;
        scenefiletest::EventLog events;
        size_t unexpected;
    };
    // One reading is reduced to values: the tree as text, a copy of the events and the number of
    // refusal lines. Nothing in the result points into the tree or the shared event list, so the
    // readings can be compared after later reads have changed both.
    auto readWith = [this](std::vector<ccbi::Property> extra) {
        ccbi::Node placeholder = node("CCBFile", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{5, 6, 0}),
                                                  prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"ccb/Part"})});
        placeholder.extraProps = std::move(extra);
        placeholder.memberKind = ccbi::kTargetOwner;
        placeholder.member = "m_part";
        ccbi::File outer = fileOf(node("CCNode", {}, {placeholder, node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{8})})}));
        events.clear();
        enginetest::LogCapture log;
        RecordingOwner* owner = new RecordingOwner(&events);
        CCNode* root = read(outer, owner);
        Result result{root != nullptr ? treeText(root) : "none", events, log.count("Unexpected property: 'ccbFile'!")};
        owner->release();
        return result;
    };
    const Result plain = readWith({prop("tag", ccbi::kInteger, ccbi::IntValue{9})});
    EXPECT_NE(plain.tree.find("at 5.000000,6.000000 [N6engine6CCNodeE tag 3"), std::string::npos) << plain.tree;
    // Two events are the two member assignments, one for the inner node of the placed file and one
    // for the placeholder. Equal events in the rows below then mean that nothing was bound twice.
    ASSERT_EQ(plain.events.size(), 2u);
    EXPECT_EQ(plain.unexpected, 0u);
    struct Row {
        const char* what;
        std::string file;
    };
    // The last row names a file that does exist and has a different root class. If it were placed
    // after all, the tree text would differ.
    for (const Row& row : {Row{"no file", ""}, Row{"the same file", "ccb/Part"}, Row{"another file", "ccb/Other"}}) {
        SCOPED_TRACE(row.what);
        const Result second = readWith({prop("tag", ccbi::kInteger, ccbi::IntValue{9}),
                                        prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{row.file})});
        EXPECT_EQ(second.tree, plain.tree);
        EXPECT_EQ(second.events, plain.events);
        EXPECT_EQ(second.unexpected, 1u);
    }
}

// The placeholder loader's handler itself takes a placed file only into a placeholder.
TEST_F(ReaderTest, ThePlaceholderHandlerRefusesANodeThatIsNoPlaceholder) {
    // The using declaration makes the handler callable from the test, which can then pass it a
    // node that a normal read would not.
    struct Probe : CCBFileLoader {
        using CCBFileLoader::onHandlePropTypeCCBFile;
    };
    // adopt takes over the reference that comes with new, while the RefPtr constructors below add
    // one to objects that create has put in the pool.
    RefPtr<Probe> loader = RefPtr<Probe>::adopt(new Probe());
    RefPtr<CCNode> plain(CCNode::create());
    RefPtr<CCNode> placed(CCNode::create());
    RefPtr<CCBFile> placeholder(CCBFile::create());
    enginetest::LogCapture log;
    loader->onHandlePropTypeCCBFile(plain.get(), nullptr, "ccbFile", placed.get(), nullptr);
    EXPECT_EQ(log.count("Unexpected property: 'ccbFile'!"), 1u);
    // The two references are the pool's and the local pointer's. A third would mean that the
    // refused call had kept the node.
    EXPECT_EQ(placed->retainCount(), 2u) << "nothing kept it";
    loader->onHandlePropTypeCCBFile(placeholder.get(), nullptr, "ccbFile", placed.get(), nullptr);
    EXPECT_EQ(placeholder->getCCBFileNode(), placed.get());
    EXPECT_EQ(log.count("Unexpected property"), 1u);
}

TEST_F(ReaderTest, SubFileCyclesDepthAndFailuresGiveNoNode) {
    // The sibling behind the placeholder has a fixed tag, which serves as a marker: it must exist
    // on each level, whatever became of the placement before it.
    auto placing = [](const std::string& name) {
        return fileOf(node("CCNode", {}, {node("CCBFile", {prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{name})}),
                                          node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{5})})}));
    };
    putScene("self.ccbi", placing("self"));
    putScene("a.ccbi", placing("b"));
    putScene("b.ccbi", placing("a"));
    // The chain is longer than the limit and the files all exist, so the expected refusal cannot
    // be due to a missing file.
    for (int i = 1; i <= 17; ++i) putScene("chain" + std::to_string(i) + ".ccbi", placing("chain" + std::to_string(i + 1)));
    putScene("chain18.ccbi", fileOf(node("CCNode")));
    // The length is given because the bytes contain a NUL, at which a string built from the
    // pointer alone would end.
    put("broken.ccbi", std::string("ibcc\x02\x00\x40", 7));
    putScene("outer-broken.ccbi", placing("broken"));

    struct Case {
        const char* file;
        const char* log;
        int depth;  // levels of nested placeholders that gave a node
    };
    // The depth counts placements that worked. For "a" it is 1: b is placed, and b's attempt to
    // place a again is refused. For the chain it is 15: chain1 to chain16 make 16 open files, and
    // chain17 is refused.
    const Case cases[] = {
        {"self", "refused (it includes itself)", 0},
        {"a", "refused (it includes itself)", 1},
        {"chain1", "refused (more than 16 nested files)", 15},
        {"outer-broken", "CCBReader: malformed scene file", 0},
    };
    for (const Case& c : cases) {
        enginetest::LogCapture log;
        // These cases read by name, not through the fixture's byte reader, because the check for a
        // file that includes itself needs to know the name of the outermost file.
        CCBReader* reader = new CCBReader(library());
        CCNode* root = reader->readNodeGraphFromFile(c.file, nullptr, CCSize(100, 100));
        ASSERT_NE(root, nullptr) << c.file;
        EXPECT_EQ(log.count(c.log), 1u) << c.file;
        EXPECT_EQ(log.count("gave no node"), 1u) << c.file;
        // Walk down the placeholders that did give a node; the sibling after each is there.
        int depth = 0;
        CCNode* at = root;
        for (;;) {
            ASSERT_GE(at->getChildrenCount(), 1u) << c.file;
            CCNode* last = static_cast<CCNode*>(at->getChildren()->lastObject());
            EXPECT_EQ(last->getTag(), 5) << c.file;
            // A single child is the marker alone, so the placement on this level gave nothing and
            // the walk ends. Two children mean that the first is a placed root to go down into.
            if (at->getChildrenCount() == 1) break;
            at = static_cast<CCNode*>(at->getChildren()->objectAtIndex(0));
            ++depth;
        }
        EXPECT_EQ(depth, c.depth) << c.file;
        reader->release();
        // The tree is not held by the fixture in this test, so it goes away here and must not be
        // used afterwards.
        enginetest::drainPool();
    }
}

// A root with `leaves` empty children: 1 + leaves nodes.
ccbi::File flatFile(int leaves) {
    ccbi::Node root = node("CCNode");
    for (int i = 0; i < leaves; ++i) root.children.push_back(node("CCNode"));
    return fileOf(root);
}

// A root placing the sub-file `name` `times` times.
ccbi::File placingTimes(const std::string& name, int times) {
    ccbi::Node root = node("CCNode");
    for (int i = 0; i < times; ++i) {
        root.children.push_back(node("CCBFile", {prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{name})}));
    }
    return fileOf(root);
}

// The node itself is included, so a lone root gives 1. The budget leaves the outermost file out,
// and the tree sizes expected below are larger for that reason.
size_t treeSize(CCNode* n) {
    size_t size = 1;
    for (unsigned int i = 0; i < n->getChildrenCount(); ++i) {
        size += treeSize(static_cast<CCNode*>(n->getChildren()->objectAtIndex(i)));
    }
    return size;
}

TEST_F(ReaderTest, PlacedSubFilesShareOneNodeBudgetPerRead) {
    putScene("ten.ccbi", flatFile(9));              // 10 nodes
    putScene("twice.ccbi", placingTimes("ten", 2));  // 3 nodes of its own, placing 20 more
    putScene("five.ccbi", placingTimes("ten", 5));
    putScene("six.ccbi", placingTimes("ten", 6));
    putScene("nested.ccbi", placingTimes("twice", 3));

    // The limit is inclusive and the outer file is not charged. "five" places 5 x 10 = 50 nodes
    // within 50, and with its root the tree has 51. Within 49 the fifth placement would reach 50
    // and is refused as a whole, which leaves 40 placed and 41 in the tree.
    struct Case {
        const char* file;
        size_t budget;
        size_t nodes;  // in the tree read
        const char* refusal;  // the one refusal line, or null
    };
    const Case cases[] = {
        {"five", 50, 51, nullptr},
        {"six", 50, 51, "ten.ccbi refused (its 10 nodes would take the read past its budget of 50 placed nodes; "
                        "50 placed so far)"},
        {"five", 49, 41, "ten.ccbi refused (its 10 nodes would take the read past its budget of 49 placed nodes; "
                         "40 placed so far)"},
        // Placements inside placed files count too, by their records (a placeholder is one):
        // 23, 23, then the third "twice" (3 records) fits and its two "ten" do not (one line
        // for both: the same file at the same count).  The tree: 1 + 21 + 21 + 1.
        {"nested", 50, 44, "ten.ccbi refused (its 10 nodes would take the read past its budget of 50 placed nodes; "
                           "49 placed so far)"},
        {"nested", 2, 1, "twice.ccbi refused (its 3 nodes would take the read past its budget of 2 placed nodes; "
                         "0 placed so far)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.budget));
        CCBReader* reader = new CCBReader(library());
        EXPECT_EQ(reader->getNodeBudget(), CCBReader::kDefaultNodeBudget);
        reader->setNodeBudget(c.budget);
        enginetest::LogCapture log;
        // Twice with the same reader: the budget is per read.
        for (int round = 0; round < 2; ++round) {
            log.clear();
            CCNode* root = reader->readNodeGraphFromFile(c.file, nullptr, CCSize(100, 100));
            ASSERT_NE(root, nullptr);
            // A refused placement leaves nothing behind, not even its placeholder.
            EXPECT_EQ(treeSize(root), c.nodes);
            // A repeated refusal of the same file at the same count is reported once: "nested"
            // within 2 refuses three placements and still logs one line. The log is cleared per
            // round, so the second read has to report it again.
            EXPECT_EQ(log.count("would take the read past its budget"), c.refusal != nullptr ? 1u : 0u);
            if (c.refusal != nullptr) {
                EXPECT_EQ(log.count(c.refusal), 1u);
            }
        }
        reader->release();
        enginetest::drainPool();
    }
    EXPECT_EQ(CCBReader::kDefaultNodeBudget, 100000u);
}

// A name that already ends in ".ccbi" is used as it is, and other names get the ending added.
// "ccb/Upper.CCBI" does not count as having it, so the file looked up is "ccb/Upper.CCBI.ccbi".
TEST_F(ReaderTest, FileNamesGetTheSuffixCaseSensitively) {
    putScene("ccb/CommonInfo.ccbi", fileOf(node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})})));
    putScene("ccb/Upper.CCBI.ccbi", fileOf(node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{2})})));
    for (const auto& [name, tag] : std::vector<std::pair<const char*, int>>{
             {"ccb/CommonInfo", 1}, {"ccb/CommonInfo.ccbi", 1}, {"ccb/Upper.CCBI", 2}}) {
        CCBReader* reader = new CCBReader(library());
        CCNode* root = reader->readNodeGraphFromFile(name);
        ASSERT_NE(root, nullptr) << name;
        EXPECT_EQ(root->getTag(), tag) << name;
        reader->release();
    }
    CCBReader* reader = new CCBReader(library());
    // An empty name and a name with no file both give null, and the same reader can be used again
    // after such a failure.
    EXPECT_EQ(reader->readNodeGraphFromFile(""), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile("missing"), nullptr);
    reader->release();
}

// ---------------------------------------------------------------- golden files and round trips

// Units to 0, so positions and sizes reach the handlers as written.
void zeroUnits(ccbi::Node& n) {
    // Both property lists are walked and then the children, so no unit deeper in the tree
    // survives. get_if gives null for a value of another kind, which leaves such a property
    // unchanged.
    for (auto* list : {&n.props, &n.extraProps}) {
        for (ccbi::Property& p : *list) {
            if (auto* u = std::get_if<ccbi::FloatPairUnit>(&p.value)) u->unit = 0;
            if (auto* u = std::get_if<ccbi::FloatUnit>(&p.value)) u->unit = 0;
        }
    }
    for (ccbi::Node& child : n.children) zeroUnits(child);
}

// The records are listed in the order the reader visits them: a node's regular properties, its
// extra ones, then its children in depth. The comparison goes by index, so this order must match
// the reader's. Properties with a platform byte above 1 are left out because they do not reach a
// handler.
void expectedRecords(const ccbi::Node& n, std::vector<scenefiletest::PropertyRecord>& out,
                     std::set<std::string>& classes) {
    classes.insert(n.cls);
    for (const auto* list : {&n.props, &n.extraProps}) {
        for (const ccbi::Property& p : *list) {
            if (p.platform <= 1) out.push_back(scenefiletest::expectedRecord(p));
        }
    }
    for (const ccbi::Node& child : n.children) expectedRecords(child, out, classes);
}

// The file is taken by value because its units are changed here, and the caller's document must
// stay as it was.
void expectRoundTrip(ReaderFixture& fixture, ccbi::File file, const std::string& label,
                     const std::function<CCNode*(const ccbi::File&, CCNodeLoaderLibrary*)>& readIt) {
    zeroUnits(file.root);
    std::vector<scenefiletest::PropertyRecord> expected;
    std::set<std::string> classes;
    expectedRecords(file.root, expected, classes);
    // This library starts without the default loaders, and one recorder is registered for all
    // class names found in the document. The properties of all nodes thus end up in a single list,
    // in reading order.
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    RecordingLoader* recording = RecordingLoader::loader();
    for (const std::string& cls : classes) lib->registerCCNodeLoader(cls.c_str(), recording);
    ASSERT_NE(readIt(file, lib), nullptr) << label;
    // The sizes must match before the loop indexes both lists with the same counter.
    ASSERT_EQ(recording->records.size(), expected.size()) << label;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recording->records[i], expected[i])
            << label << " #" << i << ": " << scenefiletest::describe(recording->records[i]) << " vs "
            << scenefiletest::describe(expected[i]);
    }
    (void)fixture;
}

TEST_F(ReaderTest, GoldenFilesReachTheRecordingLoader) {
    for (const ccbitest::Golden& golden : ccbitest::goldenFiles()) {
        const std::vector<uint8_t> bytes = ccbitest::hex(golden.hex);
        // The document passed to the callback is ignored and the stored bytes are read instead.
        // The golden bytes are therefore compared with the document that describes them, without
        // the writer taking part.
        expectRoundTrip(*this, golden.document(), golden.name, [&](const ccbi::File&, CCNodeLoaderLibrary* lib) {
            return read(bytes, nullptr, lib);
        });
    }
}

// Here the writer does take part: a random document is written and read back, and its records are
// compared with the document itself. The seed is in the label, so a failing document can be
// produced again by its number.
TEST_F(ReaderTest, SeededDocumentsRoundTripThroughTheEngineReader) {
    enginetest::LogCapture quiet;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        expectRoundTrip(*this, ccbitest::randomFile(seed), "seed " + std::to_string(seed),
                        [&](const ccbi::File& file, CCNodeLoaderLibrary* lib) { return read(file, nullptr, lib); });
        // A fatal check inside the helper leaves just the helper, so without this test the loop
        // would go on through the remaining seeds and bury the first failure.
        if (HasFatalFailure()) return;
        releaseRoots();
    }
}

}  // namespace
}  // namespace ccbreadertest
