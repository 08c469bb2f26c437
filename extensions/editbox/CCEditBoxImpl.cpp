/*
 * Creates the editor for each new box, asking the installed factory first and falling back to the
 * Linux editor when the factory is empty.
 */
#include "extensions/editbox/CCEditBoxImpl.h"

namespace engine {
namespace extension {

// The platform's editor (extensions/editbox/linux/).
CCEditBoxImpl* newLinuxEditBoxImpl(CCEditBox* editBox);

namespace {
EditBoxImplFactory& factory() {
    static EditBoxImplFactory f;
    return f;
}
}  // namespace

CCEditBoxImpl* newEditBoxImpl(CCEditBox* editBox) {
    if (factory()) return factory()(editBox);
    return newLinuxEditBoxImpl(editBox);
}

// Boxes that already have an editor keep it.
EditBoxImplFactory setEditBoxImplFactory(EditBoxImplFactory f) {
    EditBoxImplFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

}  // namespace extension
}  // namespace engine
