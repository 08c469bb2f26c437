// widget-dump FILE [--size WxH] [--resources DIR]: reads a widget file (.json or .csb) with
// GUIReader under an off-screen surface of the given size (default 480x320), adds the root to
// a running scene, draws one frame (layout is applied at the draw) and prints one line per
// widget in tree pre-order:
//   # name|class|x|y|w|h|anchorX|anchorY|scaleX|scaleY|rotation|opacity|visible|tag|zorder
// x and y the position in the parent, w and h the widget size, numbers in the shortest form
// that gives the value to two decimals.  The engine's log lines go to standard error.  A file
// that does not read: one line on stderr, exit 1; bad usage: exit 2.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "tools/common/StderrLog.h"

namespace {

const char* const kProgram = "widget-dump";

int usage(const char* problem) {
    if (problem != nullptr) std::fprintf(stderr, "%s: %s\n", kProgram, problem);
    std::fprintf(stderr, "usage: %s FILE.json|FILE.csb [--size WxH] [--resources DIR]\n", kProgram);
    return 2;
}

// The shortest text that rounds to the value's two-decimal form: 10, 0.5, -45, 12.25.
std::string number(float value) {
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void dump(engine::ui::Widget* widget) {
    std::printf("%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%d|%d|%d|%d\n", widget->getName(), widget->getDescription().c_str(),
                number(widget->getPosition().x).c_str(), number(widget->getPosition().y).c_str(),
                number(widget->getSize().width).c_str(), number(widget->getSize().height).c_str(),
                number(widget->getAnchorPoint().x).c_str(), number(widget->getAnchorPoint().y).c_str(),
                number(widget->getScaleX()).c_str(), number(widget->getScaleY()).c_str(),
                number(widget->getRotation()).c_str(), widget->getOpacity(), widget->isVisible() ? 1 : 0, widget->getTag(),
                widget->getZOrder());
    engine::CCArray* children = widget->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (engine::ui::Widget* child = engine::ui::Widget::asWidget(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) {
            dump(child);
        }
    }
}

// The director wants an application; this one only exists.
class DumpApplication : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    std::string resources;
    int width = 480;
    int height = 320;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" || arg == "--resources") {
            if (i + 1 >= argc) return usage((arg + " needs a value").c_str());
            const std::string value = argv[++i];
            if (arg == "--resources") {
                resources = value;
                continue;
            }
            char tail = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 1 || height < 1 ||
                width > 8192 || height > 8192) {
                return usage(("--size \"" + value + "\": not WxH with sides from 1 to 8192").c_str());
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage("one file only");
        }
    }
    if (file.empty()) return usage(nullptr);
    if (!endsWith(file, ".json") && !endsWith(file, ".csb")) return usage("the file must end in .json or .csb");

    DumpApplication application;
    if (!resources.empty()) engine::CCFileUtilsLinux::setBundleRoot(resources);
    std::string error;
    std::unique_ptr<engine::platform::GLSurface> surface = engine::platform::createOffscreenSurface(width, height, &error);
    if (!surface) {
        std::fprintf(stderr, "%s: no off-screen surface: %s\n", kProgram, error.c_str());
        return 1;
    }
    engine::EAGLView::createWithSurface(std::move(surface));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
    engine::CCPoolManager::sharedPoolManager()->push();

    // The file layer never looks in the working directory: a relative name is made absolute.
    std::string path = file;
    if (path[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd != nullptr) {
            path = std::string(cwd) + "/" + path;
            std::free(cwd);
        }
    }
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    std::fflush(stdout);
    engine::ui::Widget* root =
        endsWith(path, ".csb") ? reader->widgetFromBinaryFile(path.c_str()) : reader->widgetFromJsonFile(path.c_str());
    int status = 0;
    if (root == nullptr) {
        std::fprintf(stderr, "%s: %s: not a widget file this reader reads: %s\n", kProgram, file.c_str(),
                     reader->lastProblem().c_str());
        status = 1;
    } else {
        engine::CCScene* scene = engine::CCScene::create();
        engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
        group->addWidget(root);
        scene->addChild(group);
        director->runWithScene(scene);
        director->drawScene();
        std::printf("# name|class|x|y|w|h|anchorX|anchorY|scaleX|scaleY|rotation|opacity|visible|tag|zorder\n");
        dump(root);
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    director->end();
    director->mainLoop();
    engine::CCEGLView::purgeSharedOpenGLView();
    engine::EAGLView::destroySharedView();
    std::fflush(stdout);
    return status;
}
