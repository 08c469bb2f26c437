/*
 * One replaceable source answers now(); while it is empty, the system clock does.
 */
#include "Classes/main/helper/GameClock.h"

#include <ctime>
#include <utility>

namespace gameclock {
namespace {

std::function<int64_t()>& source() {
    // Constructed on the first call, so even another file's static initialiser can use it.
    static std::function<int64_t()> installed;
    return installed;
}

}  // namespace

int64_t now() {
    const std::function<int64_t()>& installed = source();
    if (installed) return installed();
    return static_cast<int64_t>(std::time(nullptr));
}

std::function<int64_t()> set(std::function<int64_t()> next) { return std::exchange(source(), std::move(next)); }

}  // namespace gameclock
