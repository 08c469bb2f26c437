// Bytes read as a scene file by the engine's reader with the real loaders of the extension
// controls (push button, scroll view, nine-slice sprite) and of CCNode, CCLayer, CCMenu and
// CCBFile; the recording loader stands in for the classes that draw text or images.  The
// scratch folder holds two small sub-files under the names the example screens place, one of
// which places the other, so placeholders, their overrides and containers read real files.
// Text is never rendered (the renderer refuses), so a titled button makes no texture.  As in
// ccb_reader_fuzz, a tree that reads is entered, stepped and cleaned up, and any GL call is a
// fault.
#include "fuzz/FuzzTarget.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/textures/CCTexture2D.h"
#include "extensions/CCBReader/format/Document.h"
#include "fuzz/scenefile/CcbReaderFuzzHarness.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace ccb_reader_full_fuzz {

namespace {

using ccbitest::node;
using ccbitest::prop;

bool refuseText(engine::CCImage*, const engine::ccTextImageRequest&) { return false; }

void writeScene(const std::string& path, const ccbi::File& file) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) abort();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) abort();
}

ccbi::Node button(const std::string& title, const std::string& selector) {
    return node("CCControlButton",
                {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{40, 20, 0}),
                 prop("title|1", ccbi::kString, ccbi::StringValue{title}),
                 prop("titleColor|2", ccbi::kColor3, ccbi::Color3{255, 200, 0}),
                 prop("backgroundSpriteFrame|1", ccbi::kSpriteFrame, ccbi::StringPair{"demo-ui.plist", "button.png"}),
                 prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{80, 30, 0}),
                 prop("ccControl", ccbi::kBlockCCControl, ccbi::ControlBlockValue{selector, ccbi::kTargetOwner, 32})});
}

// "ccb/controls_list.ccbi": a list of two rows; "ccb/common_info.ccbi": a panel that declares
// its position and tag as overridable, binds a member and places the list.  Text rendering is
// refused from here on.
void prepare(const std::string& folder) {
    ccbi::File list;
    list.root = node("CCLayer", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{200, 400, 0})},
                     {node("CCScale9Sprite", {prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{200, 60, 0}),
                                              prop("insetLeft", ccbi::kFloat, ccbi::FloatValue{4})}),
                      button("row", "onOK")});
    list.root.children[1].memberKind = ccbi::kTargetOwner;
    list.root.children[1].member = "m_row";
    writeScene(folder + "/ccb/controls_list.ccbi", list);

    ccbi::File info;
    ccbi::Sequence idle;
    idle.name = "Idle";
    idle.duration = 1;
    info.sequences.push_back(idle);
    info.autoPlay = 0;
    ccbi::Node placed = node("CCBFile", {prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"ccb/controls_list.ccbi"})});
    placed.extraProps = {prop("tag", ccbi::kInteger, ccbi::IntValue{4})};
    info.root = node("CCNode", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{240, 120, 0})},
                     {button("info", "x"), placed,
                      node("CCScrollView", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{100, 80, 0}),
                                            prop("container", ccbi::kCCBFile, ccbi::StringValue{"ccb/controls_list.ccbi"})})});
    info.root.extraProps = {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{0, 0, 0}),
                            prop("tag", ccbi::kInteger, ccbi::IntValue{1})};
    info.root.children[0].memberKind = ccbi::kTargetOwner;
    info.root.children[0].member = "m_info";
    ccbi::Timeline timeline;
    ccbi::AnimatedProperty scale;
    scale.name = "scale";
    scale.type = ccbi::kScaleLock;
    ccbi::Keyframe from, to;
    from.value = ccbi::FloatPair{1, 1};
    to.time = 1;
    to.value = ccbi::FloatPair{1.2f, 1.2f};
    scale.keyframes = {from, to};
    timeline.properties.push_back(scale);
    info.root.children[0].timelines.push_back(timeline);
    info.root.children[0].props.push_back(prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{1, 1, 0}));
    writeScene(folder + "/ccb/common_info.ccbi", info);

    engine::CCTexture2D::setTextImageRenderer(&refuseText);
}

const ccbfuzz::Target kTarget{"ccb_reader_full_fuzz", true, &prepare};

}  // namespace

ENGINE_FUZZ_INITIALIZE(ccb_reader_full_fuzz)(int*, char***) { return ccbfuzz::initialize(kTarget); }

ENGINE_FUZZ_TARGET(ccb_reader_full_fuzz)(const uint8_t* data, size_t size) {
    return ccbfuzz::readOne(kTarget, data, size);
}

}  // namespace ccb_reader_full_fuzz
