// The lint: one file per rule that it refuses with the JSON path and the reason, the same
// files accepted without it, and the references and bindings that `ccbc --list` prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/ccbi/LoaderTable.h"
#include "tools/ccbi/SceneJson.h"

namespace {

using namespace ccbi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts each diagnostic on its own line, so a test can look for a path and reason anywhere among
// them and print the whole list on failure.
std::string joinedDiagnostics(const std::vector<Diagnostic>& diagnostics) {
    std::string out;
    for (const Diagnostic& d : diagnostics) out += formatDiagnostic(d) + "\n";
    return out;
}

// A file with one sequence "S" (id 0, 2 seconds) and the given root node.
std::string withRoot(const std::string& root, const std::string& top = "") {
    // The text in `top` goes in front of "sequences" unchanged, so when it is not empty it has to
    // end with a comma, as in "autoPlay": 2, followed by the rest. The root is likewise inserted
    // as raw JSON.
    return R"({"format": "ccbc-1", )" + top + R"("sequences": [{"name": "S", "duration": 2}], "root": )" + root + "}";
}

// Each row breaks a rule in an otherwise well-formed file. The file is read twice, with the lint
// and without it, which shows that the refusal belongs to the lint and not to the structure. A row
// that also broke the structure would fail the second read.
TEST(CcbiLint, RefusesEachRuleWithThePathAndTheReason) {
    // Several rows depend on exact numbers. The keyframe at 3 lies past the duration of 2 that
    // withRoot gives its sequence, and events 512 is one more than the highest mask, 511. Insets
    // of 20 and 20 need 40 of a height of 38. Insets of 15 and 15 use up a width of 30 exactly,
    // which is refused too, since nothing is left for the middle. The title size for state 2 is
    // refused although a font for state 1 comes before it: the part after the bar has to match.
    const struct {
        // Only a label for the trace. The leading number groups the rows that belong to one rule,
        // and the table need not be in that order.
        const char* rule;
        std::string json;
        // A part of the joined diagnostics, usually the JSON path followed by the reason. Paths
        // count from 0, so the third child is children[2], and a property also shows its name in
        // brackets.
        const char* expected;
    } cases[] = {
        {"1 unknown class", withRoot(R"({"class": "LoginPanel"})"),
         "root: \"LoginPanel\" is not a standard class; name the standard class its loader derives from in \"base\""},
        {"1 base of a standard class", withRoot(R"({"class": "CCLayer", "base": "CCNode"})"),
         "root: \"CCLayer\" is a standard class"},
        {"1 base not standard", withRoot(R"({"class": "LoginPanel", "base": "CCWidget"})"),
         "root: \"base\" \"CCWidget\" is not a standard class"},
        {"2 known name, other type",
         withRoot(R"({"class": "CCNode", "children": [{"class": "CCNode"}, {"class": "CCNode"},
                     {"class": "CCSprite", "props": [{"name": "flip", "value": [true, false]},
                      {"name": "opacity", "type": "Float", "value": 1}]}]})"),
         "root.children[2].props[1] (\"opacity\"): CCSprite property \"opacity\" is Byte, not Float"},
        {"2 unknown name of a type without custom properties",
         withRoot(R"({"class": "CCSprite", "props": [{"name": "glow", "type": "Color3", "value": [1, 2, 3]}]})"),
         "root.props[0] (\"glow\"): CCSprite has no property \"glow\"; a custom property is Float, Integer, Check or "
         "String, not Color3"},
        {"2 game class checked against its base",
         withRoot(R"({"class": "LoginPanel", "base": "CCLayer", "props": [{"name": "color", "type": "Color3", "value": [1, 2, 3]}]})"),
         "root.props[0] (\"color\"): LoginPanel has no property \"color\""},
        {"3 unsafe sprite sheet",
         withRoot(R"({"class": "CCSprite", "props": [{"name": "displayFrame", "value": {"sheet": "../x.plist", "frame": "a"}}]})"),
         "root.props[0] (\"displayFrame\"): the sprite sheet \"../x.plist\" must be a relative name"},
        {"3 unsafe font file",
         withRoot(R"({"class": "CCLabelTTF", "props": [{"name": "fontName", "value": "/usr/share/x.ttf"}]})"),
         "the font file \"/usr/share/x.ttf\""},
        {"3 unsafe sound",
         R"({"format": "ccbc-1", "sequences": [{"name": "S", "sounds": [{"time": 0, "file": "a\\b.wav"}]}], "root": {"class": "CCNode"}})",
         "sequences[0].sounds[0]: the sound file \"a\\b.wav\""},
        {"4 CCBFile without its file", withRoot(R"({"class": "CCNode", "children": [{"class": "CCBFile"}]})"),
         "root.children[0]: a CCBFile node needs exactly one \"ccbFile\" property"},
        {"4 extra properties on an inner node",
         withRoot(R"({"class": "CCNode", "children": [{"class": "CCNode", "extraProps": [{"name": "tag", "value": 1}]}]})"),
         "root.children[0]: \"extraProps\" belong on a file's root or on a CCBFile node"},
        {"5 sequence missing",
         withRoot(R"({"class": "CCNode", "animations": [{"sequence": 4, "properties": []}]})"),
         "root.animations[0]: no sequence has id 4"},
        {"5 not animatable",
         withRoot(R"({"class": "CCNode", "props": [{"name": "tag", "value": 1}], "animations": [{"sequence": "S",
                     "properties": [{"name": "tag", "type": "Integer", "keyframes": []}]}]})"),
         "root.animations[0].properties[0] (\"tag\"): \"tag\" of type 6 cannot be animated"},
        {"5 no base value",
         withRoot(R"({"class": "CCNode", "animations": [{"sequence": "S", "properties": [{"name": "rotation", "keyframes": []}]}]})"),
         "the node has no property \"rotation\" to start from"},
        {"5 times decrease",
         withRoot(R"({"class": "CCNode", "props": [{"name": "rotation", "value": 0}], "animations": [{"sequence": "S",
                     "properties": [{"name": "rotation", "keyframes": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]}]})"),
         "root.animations[0].properties[0] (\"rotation\").keyframes[1]: keyframe times must not decrease"},
        {"5 time past the duration",
         withRoot(R"({"class": "CCNode", "props": [{"name": "rotation", "value": 0}], "animations": [{"sequence": "S",
                     "properties": [{"name": "rotation", "keyframes": [{"time": 3, "value": 0}]}]}]})"),
         "keyframes[0]: keyframe times must not decrease and must lie within 0 to the sequence's duration"},
        {"5 option missing",
         withRoot(R"({"class": "CCNode", "props": [{"name": "rotation", "value": 0}], "animations": [{"sequence": "S",
                     "properties": [{"name": "rotation", "keyframes": [{"time": 0, "easing": "easeIn", "value": 0}]}]}]})"),
         "keyframes[0].easing: easing easeIn needs \"opt\""},
        {"6 duplicate names",
         R"({"format": "ccbc-1", "sequences": [{"name": "S"}, {"name": "S"}], "root": {"class": "CCNode"}})",
         "sequences[1]: another sequence is named \"S\""},
        {"6 duplicate ids",
         R"({"format": "ccbc-1", "sequences": [{"name": "A", "id": 3}, {"name": "B", "id": 3}], "root": {"class": "CCNode"}})",
         "sequences[1]: another sequence has id 3"},
        {"6 chained missing", R"({"format": "ccbc-1", "sequences": [{"name": "A", "chained": 5}], "root": {"class": "CCNode"}})",
         "sequences[0].chained: no sequence has id 5"},
        {"6 autoPlay missing", withRoot(R"({"class": "CCNode"})", R"("autoPlay": 2, )"), "autoPlay: no sequence has id 2"},
        {"6 callback to none",
         R"({"format": "ccbc-1", "sequences": [{"name": "A", "callbacks": [{"time": 0, "selector": "f", "target": "none"}]}], "root": {"class": "CCNode"}})",
         "sequences[0].callbacks[0]: the target must be \"root\" or \"owner\""},
        {"6 callback without selector",
         R"({"format": "ccbc-1", "sequences": [{"name": "A", "callbacks": [{"time": 0, "selector": "", "target": "root"}]}], "root": {"class": "CCNode"}})",
         "sequences[0].callbacks[0]: a callback needs a selector"},
        {"7 block without selector",
         withRoot(R"({"class": "CCMenuItemImage", "props": [{"name": "block", "value": {"selector": "", "target": "owner"}}]})"),
         "root.props[0] (\"block\"): a block needs a selector"},
        {"7 events out of range",
         withRoot(R"({"class": "CCControlButton", "props": [{"name": "ccControl", "value": {"selector": "onOK", "target": "owner", "events": 512}}]})"),
         "control events must lie within 1 to 511"},
        {"10 inset before the frame",
         withRoot(R"({"class": "CCScale9Sprite", "props": [{"name": "insetLeft", "value": 4},
                     {"name": "spriteFrame", "value": {"file": "a.png"}}]})"),
         "root.props[0] (\"insetLeft\"): CCScale9Sprite property \"insetLeft\" must come after \"spriteFrame\""},
        {"10 colour without a frame",
         withRoot(R"({"class": "CCNode", "children": [{"class": "CCScale9Sprite", "props": [{"name": "color", "value": [1, 2, 3]}]}]})"),
         "root.children[0].props[0] (\"color\"): CCScale9Sprite property \"color\" must come after \"spriteFrame\""},
        {"10 preferred size of a game class on a nine-slice base",
         withRoot(R"({"class": "Frame", "base": "CCScale9Sprite", "props": [{"name": "preferedSize", "value": [10, 10]},
                     {"name": "spriteFrame", "value": {"file": "a.png"}}]})"),
         "Frame property \"preferedSize\" must come after \"spriteFrame\""},
        {"10 title size before its font",
         withRoot(R"({"class": "CCControlButton", "props": [{"name": "titleTTF|1", "value": "Arial"},
                     {"name": "titleTTFSize|2", "value": 20}, {"name": "titleTTF|2", "value": "Arial"}]})"),
         "root.props[1] (\"titleTTFSize|2\"): CCControlButton property \"titleTTFSize|2\" must come after "
         "\"titleTTF|2\""},
        {"11 insets fill the preferred height",
         withRoot(R"({"class": "CCScale9Sprite", "props": [{"name": "spriteFrame", "value": {"file": "a.png"}},
                     {"name": "preferedSize", "value": [140, 38]}, {"name": "insetTop", "value": 20},
                     {"name": "insetBottom", "value": 20}]})"),
         "root: CCScale9Sprite insets top 20 and bottom 20 leave no middle in the preferred height 38"},
        {"11 insets just fill the preferred width of a nine-slice game class",
         withRoot(R"({"class": "CCNode", "children": [{"class": "Plate", "base": "CCScale9Sprite", "props": [
                     {"name": "spriteFrame", "value": {"file": "a.png"}}, {"name": "preferedSize", "value": [30, 100]},
                     {"name": "insetLeft", "value": 15}, {"name": "insetRight", "value": 15}]}]})"),
         "root.children[0]: Plate insets left 15 and right 15 leave no middle in the preferred width 30"},
        {"8 deferred binding", withRoot(R"({"class": "CCNode"})", R"("deferredBinding": true, )"),
         "deferredBinding: deferred binding is not used by the game"},
    };
    // EXPECT is used throughout the loop, so one failing row does not keep the later ones from
    // running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        File file;
        std::vector<Diagnostic> diagnostics;
        // The last argument turns the lint on. The refusal has to come back as the return value
        // and not only as a message.
        EXPECT_FALSE(fromJson(c.json, file, diagnostics, true));
        // Matching a part leaves room for further diagnostics, because one mistake can lead to
        // more than one.
        EXPECT_THAT(joinedDiagnostics(diagnostics), HasSubstr(c.expected));
        // Without lint only the structure counts, and these are all sound.
        diagnostics.clear();
        // The same File object is passed again after a refused read, so fromJson has to cope with
        // a target that is not new. The diagnostics were emptied first so that a failure prints
        // only what this read reported.
        EXPECT_TRUE(fromJson(c.json, file, diagnostics, false)) << joinedDiagnostics(diagnostics);
    }
}

// The counterpart of rules 10 and 11: arrangements close to the refused ones that must still pass,
// so that a stricter check does not go unnoticed.
TEST(CcbiLint, AcceptsControlPropertiesInTheirWorkingOrder) {
    // On a nine-slice sprite, contentSize may come before spriteFrame or stand without one, unlike
    // colour, insets and the preferred size. In the second sprite the insets leave 31 - 30 = 1 of
    // the width and 38 - 37.5 = 0.5 of the height, so any positive remainder is enough. On the
    // button, a title size without a font for the same state passes, as does a font without a
    // size; order matters only when both are there.
    const std::string json = withRoot(R"({"class": "CCNode", "children": [
        {"class": "CCScale9Sprite", "props": [{"name": "contentSize", "value": [5, 5]},
         {"name": "spriteFrame", "value": {"file": "a.png"}}, {"name": "color", "value": [1, 2, 3]},
         {"name": "opacity", "value": 9}, {"name": "insetLeft", "value": 4}, {"name": "preferedSize", "value": [10, 10]}]},
        {"class": "CCScale9Sprite", "props": [{"name": "spriteFrame", "value": {"file": "a.png"}},
         {"name": "preferedSize", "value": [31, 38]}, {"name": "insetLeft", "value": 15}, {"name": "insetRight", "value": 15},
         {"name": "insetTop", "value": 19}, {"name": "insetBottom", "value": 18.5}]},
        {"class": "CCScale9Sprite", "props": [{"name": "contentSize", "value": [5, 5]}]},
        {"class": "CCControlButton", "props": [{"name": "titleTTFSize|1", "value": 20}, {"name": "titleTTF|2", "value": "Arial"},
         {"name": "titleTTFSize|2", "value": 20}, {"name": "titleTTF|3", "value": "Arial"}]}]})");
    File file;
    std::vector<Diagnostic> diagnostics;
    EXPECT_TRUE(fromJson(json, file, diagnostics, true)) << joinedDiagnostics(diagnostics);
}

// Shows what game classes may add to the standard ones, and where the lint has to hold back
// because it cannot know the names in use.
TEST(CcbiLint, AcceptsCustomPropertiesPlacedFilesAndGameClasses) {
    // "speed" is unknown to CCLayer but passes as a custom property, since Float is one of the
    // four types allowed for those. "tag" may stand in extraProps because this node is the root.
    // On the CCBFile node extraProps even take a Color3 called "anything", a type that is refused
    // for a custom property in the plain list.
    const std::string json = withRoot(R"({"class": "LoginPanel", "base": "CCLayer",
        "props": [{"name": "speed", "type": "Float", "value": 2}, {"name": "isTouchEnabled", "value": true}],
        "extraProps": [{"name": "tag", "value": 3}],
        "children": [{"class": "CCBFile", "props": [{"name": "ccbFile", "value": "ccb/CommonInfo.ccbi"}],
                      "extraProps": [{"name": "anything", "type": "Color3", "value": [1, 2, 3]}]},
                     {"class": "CCScrollView", "props": [{"name": "scale", "type": "Float", "value": 1}]}]})");
    File file;
    std::vector<Diagnostic> diagnostics;
    EXPECT_TRUE(fromJson(json, file, diagnostics, true)) << joinedDiagnostics(diagnostics);
    // "scale" on a scroll view is Float or ScaleLock: the type cannot be left out there.
    diagnostics.clear();
    // Refused although the lint is off. The type decides how the value is read, and with two
    // candidates the reader cannot choose one, so this counts as structure. The scroll view above
    // passes because it names Float.
    EXPECT_FALSE(fromJson(withRoot(R"({"class": "CCScrollView", "props": [{"name": "scale", "value": 1}]})"), file,
                          diagnostics, false));
    // The message lists the candidate types, so the author of the file can see what to write.
    EXPECT_THAT(joinedDiagnostics(diagnostics), HasSubstr("CCScrollView knows \"scale\" as Float, ScaleLock; give its \"type\""));
}

// A chain lists the loaders for a class from the most specific one to CCNodeLoader. The lint's
// judgement of property names and types rests on this table, so a wrong link here would accept or
// refuse the wrong properties.
TEST(CcbiLint, TheLoaderChainsFollowTheStandardLoaders) {
    EXPECT_THAT(loaderChain("CCMenuItemImage", ""),
                ElementsAre("CCMenuItemImageLoader", "CCMenuItemLoader", "CCNodeLoader"));
    // LoginPanel is not a standard class, so its chain is that of its base, and no loader of its
    // own appears.
    EXPECT_THAT(loaderChain("LoginPanel", "CCLayer"), ElementsAre("CCLayerLoader", "CCNodeLoader"));
    // With neither a standard class nor a base, the chain falls back to the plain node loader
    // instead of being empty.
    EXPECT_THAT(loaderChain("Foo", ""), ElementsAre("CCNodeLoader"));
    // chainTypes collects the types that the loaders of a chain take for one property name. One
    // entry lets a file leave the type out, while several, as for "scale" on a scroll view, make
    // it necessary.
    EXPECT_THAT(chainTypes(loaderChain("CCControlButton", ""), "enabled"), ElementsAre(kCheck));
    // An empty result means that no loader in the chain takes the name, even though the class
    // sounds as if it had a colour.
    EXPECT_THAT(chainTypes(loaderChain("CCLayerGradient", ""), "color"), ::testing::IsEmpty());
    size_t registered = 0;
    // Rows with an empty class name stand for loaders that are not registered under a class, so
    // they do not count towards the fourteen.
    for (const LoaderClass& c : loaderClasses()) registered += c.cls.empty() ? 0 : 1;
    EXPECT_EQ(registered, 14u) << "the default library registers fourteen classes";
}

// Shared by the two tests below, so any change here has to be carried into both expected lists. It
// holds at least one of every kind they report, and some near misses: a font name without a file,
// "Helvetica", and one sprite sheet used by two nodes.
const std::string kReferencesJson = R"({"format": "ccbc-1",
      "sequences": [{"name": "S", "duration": 1,
                     "callbacks": [{"time": 1, "selector": "onEnd", "target": "root"}],
                     "sounds": [{"time": 0, "file": "snd/a.wav"}]}],
      "root": {"class": "LoginPanel", "base": "CCLayer",
        "props": [{"name": "speed", "type": "Float", "value": 2}],
        "children": [
          {"class": "CCMenu", "member": {"name": "m_pMenu", "target": "owner"}, "children": [
            {"class": "CCMenuItemImage",
             "props": [{"name": "normalSpriteFrame", "value": {"sheet": "ui/a.plist", "frame": "b.png"}},
                       {"name": "selectedSpriteFrame", "value": {"file": "ui/c.png"}},
                       {"name": "block", "value": {"selector": "onAccount", "target": "owner"}}]}]},
          {"class": "CCControlButton", "props": [
             {"name": "ccControl", "value": {"selector": "onOK", "target": "owner", "events": ["touchUpInside"]}},
             {"name": "titleTTF|1", "value": "fonts/x.ttf"}, {"name": "titleTTF|2", "value": "Helvetica"},
             {"name": "flag", "type": "Check", "value": true}]},
          {"class": "CCLabelBMFont", "props": [{"name": "fntFile", "value": "f.fnt"}]},
          {"class": "CCParticleSystemQuad", "props": [{"name": "texture", "value": "p.png"}]},
          {"class": "CCSprite", "props": [{"name": "displayFrame", "value": {"file": "x.png"}}],
           "animations": [{"sequence": "S", "properties": [{"name": "displayFrame", "keyframes": [
             {"time": 0, "value": {"sheet": "ui/a.plist", "frame": "d.png"}}]}]}]},
          {"class": "CCBFile", "props": [{"name": "ccbFile", "value": "ccb/CommonInfo.ccb"}]},
          {"class": "CCNode", "props": [{"name": "anim", "type": "Animation", "value": {"file": "an.plist", "name": "walk"}}]}]}})";

// The list is flat text with the kind first, followed by the target or owner class where there is
// one. Order and repetition are part of what is checked.
TEST(CcbiReferences, ListsReferencesAndBindingsInStreamOrder) {
    const std::string json = kReferencesJson;
    File file;
    std::vector<Diagnostic> diagnostics;
    // The lint stays off because the "anim" property is a custom one of type Animation, which the
    // lint does not allow.
    ASSERT_TRUE(fromJson(json, file, diagnostics, false)) << joinedDiagnostics(diagnostics);
    // Sequences come first, then the nodes, each parent before its children. For the sprite, the
    // sheet from its keyframe comes before the image from its plain property, so animations are
    // visited before properties. The sheet ui/a.plist appears twice because repeats are kept, and
    // "Helvetica" is absent because it names no file. The event name touchUpInside is shown as its
    // number, 32. The placed file is written as .ccb in the JSON but listed as .ccbi.
    EXPECT_THAT(references(file),
                ElementsAre("callfunc-selector root onEnd", "sound snd/a.wav", "custom-property root speed Float",
                            "member owner m_pMenu CCMenu", "sheet ui/a.plist", "image ui/c.png",
                            "menu-selector owner onAccount", "control-selector owner onOK 32", "font fonts/x.ttf",
                            "custom-property CCControlButton flag Check", "fnt f.fnt", "image p.png",
                            "sheet ui/a.plist", "image x.png", "subfile ccb/CommonInfo.ccbi", "animation an.plist"));
}

// This second view leaves out selectors, members and custom properties and keeps only what has to
// be found as a resource. In return it names the single frames and says where each reference sits.
TEST(CcbiReferences, ResourceReferencesGiveKindSheetAndNodePath) {
    File file;
    std::vector<Diagnostic> diagnostics;
    ASSERT_TRUE(fromJson(kReferencesJson, file, diagnostics, false)) << joinedDiagnostics(diagnostics);
    std::vector<std::string> lines;
    for (const ResourceRef& r : resourceReferences(file)) {
        // Flattens a reference into one line for comparison. The sheet is added only where it is
        // set, which here is for frames: "frame b.png in ui/a.plist
        // @root.children[0].children[0]".
        lines.push_back(r.kind + " " + r.name + (r.sheet.empty() ? "" : " in " + r.sheet) + " @" + r.where);
    }
    // A reference to a sheet gives two entries, the sheet and then the frame inside it, whereas a
    // single image gives one. The path stops at the node even when the reference comes from a
    // keyframe, as with d.png on root.children[4]; a sound has no node and is placed by its
    // sequence instead.
    EXPECT_THAT(lines, ElementsAre("sound snd/a.wav @sequences[0].sounds[0]",
                                   "sheet ui/a.plist @root.children[0].children[0]",
                                   "frame b.png in ui/a.plist @root.children[0].children[0]",
                                   "image ui/c.png @root.children[0].children[0]",
                                   "font fonts/x.ttf @root.children[1]", "fnt f.fnt @root.children[2]",
                                   "image p.png @root.children[3]", "sheet ui/a.plist @root.children[4]",
                                   "frame d.png in ui/a.plist @root.children[4]", "image x.png @root.children[4]",
                                   "subfile ccb/CommonInfo.ccbi @root.children[5]", "animation an.plist @root.children[6]"));
}

}  // namespace
