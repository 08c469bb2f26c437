/*
 * Each expectation judges only what is new since the one before. Commands are copied out and the
 * log cleared, while toasts stay in their log and seenToasts_ counts those already judged. Both
 * are consumed before the comparison, so a failed expectation leaves nothing behind for the next.
 */
#include "tests/support/screens/Recorders.h"

#include <gtest/gtest.h>

namespace screenstest {

std::vector<std::string> Commands::take() {
    std::vector<std::string> texts = commands();
    clear();
    return texts;
}

void Commands::expectSent(const std::vector<std::string>& texts) {
    EXPECT_EQ(take(), texts) << "the commands sent";
}

void Commands::expectNothingSent() {
    EXPECT_EQ(take(), std::vector<std::string>{}) << "no command was to be sent";
}

void Boxes::expectOneToast(int textId, const std::string& text) {
    const std::vector<std::string> shown(toasts().begin() + static_cast<std::ptrdiff_t>(seenToasts_), toasts().end());
    // With three toasts logged and two seen, only the third is compared.
    seenToasts_ = toasts().size();
    if (LangMgr::getInstance()->getString(textId) == nullptr) {
        ADD_FAILURE() << "text " << textId << " is not in the language file: a screen shows no toast for it";
        return;
    }
    EXPECT_EQ(shown, std::vector<std::string>{text}) << "the toasts of text " << textId;
}

void Boxes::expectNoToast() {
    const std::vector<std::string> shown(toasts().begin() + static_cast<std::ptrdiff_t>(seenToasts_), toasts().end());
    seenToasts_ = toasts().size();
    EXPECT_EQ(shown, std::vector<std::string>{}) << "no toast was to be shown";
}

}  // namespace screenstest
