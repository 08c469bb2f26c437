/*
 * Draws integers from a replaceable process-wide source, falling back to std::rand() because
 * calling an empty std::function would throw.
 */
#include "engine/support/Random.h"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {
std::function<int()>& source() {
    static std::function<int()> installed;
    return installed;
}
}  // namespace

int nextRandom() {
    const auto& installed = source();
    return installed ? installed() : std::rand();
}

void setRandomSource(std::function<int()> replacement) { source() = std::move(replacement); }

}  // namespace engine
