// plist-dump FILE: prints the root dictionary or array of an XML property list as an indented
// tree.  Exits 1 with a message when the file cannot be read as one.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/base/CCPrettyPrinter.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlist.h"
#include "engine/support/CCLog.h"
#include "tools/common/ToolPaths.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plist-dump FILE\n");
        return 2;
    }
    engine::DiscardLogSink discard;
    engine::setLogSink(&discard);

    const std::string path = tools::absolutePath(argv[1]);
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (data == nullptr) {
        std::fprintf(stderr, "plist-dump: %s: cannot read the file\n", argv[1]);
        return 1;
    }
    std::string error;
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size, &error);
    delete[] data;
    if (root == nullptr) {
        std::fprintf(stderr, "plist-dump: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    engine::CCPrettyPrinter printer;
    root->acceptVisitor(printer);
    std::printf("%s\n", printer.getResult().c_str());
    root->release();
    engine::CCFileUtils::purgeFileUtils();
    engine::setLogSink(nullptr);
    return 0;
}
