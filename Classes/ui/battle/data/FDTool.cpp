/*
 * Makes shallow copies: entries can be removed from the copy, but the objects are shared.
 */
#include "Classes/ui/battle/data/FDTool.h"

engine::CCArray* FDTool::copyArray(engine::CCArray* source) const {
    engine::CCArray* copy = engine::CCArray::create();
    for (unsigned i = 0; source != nullptr && i < source->count(); ++i) copy->addObject(source->objectAtIndex(i));
    return copy;
}
