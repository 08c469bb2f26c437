#include "tools/scene-demo/Demos.h"

namespace scenedemo {

const std::vector<Demo>& demos() {
    static const std::vector<Demo> table = {
#define SCENE_DEMO(name, factory, summary) {#name, summary, &factory},
#include "tools/scene-demo/DemoList.h"
#undef SCENE_DEMO
    };
    return table;
}

const Demo* findDemo(const std::string& name) {
    for (const Demo& demo : demos()) {
        if (name == demo.name) return &demo;
    }
    return nullptr;
}

std::string demoNames() {
    std::string names;
    for (const Demo& demo : demos()) {
        if (!names.empty()) names += ", ";
        names += demo.name;
    }
    return names;
}

}  // namespace scenedemo
