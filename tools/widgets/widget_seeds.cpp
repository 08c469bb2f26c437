// widget-seeds DIR: writes the seeds of the widget file fuzz targets into DIR/<target>/: the
// demo file, small trees that reach every reader and one file per plain widget kind with every
// key of its reader, as JSON text (widget_json_fuzz), in the
// binary form stored and compressed and as JSON shapes for the writer (widget_csb_fuzz), and
// their action lists in both forms (widget_action_fuzz); files of the old 0.2.5 generation
// (widget_json_fuzz); component records (widget_component_fuzz) and text-field scripts
// (widget_textfield_fuzz).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/widgets/WidgetDemoFile.h"
#include "tools/widgets/WidgetWriter.h"

namespace {

using widgetwriters::ExportValue;

// Numbers of the trees go through here as doubles, whole or not, so 3, 12.5 and 1e30 take the same
// path and a reader that wants an integer has to convert.
ExportValue num(double v) { return ExportValue::number(v); }
ExportValue str(const std::string& s) { return ExportValue::string(s); }

// Returns pairs of a seed name and a widget file tree. main uses the name as the stem of the
// output files, so names have to be unique here and must also differ from those of oldFiles(),
// whose JSON goes into the same widget_json_fuzz folder.
std::vector<std::pair<std::string, ExportValue>> files() {
    std::vector<std::pair<std::string, ExportValue>> out;
    out.emplace_back("demo", widgetdemo::demoFileTree());
    widgetwriters::LayoutParameterSpec relative;
    relative.type = 2;
    relative.align = 5;
    // The tree below gives no widget the name "a", so this reference has no target within it.
    relative.relativeName = "a";
    // A compact tree in place of one file per container: the Panel holds an image with a relative
    // layout parameter, a list with one named item, a page view whose page has no options, and a
    // text area. The value of customProperty is itself JSON text held in a string, so its quotes
    // have to survive escaping when the tree is written as JSON.
    ExportValue small = widgetwriters::widget(
        "Panel", ExportValue::object({{"width", num(100)}, {"height", num(100)}, {"layoutType", num(3)}}),
        {widgetwriters::widget("ImageView", ExportValue::object({{"fileNameData", widgetwriters::resource(1, "frame.png")},
                                                                 {"scale9Enable", ExportValue::boolean(true)},
                                                                 {"layoutParameter", widgetwriters::layoutParameter(relative)}})),
         widgetwriters::widget("ListView", ExportValue::object({{"direction", num(2)}, {"gravity", num(4)}}),
                               {widgetwriters::widget("Layout", ExportValue::object({{"name", str("item")}}))}),
         widgetwriters::widget("PageView", ExportValue::object({}), {widgetwriters::widget("Layout", ExportValue::object({}))}),
         widgetwriters::widget("TextArea", ExportValue::object({{"customProperty", str("{\"a\":1}")}}))});
    // The tree is moved into the file, so small must not be used after this line.
    out.emplace_back("small", widgetwriters::widgetFile("1.2.0.0", 480, 320, {"sheet.plist"}, std::move(small)));

    // One file per plain kind, every key of its reader (and the common ones) set.
    using widgetwriters::resource;
    auto b = [](bool v) { return ExportValue::boolean(v); };
    // Builds the options of one kind: the sixteen shared members first, then the kind's own in the
    // order given. Members are appended, not merged, so a key in `more` that repeats a shared one
    // such as "width" would appear twice in the object instead of replacing it. None of the kinds
    // below repeats one.
    auto common = [&](std::vector<std::pair<std::string, ExportValue>> more) {
        std::vector<std::pair<std::string, ExportValue>> m = {
            {"name", str("w")},         {"x", num(40)},           {"y", num(30)},          {"width", num(60)},
            {"height", num(20)},        {"ignoreSize", b(false)}, {"touchAble", b(true)},  {"anchorPointX", num(0.5)},
            {"anchorPointY", num(0.5)}, {"opacity", num(200)},    {"colorR", num(10)},     {"colorG", num(20)},
            {"colorB", num(30)},        {"flipX", b(true)},       {"flipY", b(false)},     {"tag", num(3)}};
        // `more` is the lambda's own copy, so its elements can be moved out without touching the
        // caller's data.
        for (auto& e : more) m.push_back(std::move(e));
        return ExportValue::object(std::move(m));
    };
    // Most values are ordinary, but a few sit off the usual range or type: the button's textColorR
    // of 300 does not fit an 8-bit colour channel, and the atlas label's itemWidth of 12.5 is not
    // whole. Keep them when editing, since they take the readers through their number conversions.
    // A new kind needs just a new entry here; the loop below wraps and names it.
    const std::vector<std::pair<std::string, ExportValue>> kinds = {
        {"Button", common({{"scale9Enable", b(true)}, {"normalData", resource(0, "n.png")}, {"pressedData", resource(1, "p.png")},
                           {"disabledData", resource(0, "d.png")}, {"capInsetsX", num(1)}, {"capInsetsY", num(2)},
                           {"capInsetsWidth", num(3)}, {"capInsetsHeight", num(4)}, {"scale9Width", num(80)},
                           {"scale9Height", num(30)}, {"text", str("Go")}, {"textColorR", num(300)}, {"textColorG", num(2)},
                           {"textColorB", num(3)}, {"fontSize", num(14)}, {"fontName", str("Helvetica")}})},
        {"CheckBox", common({{"backGroundBoxData", resource(0, "b.png")}, {"backGroundBoxSelectedData", resource(0, "s.png")},
                             {"frontCrossData", resource(0, "c.png")}, {"backGroundBoxDisabledData", resource(1, "bd.png")},
                             {"frontCrossDisabledData", resource(0, "cd.png")}})},
        {"Slider", common({{"scale9Enable", b(true)}, {"length", num(120)}, {"barFileNameData", resource(0, "t.png")},
                           {"ballNormalData", resource(0, "n.png")}, {"ballPressedData", resource(0, "p.png")},
                           {"ballDisabledData", resource(1, "d.png")}, {"percent", num(40)},
                           {"progressBarData", resource(0, "g.png")}})},
        {"LoadingBar", common({{"textureData", resource(0, "bar.png")}, {"scale9Enable", b(true)}, {"capInsetsX", num(1)},
                               {"capInsetsY", num(1)}, {"capInsetsWidth", num(2)}, {"capInsetsHeight", num(2)},
                               {"direction", num(1)}, {"percent", num(30)}})},
        {"LabelBMFont", common({{"fileNameData", resource(0, "f.fnt")}, {"text", str("123")}})},
        {"Label", common({{"touchScaleEnable", b(true)}, {"text", str("Ab")}, {"fontSize", num(20)},
                          {"fontName", str("fonts/a.ttf")}, {"areaWidth", num(50)}, {"areaHeight", num(20)},
                          {"hAlignment", num(1)}, {"vAlignment", num(2)}})},
        {"LabelAtlas", common({{"stringValue", str("0123")}, {"charMapFileData", resource(0, "digits.png")},
                               {"itemWidth", num(12.5)}, {"itemHeight", num(32)}, {"startCharMap", str("0")}})},
    };
    // Each kind gets its own file with a single child under a 200 x 100 Layout, so an input that
    // fails points to one reader. Since `kinds` is const, the options are copied into the tree.
    for (const auto& [kind, options] : kinds) {
        ExportValue tree = widgetwriters::widget(
            "Layout", ExportValue::object({{"width", num(200)}, {"height", num(100)}}), {widgetwriters::widget(kind, options)});
        // The kind becomes part of the seed name, for example "kind-Button", which main turns into
        // kind-Button.json, kind-Button-stored.csb, kind-Button.csb and kind-Button-shape.json.
        out.emplace_back("kind-" + kind, widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, std::move(tree)));
    }
    return out;
}

// Files of the old 0.2.5 generation: the demo's, and one "Panel" holding every kind with the
// keys of its table.
std::vector<std::pair<std::string, ExportValue>> oldFiles() {
    // Both names start with "old-", which keeps them apart from the entries of files() in the
    // shared widget_json_fuzz folder.
    std::vector<std::pair<std::string, ExportValue>> out;
    out.emplace_back("old-demo025", widgetdemo::demo025FileTree());
    auto b = [](bool v) { return ExportValue::boolean(v); };
    // Shortens a child to its class name and a braced member list. The list arrives by value and
    // is moved into the object.
    auto w = [](const char* classname, std::vector<std::pair<std::string, ExportValue>> members) {
        return widgetwriters::widget(classname, ExportValue::object(std::move(members)));
    };
    // In this generation images are plain strings under keys such as "normal" or "fileName", where
    // files() uses resource objects under keys ending in "Data". Several values test conversions
    // and limits: the TextArea's text is a number, the TextField holds six characters against a
    // maxLength of 3, the ScrollView's direction is 2.5, and the DragPanel's 1e30 lies beyond the
    // range of int, where a bare C++ cast from double is undefined.
    ExportValue tree = widgetwriters::widget(
        "Panel",
        ExportValue::object({{"width", num(480)}, {"height", num(320)}, {"colorType", num(2)}, {"bgStartColorR", num(9)},
                             {"backGroundScale9Enable", b(true)}, {"backGroundImage", str("bg.png")},
                             {"capInsetsX", num(2)}, {"clipAble", b(true)}, {"colorR", num(300)}}),
        {w("Button", {{"scale9Enable", b(true)}, {"normal", str("n.png")}, {"pressed", str("p.png")},
                      {"useMergedTexture", b(true)}, {"scale9Width", num(50)}, {"scale9Height", num(20)},
                       {"text", str("Go")}, {"fontSize", num(12)}}),
         w("TextButton", {{"normal", str("n.png")}, {"capInsetsX", num(1)}}),
         w("CheckBox", {{"backGroundBox", str("b.png")}, {"frontCross", str("c.png")}}),
         w("Label", {{"text", str("Ab")}, {"areaWidth", num(40)}, {"areaHeight", num(10)}, {"vAlignment", num(1)}}),
         w("TextArea", {{"text", num(3)}}),
         w("LabelAtlas", {{"stringValue", str("12")}, {"charMapFile", str("d.png")}, {"itemWidth", num(25)},
                          {"itemHeight", num(32)}, {"startCharMap", str("0")}}),
         w("LabelBMFont", {{"fileName", str("f.fnt")}, {"text", str("1")}}),
         w("LoadingBar", {{"texture", str("bar.png")}, {"direction", num(1)}, {"percent", num(40)}}),
         w("Slider", {{"barTextureScale9Enable", b(true)}, {"barFileName", str("t.png")}, {"length", num(90)},
                      {"ballNormal", str("n.png")}, {"percent", num(20)}, {"progressBarFileName", str("g.png")}}),
         w("TextField", {{"text", str("abcdef")}, {"maxLengthEnable", b(true)}, {"maxLength", num(3)},
                         {"passwordEnable", b(true)}, {"passwordStyleText", str("#")}}),
         w("ImageView", {{"fileName", str("../x.png")}, {"scale9Enable", b(true)}}),
         w("ScrollView", {{"innerWidth", num(100)}, {"innerHeight", num(400)}, {"direction", num(2.5)}}),
         w("DragPanel", {{"direction", num(1e30)}, {"bounceEnable", b(true)}}),
         w("Layout", {{"name", str("ignored")}})});
    out.emplace_back("old-kinds", widgetwriters::widgetFile("0.2.4.0", 480, 320, {}, std::move(tree)));
    return out;
}

// Component records as JSON text: the first byte picks the component (value modulo 4) and
// the form (value / 4 modulo 3); form 1 has the target write the JSON in the binary form.
std::vector<std::pair<std::string, std::string>> componentRecords() {
    // Pastes its arguments between quotes without escaping, so a path containing a quote or a
    // backslash would break the JSON. The type is written bare, as a number: fileData("a.png", "",
    // 0) gives {"path": "a.png", "plistFile": "", "resourceType": 0}.
    auto fileData = [](const std::string& path, const std::string& plist, int type) {
        return "{\"path\": \"" + path + "\", \"plistFile\": \"" + plist + "\", \"resourceType\": " +
               std::to_string(type) + "}";
    };
    // `data` goes in unquoted because it is already a JSON object from fileData. `extra` is
    // spliced in just before the closing brace, so it must be empty or begin with a comma.
    auto record = [&](const std::string& type, const std::string& classname, const std::string& data,
                      const std::string& extra = "") {
        return "{\"__type\": \"" + type + "\", \"classname\": \"" + classname +
               "\", \"name\": \"n\", \"enabled\": true, \"fileData\": " + data + extra + "}";
    };
    // Starts with a comma because record() appends it directly after the fileData object.
    const std::string loop = ", \"loop\": 1, \"selectedactionname\": \"loop\"";
    // The names carry meaning: main derives the component number from the prefix "attribute",
    // "audio" or "controller" and takes anything else as number 3, the render component. A record
    // for another component therefore needs a new case there. The controller entry is written by
    // hand because it has neither a type nor file data.
    return {
        {"attribute", record("ComAttribute", "CCComAttribute", fileData("attr.json", "", 0))},
        {"audio-music", record("ComAudio", "CCBackgroundAudio", fileData("sound.ogg", "", 0), loop)},
        {"audio-effect", record("ComAudio", "CCComAudio", fileData("sound.ogg", "", 0))},
        {"controller", "{\"classname\": \"CCComController\"}"},
        {"render-sprite", record("ComRender", "CCSprite", fileData("a.png", "", 0))},
        {"render-frame", record("ComRender", "CCSprite", fileData("plain.png", "sheet.plist", 1))},
        {"render-map", record("ComRender", "CCTMXTiledMap", fileData("ortho.tmx", "", 0))},
        {"render-particles", record("ComRender", "CCParticleSystemQuad", fileData("fountain.plist", "", 0))},
        {"render-armature", record("ComRender", "CCArmature", fileData("rig.ExportJson", "", 0), loop)},
        {"render-armature-csb", record("ComRender", "CCArmature", fileData("rig.csb", "", 0), loop)},
        {"render-gui", record("ComRender", "GUIComponent", fileData("ui/panel.csb", "", 0))},
        {"render-gui-json", record("ComRender", "GUIComponent", fileData("ui/panel.json", "", 0))},
        {"render-unsafe", record("ComRender", "CCSprite", fileData("../a.png", "/etc/x.plist", 1))},
    };
}

// Scripts for widget_textfield_fuzz: an operation byte (value modulo 10: 0/1 type, 2
// backspace, 3 maximum switch (bit 4), 4 maximum (next byte modulo 40, minus 4), 5 password
// switch (bit 4), 6 setText, 7 place-holder, 8 style text, 9 frame), with a length byte before
// any text.
std::vector<std::pair<std::string, std::string>> textFieldScripts() {
    const std::string typed = std::string("\x00\x05") + "h\xC3\xA9\xE4\xB8";
    // The literal of the first script is split before "b" because a \x escape takes in every hex
    // digit that follows, so \x80b would be read as one escape too large for a char. Keep such
    // splits wherever a letter from a to f or a digit comes after an escape.
    return {
        {"type-utf8", std::string("\x00\x0D") + "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" "b\n" + "\x09"},
        {"maximum-cut", std::string("\x13\x04\x07") + "\x00\x09" + "\xF0\x9F\x98\x80\xC3\xA9xyz" + "\x09"},
        {"password", std::string("\x15\x08\x01#") + "\x06\x04" + "abcd" + "\x02\x02\x09"},
        {"settext-lower", std::string("\x06\x08") + "abcdefgh" + "\x13\x04\x06" + "\x07\x03who"},
        {"invalid-bytes", std::string("\x00\x04") + "\x80\xFF\xC3\x28" + typed + "\x02\x09"},
    };
}

// Reports a failed write itself, so callers only have to carry the result on.
bool put(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (!widgetwriters::writeBytes(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "widget-seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 if at least one seed could not be written and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget-seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // In the lines below put() stands to the left of && ok, so it runs even after an earlier
    // failure. Swapping the operands would stop all writing at the first error.
    bool ok = true;
    for (const auto& [name, file] : files()) {
        // Rendered once and used twice: bare for widget_json_fuzz, and behind a leading byte as
        // the shape seed of widget_csb_fuzz.
        const std::string json = widgetwriters::toWidgetJson(file);
        ok = put(dir + "/widget_json_fuzz", name + ".json", json) && ok;
        // The first byte of a widget_csb_fuzz seed tells its form: 0 before binary data, 1 before
        // a JSON shape. The count constructor is needed for the zero, since a string built from
        // the literal "\0" would be empty.
        ok = put(dir + "/widget_csb_fuzz", name + "-stored.csb", std::string(1, '\0') + widgetwriters::toWidgetCsb(file, false)) && ok;
        ok = put(dir + "/widget_csb_fuzz", name + ".csb", std::string(1, '\0') + widgetwriters::toWidgetCsb(file, true)) && ok;
        ok = put(dir + "/widget_csb_fuzz", name + "-shape.json", std::string(1, '\1') + json) && ok;
        // Points into the current file's members, so it is valid only within this pass of the
        // loop. If there were several "animation" members, the last would be taken; with none, the
        // file yields no action seeds.
        const ExportValue* animation = nullptr;
        for (const auto& member : file.members) {
            if (member.first == "animation") animation = &member.second;
        }
        if (animation != nullptr) {
            // Four bytes placed between the form byte and the action list in both seeds. None of
            // them is zero, so building the string from a literal keeps all four.
            const std::string times = "\x04\x08\x10\x40";
            // The form byte runs the other way round from widget_csb_fuzz: here 0 marks JSON and 1
            // marks the binary form. The animation member is written as a root of its own, without
            // the rest of the widget file.
            ok = put(dir + "/widget_action_fuzz", name + "-actions.json", std::string(1, '\0') + times + widgetwriters::toWidgetJson(*animation)) && ok;
            ok = put(dir + "/widget_action_fuzz", name + "-actions.csb",
                     std::string(1, '\1') + times + widgetwriters::toWidgetCsb(*animation, false)) &&
                 ok;
        }
    }
    // The old generation is seeded as JSON text only, so these files get neither binary nor action
    // seeds.
    for (const auto& [name, file] : oldFiles()) {
        ok = put(dir + "/widget_json_fuzz", name + ".json", widgetwriters::toWidgetJson(file)) && ok;
    }
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test:
    // "render-gui" matches none of the three prefixes and gets 3.
    for (const auto& [name, text] : componentRecords()) {
        // Each component is tried as JSON, as JSON written in the binary form.
        const char component = name.rfind("attribute", 0) == 0  ? 0
                               : name.rfind("audio", 0) == 0    ? 1
                               : name.rfind("controller", 0) == 0 ? 2
                                                                  : 3;
        // The bare component number leaves the form at 0, as a value below 4 divided by 4 is 0.
        ok = put(dir + "/widget_component_fuzz", name + ".json", std::string(1, component) + text) && ok;
        // Adding 4 raises the form to 1 and keeps the component. For audio the byte is 1 + 4 = 5,
        // and 5 modulo 4 is 1 while 5 / 4 modulo 3 is 1. The text on disk stays JSON, hence the
        // extension, because the target does the conversion.
        ok = put(dir + "/widget_component_fuzz", name + "-binary.json", std::string(1, component + 4) + text) && ok;
    }
    // Scripts are written as they are, with no form byte in front and no file extension.
    for (const auto& [name, script] : textFieldScripts()) {
        ok = put(dir + "/widget_textfield_fuzz", name, script) && ok;
    }
    return ok ? 0 : 1;
}
