// widget-seeds DIR: writes the seeds of the widget file fuzz targets into DIR/<target>/: the
// demo file, small trees that reach every reader and one file per plain widget kind with every
// key of its reader, as JSON text (widget_json_fuzz), in the
// binary form stored and compressed and as JSON shapes for the writer (widget_csb_fuzz), and
// their action lists in both forms (widget_action_fuzz).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/widgets/WidgetDemoFile.h"
#include "tools/widgets/WidgetWriter.h"

namespace {

using widgetwriters::ExportValue;

ExportValue num(double v) { return ExportValue::number(v); }
ExportValue str(const std::string& s) { return ExportValue::string(s); }

std::vector<std::pair<std::string, ExportValue>> files() {
    std::vector<std::pair<std::string, ExportValue>> out;
    out.emplace_back("demo", widgetdemo::demoFileTree());
    widgetwriters::LayoutParameterSpec relative;
    relative.type = 2;
    relative.align = 5;
    relative.relativeName = "a";
    ExportValue small = widgetwriters::widget(
        "Panel", ExportValue::object({{"width", num(100)}, {"height", num(100)}, {"layoutType", num(3)}}),
        {widgetwriters::widget("ImageView", ExportValue::object({{"fileNameData", widgetwriters::resource(1, "frame.png")},
                                                                 {"scale9Enable", ExportValue::boolean(true)},
                                                                 {"layoutParameter", widgetwriters::layoutParameter(relative)}})),
         widgetwriters::widget("ListView", ExportValue::object({{"direction", num(2)}, {"gravity", num(4)}}),
                               {widgetwriters::widget("Layout", ExportValue::object({{"name", str("item")}}))}),
         widgetwriters::widget("PageView", ExportValue::object({}), {widgetwriters::widget("Layout", ExportValue::object({}))}),
         widgetwriters::widget("TextArea", ExportValue::object({{"customProperty", str("{\"a\":1}")}}))});
    out.emplace_back("small", widgetwriters::widgetFile("1.2.0.0", 480, 320, {"sheet.plist"}, std::move(small)));

    // One file per plain kind, every key of its reader (and the common ones) set.
    using widgetwriters::resource;
    auto b = [](bool v) { return ExportValue::boolean(v); };
    auto common = [&](std::vector<std::pair<std::string, ExportValue>> more) {
        std::vector<std::pair<std::string, ExportValue>> m = {
            {"name", str("w")},         {"x", num(40)},           {"y", num(30)},          {"width", num(60)},
            {"height", num(20)},        {"ignoreSize", b(false)}, {"touchAble", b(true)},  {"anchorPointX", num(0.5)},
            {"anchorPointY", num(0.5)}, {"opacity", num(200)},    {"colorR", num(10)},     {"colorG", num(20)},
            {"colorB", num(30)},        {"flipX", b(true)},       {"flipY", b(false)},     {"tag", num(3)}};
        for (auto& e : more) m.push_back(std::move(e));
        return ExportValue::object(std::move(m));
    };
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
    for (const auto& [kind, options] : kinds) {
        ExportValue tree = widgetwriters::widget(
            "Layout", ExportValue::object({{"width", num(200)}, {"height", num(100)}}), {widgetwriters::widget(kind, options)});
        out.emplace_back("kind-" + kind, widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, std::move(tree)));
    }
    return out;
}

bool put(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (!widgetwriters::writeBytes(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "widget-seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget-seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (const auto& [name, file] : files()) {
        const std::string json = widgetwriters::toWidgetJson(file);
        ok = put(dir + "/widget_json_fuzz", name + ".json", json) && ok;
        ok = put(dir + "/widget_csb_fuzz", name + "-stored.csb", std::string(1, '\0') + widgetwriters::toWidgetCsb(file, false)) && ok;
        ok = put(dir + "/widget_csb_fuzz", name + ".csb", std::string(1, '\0') + widgetwriters::toWidgetCsb(file, true)) && ok;
        ok = put(dir + "/widget_csb_fuzz", name + "-shape.json", std::string(1, '\1') + json) && ok;
        const ExportValue* animation = nullptr;
        for (const auto& member : file.members) {
            if (member.first == "animation") animation = &member.second;
        }
        if (animation != nullptr) {
            const std::string times = "\x04\x08\x10\x40";
            ok = put(dir + "/widget_action_fuzz", name + "-actions.json", std::string(1, '\0') + times + widgetwriters::toWidgetJson(*animation)) && ok;
            ok = put(dir + "/widget_action_fuzz", name + "-actions.csb",
                     std::string(1, '\1') + times + widgetwriters::toWidgetCsb(*animation, false)) &&
                 ok;
        }
    }
    return ok ? 0 : 1;
}
