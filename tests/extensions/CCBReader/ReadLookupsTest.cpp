// What the reader looks up once per read rather than once per node: the loader of a class
// name (again whenever the library changes during the read), and the answers of its casts
// for a node's class (however many classes one file holds).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/extensions/CCBReader/ReaderFixture.h"

namespace ccbreadertest {
namespace {

using namespace engine;
using scenefiletest::RecordingNode;

using ReadLookupsTest = ReaderFixture;

// The tags of a node's children, in order.
std::vector<int> childTags(CCNode* node) {
    std::vector<int> tags;
    for (unsigned i = 0; i < node->getChildrenCount(); ++i) {
        tags.push_back(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i))->getTag());
    }
    return tags;
}

ccbi::Node tagged(const std::string& cls, int tag) {
    return node(cls, {prop("tag", ccbi::kInteger, ccbi::IntValue{tag})});
}

// Creating its node swaps the library's registrations: "Foo" goes, "Bar" comes.
class SwitchingLoader : public CCNodeLoader {
public:
    static SwitchingLoader* loader(CCNodeLoaderLibrary* library) {
        SwitchingLoader* l = new SwitchingLoader();
        l->library_ = library;
        l->autorelease();
        return l;
    }

protected:
    CCNode* createNode(CCNode* parent, CCBReader* reader) override {
        library_->unregisterCCNodeLoader("Foo");
        library_->registerCCNodeLoader("Bar", CCNodeLoader::loader());
        return CCNodeLoader::createNode(parent, reader);
    }

private:
    CCNodeLoaderLibrary* library_ = nullptr;
};

TEST_F(ReadLookupsTest, ALibraryChangedDuringTheReadIsAskedAgain) {
    CCNodeLoaderLibrary* lib = library();
    lib->registerCCNodeLoader("Foo", CCNodeLoader::loader());
    lib->registerCCNodeLoader("Switch", SwitchingLoader::loader(lib));
    enginetest::LogCapture log;
    CCNode* root = read(fileOf(node("CCNode", {},
                                    {tagged("Foo", 1), tagged("Bar", 2), tagged("Switch", 3), tagged("Foo", 4),
                                     tagged("Bar", 5), tagged("Foo", 6)})),
                        nullptr, lib);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childTags(root), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(log.count("no corresponding node loader for Bar"), 1u);
    EXPECT_EQ(log.count("no corresponding node loader for Foo"), 2u);
}

TEST_F(ReadLookupsTest, AClassNameIsLookedUpInEveryRead) {
    // Two reads of one file through one library with a registration in between.
    const std::vector<uint8_t> bytes = bytesOf(fileOf(node("CCNode", {}, {tagged("Late", 1), tagged("Late", 2)})));
    CCNodeLoaderLibrary* lib = library();
    CCNode* first = read(bytes, nullptr, lib);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    lib->registerCCNodeLoader("Late", CCNodeLoader::loader());
    CCNode* second = read(bytes, nullptr, lib);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(childTags(second), (std::vector<int>{1, 2}));
}

// Node classes of their own, so that one file holds many: odd ones hear their own loaded
// signal, even ones leave it to the reader's listener.
template <int N>
class PlainKind : public CCNode {
public:
    static PlainKind* create() {
        PlainKind* n = new PlainKind();
        n->init();
        n->autorelease();
        return n;
    }
};
template <int N>
class HearingKind : public RecordingNode {
public:
    static HearingKind* create() {
        HearingKind* n = new HearingKind();
        n->init();
        n->autorelease();
        return n;
    }
};
template <int N>
using Kind = std::conditional_t<N % 2 == 1, HearingKind<N>, PlainKind<N>>;
template <int N>
class KindLoader : public CCNodeLoaderFor<KindLoader<N>, Kind<N>, CCNodeLoader> {};

template <int... N>
void registerKinds(CCNodeLoaderLibrary* lib, std::integer_sequence<int, N...>) {
    (lib->registerCCNodeLoader(("Kind" + std::to_string(N)).c_str(), KindLoader<N>::loader()), ...);
}

TEST_F(ReadLookupsTest, EveryNodeOfManyClassesGetsTheAnswersOfItsOwnClass) {
    constexpr int kKinds = 13;
    CCNodeLoaderLibrary* lib = library();
    registerKinds(lib, std::make_integer_sequence<int, kKinds>());

    ccbi::File sub = fileOf(node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{99})}));
    putScene("Sub.ccbi", sub);
    ccbi::Node placeholder = node("CCBFile", {prop("tag", ccbi::kInteger, ccbi::IntValue{500}),
                                              prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"Sub.ccbi"})});

    // Every class, then every class again backwards, then a placeholder and a plain node;
    // the tag says the class: 100 + N, then 200 + N.
    std::vector<ccbi::Node> children;
    std::vector<std::string> expected;
    for (int n = 0; n < kKinds; ++n) children.push_back(tagged("Kind" + std::to_string(n), 100 + n));
    for (int n = kKinds - 1; n >= 0; --n) children.push_back(tagged("Kind" + std::to_string(n), 200 + n));
    children.push_back(placeholder);
    children.push_back(tagged("Kind0", 300));
    for (const ccbi::Node& c : children) {
        if (c.cls == "CCBFile") continue;  // a placeholder hears nothing; its sub-file's root does
        const int tag = std::get<ccbi::IntValue>(c.props[0].value).v;
        const int kind = std::stoi(c.cls.substr(4));
        expected.push_back(std::string(kind % 2 == 1 ? "loaded node " : "loaded reader ") + std::to_string(tag));
        if (c.cls == "Kind0" && tag == 200) expected.push_back("loaded reader 99");
    }
    expected.push_back("loaded reader 1");

    RecordingNode::sharedLog = &events;
    ccbi::Node root = node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})}, children);
    CCNode* read1 = read(fileOf(root), nullptr, lib, true);
    ASSERT_NE(read1, nullptr);
    EXPECT_EQ(events, expected);

    // The placeholder gave way to the sub-file's root, which took the placeholder's tag.
    std::vector<int> tags = childTags(read1);
    ASSERT_EQ(tags.size(), children.size());
    EXPECT_EQ(tags[2 * kKinds], 500);
    CCNode* embedded = static_cast<CCNode*>(read1->getChildren()->objectAtIndex(2 * kKinds));
    EXPECT_EQ(dynamic_cast<CCBFile*>(embedded), nullptr);
    for (unsigned i = 0; i < read1->getChildrenCount(); ++i) {
        CCNode* child = static_cast<CCNode*>(read1->getChildren()->objectAtIndex(i));
        const bool hears = dynamic_cast<CCNodeLoaderListener*>(child) != nullptr;
        const int tag = child->getTag();
        if (tag != 500) {
            EXPECT_EQ(hears, (tag % 100) % 2 == 1) << tag;
        }
    }
}

TEST_F(ReadLookupsTest, PropertyNamesReadTheSameWhateverTheLengthOfTheirIndex) {
    // The names placed after `padding` unused strings, so that their indexes take codes of
    // one to three bytes (and, past 511, more than the property head's quick read takes).
    const std::vector<std::string> names = {"CCNode", "tag", "rotation", "visible", "scale", "count"};
    for (size_t padding : {size_t{0}, size_t{40}, size_t{300}, size_t{600}}) {
        SCOPED_TRACE("padding " + std::to_string(padding));
        ccbi::File f = fileOf(node("RecordingNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{5}),
                                                     prop("rotation", ccbi::kDegrees, ccbi::FloatValue{12.5f}),
                                                     prop("visible", ccbi::kCheck, ccbi::BoolValue{false}),
                                                     prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 3, 0}),
                                                     prop("count", ccbi::kInteger, ccbi::IntValue{-7})}));
        std::vector<std::string> cache;
        for (size_t i = 0; i < padding; ++i) cache.push_back("unused" + std::to_string(i));
        cache.push_back("RecordingNode");
        cache.insert(cache.end(), names.begin(), names.end());
        f.stringCache = cache;
        events.clear();
        RecordingNode::sharedLog = &events;
        CCNode* root = read(f, nullptr, nullptr, true);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getTag(), 5);
        EXPECT_FLOAT_EQ(root->getRotation(), 12.5f);
        EXPECT_FALSE(root->isVisible());
        EXPECT_FLOAT_EQ(root->getScaleX(), 2);
        EXPECT_FLOAT_EQ(root->getScaleY(), 3);
        EXPECT_EQ(events, (std::vector<std::string>{"custom node count i:-7", "loaded node 5"}));
    }
}

// Passes properties on to the base handler under the name of another property: a false
// "hidden" as "visible", "turn" as "rotation" (with no reader), "where" under the name of an
// earlier property.
class RenamingLoader : public CCNodeLoader {
public:
    static RenamingLoader* loader() {
        RenamingLoader* l = new RenamingLoader();
        l->autorelease();
        return l;
    }

protected:
    void onHandlePropTypeCheck(CCNode* node, CCNode* parent, const char* name, bool value, CCBReader* reader) override {
        CCNodeLoader::onHandlePropTypeCheck(node, parent, std::string(name) == "hidden" && !value ? "visible" : name, value,
                                            reader);
    }
    void onHandlePropTypeDegrees(CCNode* node, CCNode* parent, const char* name, float value,
                                 CCBReader* reader) override {
        if (std::string(name) == "turn") {
            CCNodeLoader::onHandlePropTypeDegrees(node, parent, "rotation", value, nullptr);
        } else {
            CCNodeLoader::onHandlePropTypeDegrees(node, parent, name, value, reader);
        }
    }
    void onHandlePropTypePoint(CCNode* node, CCNode* parent, const char* name, CCPoint value,
                               CCBReader* reader) override {
        // A name the reader handed out before, not the one it has just read.
        if (std::string(name) == "where" && earlier != nullptr) name = earlier;
        if (std::string(name) == "tagOfRow") earlier = name;
        CCNodeLoader::onHandlePropTypePoint(node, parent, name, value, reader);
    }

public:
    const char* earlier = nullptr;
};

TEST_F(ReadLookupsTest, BaseHandlersKnowANameWhoeverPassesItOn) {
    CCNodeLoaderLibrary* lib = library();
    RenamingLoader* renaming = RenamingLoader::loader();
    lib->registerCCNodeLoader("Renaming", renaming);
    // A true "hidden" goes on as itself first, so that its name has been worked out as none of
    // the base names; the false one then goes on as "visible".
    ccbi::Node root = node("Renaming", {prop("visible", ccbi::kCheck, ccbi::BoolValue{true}),
                                        prop("hidden", ccbi::kCheck, ccbi::BoolValue{true}),
                                        prop("hidden", ccbi::kCheck, ccbi::BoolValue{false}),
                                        prop("turn", ccbi::kDegrees, ccbi::FloatValue{33}),
                                        prop("rotationX", ccbi::kDegrees, ccbi::FloatValue{12}),
                                        prop("tagOfRow", ccbi::kPoint, ccbi::FloatPair{0.5f, 0.5f}),
                                        prop("anchorPoint", ccbi::kPoint, ccbi::FloatPair{0.25f, 0.75f}),
                                        prop("where", ccbi::kPoint, ccbi::FloatPair{1, 1})});
    enginetest::LogCapture log;
    CCNode* read1 = read(fileOf(root), nullptr, lib);
    ASSERT_NE(read1, nullptr);
    EXPECT_FALSE(read1->isVisible()) << "\"hidden\" passed on as \"visible\"";
    EXPECT_FLOAT_EQ(read1->getRotationX(), 12);
    EXPECT_FLOAT_EQ(read1->getRotationY(), 33) << "\"turn\" passed on as \"rotation\" with no reader";
    EXPECT_FLOAT_EQ(read1->getAnchorPoint().x, 0.25f) << "\"where\" passed on as the earlier \"tagOfRow\"";
    EXPECT_FLOAT_EQ(read1->getAnchorPoint().y, 0.75f);
    EXPECT_EQ(log.count("Unexpected property: 'tagOfRow'!"), 2u);
    EXPECT_EQ(log.count("Unexpected property: 'where'!"), 0u);
}

TEST_F(ReadLookupsTest, RepeatedPropertyHeadsReadTheSameOnEveryNode) {
    // Thirteen nodes share twelve names, each name with a type and a platform that change from
    // node to node, so that the same few heads come back with other values after them and
    // heads differing in one byte only follow each other.  The names' indexes take codes of
    // one, two and three bytes (heads of three to six bytes).
    const uint32_t kinds[] = {ccbi::kInteger, ccbi::kCheck, ccbi::kString};
    for (size_t padding : {size_t{0}, size_t{40}, size_t{300}}) {
        SCOPED_TRACE("padding " + std::to_string(padding));
        std::vector<std::string> expected;
        std::vector<std::string> texts;  // the string values, cached after the names
        auto nodeOf = [&](int i, std::vector<ccbi::Node> children) {
            std::vector<ccbi::Property> props;
            std::vector<std::string> customs;
            for (int k = 0; k < 8; ++k) {
                const std::string name = "c" + std::to_string((i + k) % 12);
                const uint32_t kind = kinds[(i * 2 + k) % 3];
                ccbi::Property p;
                std::string text;
                if (kind == ccbi::kInteger) {
                    p = prop(name.c_str(), kind, ccbi::IntValue{i * 37 - k * 50});
                    text = "i:" + std::to_string(i * 37 - k * 50);
                } else if (kind == ccbi::kCheck) {
                    p = prop(name.c_str(), kind, ccbi::BoolValue{(i + k) % 2 == 0});
                    text = (i + k) % 2 == 0 ? "b:true" : "b:false";
                } else {
                    p = prop(name.c_str(), kind, ccbi::StringValue{"s" + std::to_string(i) + "_" + std::to_string(k)});
                    text = "s:s" + std::to_string(i) + "_" + std::to_string(k);
                    texts.push_back(text.substr(2));
                }
                p.platform = static_cast<uint8_t>((i / 3 + k) % 3);
                if (p.platform != 2) customs.push_back("custom node " + name + " " + text);
                props.push_back(p);
            }
            props.push_back(prop("tag", ccbi::kInteger, ccbi::IntValue{i + 1}));
            props.push_back(prop("skew", ccbi::kFloatXY, ccbi::FloatPair{static_cast<float>(i), 0.5f}));
            ccbi::Node n = node("RecordingNode", props, std::move(children));
            return std::make_pair(n, customs);
        };
        std::vector<ccbi::Node> children;
        std::vector<std::string> childEvents;
        for (int i = 1; i <= 12; ++i) {
            auto [child, customs] = nodeOf(i, {});
            children.push_back(child);
            childEvents.insert(childEvents.end(), customs.begin(), customs.end());
            childEvents.push_back("loaded node " + std::to_string(i + 1));
        }
        auto [rootNode, rootCustoms] = nodeOf(0, children);
        expected = rootCustoms;
        expected.insert(expected.end(), childEvents.begin(), childEvents.end());
        expected.push_back("loaded node 1");

        ccbi::File f = fileOf(rootNode);
        std::vector<std::string> cache;
        for (size_t i = 0; i < padding; ++i) cache.push_back("unused" + std::to_string(i));
        cache.push_back("RecordingNode");
        cache.push_back("tag");
        cache.push_back("skew");
        for (int k = 0; k < 12; ++k) cache.push_back("c" + std::to_string(k));
        cache.insert(cache.end(), texts.begin(), texts.end());
        f.stringCache = cache;
        events.clear();
        RecordingNode::sharedLog = &events;
        CCNode* root = read(f, nullptr, nullptr, true);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(events, expected);
        ASSERT_EQ(root->getChildrenCount(), 12u);
        for (unsigned i = 0; i < 12; ++i) {
            CCNode* child = static_cast<CCNode*>(root->getChildren()->objectAtIndex(i));
            EXPECT_EQ(child->getTag(), static_cast<int>(i) + 2);
            EXPECT_FLOAT_EQ(child->getSkewX(), static_cast<float>(i + 1));
            EXPECT_FLOAT_EQ(child->getSkewY(), 0.5f);
        }
    }
}

TEST_F(ReadLookupsTest, ChildrenComeInFileOrderHoweverManyAndWhicheverAreSkipped) {
    // Room for a record's children is made once its first child is in; a record whose first
    // children have no loader makes it at the first that has one.  The array ends up as
    // adding the children one by one would leave it: in order, with the same capacity.
    struct Case {
        int children;
        int skippedFirst;  // leading children of a class without a loader
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {9, 0}, {17, 0}, {10, 1}, {10, 3}, {3, 2}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.children) + " children, " + std::to_string(c.skippedFirst) + " skipped");
        std::vector<ccbi::Node> children;
        std::vector<int> expected;
        for (int i = 0; i < c.children; ++i) {
            const bool skipped = i < c.skippedFirst;
            children.push_back(tagged(skipped ? "Unknown" : (i % 2 == 0 ? "CCNode" : "CCLayer"), 10 + i));
            if (!skipped) expected.push_back(10 + i);
        }
        // The same children under a child too, so a record below the root makes room as well.
        ccbi::Node inner = node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})}, children);
        std::vector<ccbi::Node> top = children;
        top.push_back(inner);
        CCNode* root = read(fileOf(node("CCNode", {}, top)));
        ASSERT_NE(root, nullptr);
        std::vector<int> topExpected = expected;
        topExpected.push_back(1);
        EXPECT_EQ(childTags(root), topExpected);
        CCNode* innerNode = static_cast<CCNode*>(root->getChildren()->lastObject());
        EXPECT_EQ(childTags(innerNode), expected);
        for (CCNode* parent : {root, innerNode}) {
            if (parent->getChildren() == nullptr) {
                EXPECT_TRUE(expected.empty());
                continue;
            }
            unsigned capacity = 4;
            while (capacity < parent->getChildrenCount()) capacity *= 2;
            EXPECT_EQ(parent->getChildren()->capacity(), capacity);
        }
    }
}

TEST_F(ReadLookupsTest, TheCleanUpClearsTheUserObjectOfEveryNodeAtEveryLevel) {
    // Nodes made with a user object of their own; after a read only the root holds one (its
    // animation manager).
    class HeldNode : public CCNode {
    public:
        static HeldNode* create() {
            HeldNode* n = new HeldNode();
            n->init();
            n->setUserObject(CCArray::create());
            n->autorelease();
            return n;
        }
    };
    class HeldLoader : public CCNodeLoaderFor<HeldLoader, HeldNode, CCNodeLoader> {};
    CCNodeLoaderLibrary* lib = library();
    lib->registerCCNodeLoader("Held", HeldLoader::loader());
    ccbi::Node deepest = node("Held", {}, {node("Held"), node("Held")});
    ccbi::Node middle = node("Held", {}, {node("Held"), deepest, node("Held")});
    CCNode* root = read(fileOf(node("Held", {}, {middle, node("Held"), node("Held", {}, {node("Held")})})), nullptr, lib);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(root->getUserObject()), nullptr);
    int visited = 0;
    std::vector<CCNode*> stack;
    for (unsigned i = 0; i < root->getChildrenCount(); ++i) {
        stack.push_back(static_cast<CCNode*>(root->getChildren()->objectAtIndex(i)));
    }
    while (!stack.empty()) {
        CCNode* n = stack.back();
        stack.pop_back();
        ++visited;
        EXPECT_EQ(n->getUserObject(), nullptr);
        for (unsigned i = 0; i < n->getChildrenCount(); ++i) {
            stack.push_back(static_cast<CCNode*>(n->getChildren()->objectAtIndex(i)));
        }
    }
    EXPECT_EQ(visited, 9);
}

TEST_F(ReadLookupsTest, ANodeWithoutCustomPropertiesGetsNoneOfTheNodeBefore) {
    // The loader's custom properties are dropped before each node's list: a node with none
    // after one with some, from the same loader, is handed nothing.
    RecordingNode::sharedLog = &events;
    ccbi::Node plain = node("RecordingNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{2})});
    ccbi::Node withCustom = node("RecordingNode", {prop("speed", ccbi::kFloat, ccbi::FloatValue{0.5f}),
                                                   prop("tag", ccbi::kInteger, ccbi::IntValue{3})});
    ASSERT_NE(read(fileOf(node("RecordingNode", {prop("count", ccbi::kInteger, ccbi::IntValue{7})},
                               {plain, withCustom, plain})),
                   nullptr, nullptr, true),
              nullptr);
    const std::vector<std::string> expected = {"custom node count i:7",  "loaded node 2", "custom node speed f:0.5",
                                               "loaded node 3", "loaded node 2", "loaded node -1"};
    EXPECT_EQ(events, expected);
}

TEST_F(ReadLookupsTest, AReaderThatReadsASecondFileLooksItsClassesUpAgain) {
    // The two files name their root's class at the same string index.
    ccbi::File first = fileOf(node("CCLayer"));
    first.stringCache = {"CCLayer", "CCNode"};
    ccbi::File second = fileOf(node("CCNode"));
    second.stringCache = {"CCNode", "CCLayer"};
    CCBReader* reader = new CCBReader(library());
    reader->autorelease();
    for (const ccbi::File* f : {&first, &second}) {
        const std::vector<uint8_t> bytes = bytesOf(*f);
        CCData* data = new CCData(bytes.data(), bytes.size());
        CCNode* root = reader->readNodeGraphFromData(data, nullptr, CCSize(100, 100));
        data->release();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(dynamic_cast<CCLayer*>(root) != nullptr, f == &first);
    }
}

}  // namespace
}  // namespace ccbreadertest
