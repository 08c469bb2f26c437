// A fresh process: the first object logs the live count 1, so the foundation builds no
// object before main.
#include <cstdio>

#include "engine/base/CCArray.h"

int main() {
    engine::CCObject* object = new engine::CCObject();
    engine::CCArray* array = new engine::CCArray();
    array->addObject(object);
    object->release();
    array->release();
    fflush(stdout);
    return 0;
}
