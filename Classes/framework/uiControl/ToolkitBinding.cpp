/*
 * Keeps one shared callback that noteBind calls with a member name; setBindObserver swaps it and
 * returns the previous one, so a caller can restore it.
 */
#include "Classes/framework/uiControl/ToolkitBinding.h"

#include <utility>

namespace toolkit {

namespace {

std::function<void(const char*)>& bindObserver() {
    static std::function<void(const char*)> observer;
    return observer;
}

}  // namespace

std::function<void(const char*)> setBindObserver(std::function<void(const char*)> observer) {
    std::function<void(const char*)> previous = std::move(bindObserver());
    bindObserver() = std::move(observer);
    return previous;
}

namespace detail {

void noteBind(const char* member) {
    // Calling an empty std::function would throw.
    if (bindObserver()) bindObserver()(member);
}

}  // namespace detail

}  // namespace toolkit
