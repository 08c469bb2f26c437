// gen_widget_assets: writes the widget demo's images into OUTPUT_DIR/widgets/.
// usage: gen_widget_assets OUTPUT_DIR
#include <cstdio>

#include "tools/widgets/WidgetDemoAssets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_widget_assets OUTPUT_DIR\n");
        return 2;
    }
    if (!widgetdemo::writeWidgetDemoAssets(argv[1])) {
        std::fprintf(stderr, "gen_widget_assets: cannot write the images into %s/widgets\n", argv[1]);
        return 1;
    }
    return 0;
}
