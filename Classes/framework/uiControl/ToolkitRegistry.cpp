#include "Classes/framework/uiControl/ToolkitRegistry.h"

namespace toolkit {

ToolkitRegistry& registry() {
    static ToolkitRegistry value;
    return value;
}

}  // namespace toolkit
