// gen_bitmap_font FOLDER: writes a bitmap font for the demo scenes into FOLDER (the build
// puts it in bin/resources/demo/): demo-font.fnt and its page demo-font.png (DemoFont.h).
// Exit status: 0 when both files were written, 1 when one was not, 2 for bad usage.
#include <string>

#include "tools/common/AssetTool.h"
#include "tools/gen_bitmap_font/DemoFont.h"

int main(int argc, char** argv) {
    std::string folder;
    if (const int status = tools::assetFolderArgument(argc, argv, "gen_bitmap_font", &folder)) return status;
    return demofont::writeDemoFont(folder) ? 0 : 1;
}
