// widget-seeds DIR: writes the seeds of the widget file fuzz targets into DIR/<target>/: the
// demo file and small trees that reach every reader, as JSON text (widget_json_fuzz), in the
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
