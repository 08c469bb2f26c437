// gen_widget_assets: writes the widget demo's images and its widget file (demo.json and
// demo.csb, the same tree in both forms) into OUTPUT_DIR/widgets/, with the old-generation
// file demo025.json and the text fields' file demo_fields.json.
// usage: gen_widget_assets OUTPUT_DIR
#include <cstdio>
#include <string>

#include "tools/widgets/WidgetDemoAssets.h"
#include "tools/widgets/WidgetDemoFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_widget_assets OUTPUT_DIR\n");
        return 2;
    }
    if (!widgetdemo::writeWidgetDemoAssets(argv[1])) {
        std::fprintf(stderr, "gen_widget_assets: cannot write the images into %s/widgets\n", argv[1]);
        return 1;
    }
    const widgetwriters::ExportValue file = widgetdemo::demoFileTree();
    std::string error;
    const std::string csb = widgetwriters::toWidgetCsb(file, true, &error);
    if (csb.empty()) {
        std::fprintf(stderr, "gen_widget_assets: the demo file cannot be written in the binary form: %s\n", error.c_str());
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/widgets/";
    if (!widgetwriters::writeBytes(folder + "demo.json", widgetwriters::toWidgetJson(file)) ||
        !widgetwriters::writeBytes(folder + "demo.csb", csb) ||
        !widgetwriters::writeBytes(folder + "demo025.json", widgetwriters::toWidgetJson(widgetdemo::demo025FileTree())) ||
        !widgetwriters::writeBytes(folder + "demo_fields.json",
                                   widgetwriters::toWidgetJson(widgetdemo::demoFieldsFileTree()))) {
        std::fprintf(stderr, "gen_widget_assets: cannot write the demo file into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
