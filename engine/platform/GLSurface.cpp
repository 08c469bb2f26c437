#include "engine/platform/GLSurface.h"

namespace engine {
namespace platform {

void GLSurface::present() {
    if (beforePresent_) beforePresent_();
    presentFrame();
}

}  // namespace platform
}  // namespace engine
