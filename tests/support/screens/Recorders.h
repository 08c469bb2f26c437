#pragma once
// The commands a screen sends and the boxes and toasts it shows, with the expectations the
// screen tests write.
//
//   commands.expectSent({"Equip 1001 2002"});
//   commands.expectSent({unsequenced("GetSaleList")});
//   boxes.expectToast(494, 20);      // text 494 formatted with 20, as the screen formats it
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "tests/support/game/GameTestSupport.h"

namespace screenstest {

// The texts the game manager hands to the connection, an unsequenced one written as
// unsequenced(text) (see gametest::CommandRecorder).  Each expectation looks at the texts sent
// since the last expectation or take(), and consumes them.
using gametest::unsequenced;

class Commands : public gametest::CommandRecorder {
public:
    // Exactly these texts, in this order.
    void expectSent(const std::vector<std::string>& texts);
    void expectNothingSent();
    // The texts sent since the last expectation or take(), consumed.
    std::vector<std::string> take();
};

// The message boxes and toasts shown.  expectToast looks at the toasts shown since the last
// toast expectation, and consumes them; answer(i, …) is the recorder's.
class Boxes : public gametest::BoxRecorder {
public:
    // The toast of language text `textId` formatted with `args` as a screen formats it: through
    // LangMgr::formatText with the arguments' kinds (int 'd', unsigned 'u', 64-bit 'l',
    // floating 'f', text 's') and at most 99 bytes; no arguments shows the text itself.
    template <class... Args>
    static std::string toastText(int textId, const Args&... args) {
        LangMgr* lang = LangMgr::getInstance();
        if constexpr (sizeof...(Args) == 0) {
            return lang->getText(textId);
        } else {
            const char kinds[] = {Kind<Args>::letter..., '\0'};
            return lang->formatText(textId, kinds, kToastBytes, Kind<Args>::pass(args)...);
        }
    }
    // Exactly one toast since the last toast expectation, and it is that text.  An id the
    // language file lacks fails (a screen shows no toast for it).
    template <class... Args>
    void expectToast(int textId, const Args&... args) {
        expectOneToast(textId, toastText(textId, args...));
    }
    void expectNoToast();
    // Forgets every box and toast shown so far.
    void clear() {
        gametest::BoxRecorder::clear();
        seenToasts_ = 0;
    }

private:
    static constexpr size_t kToastBytes = 100;

    template <class T, class = void>
    struct Kind;
    void expectOneToast(int textId, const std::string& text);

    size_t seenToasts_ = 0;
};

template <class T>
struct Boxes::Kind<T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> && (sizeof(T) <= sizeof(int))>> {
    static constexpr char letter = 'd';
    static int pass(T value) { return static_cast<int>(value); }
};
template <class T>
struct Boxes::Kind<T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                                       (sizeof(T) <= sizeof(unsigned int))>> {
    static constexpr char letter = 'u';
    static unsigned int pass(T value) { return static_cast<unsigned int>(value); }
};
template <class T>
struct Boxes::Kind<T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> && (sizeof(T) > sizeof(int))>> {
    static constexpr char letter = 'l';
    static long long pass(T value) { return static_cast<long long>(value); }
};
template <class T>
struct Boxes::Kind<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr char letter = 'f';
    static double pass(T value) { return static_cast<double>(value); }
};
template <>
struct Boxes::Kind<std::string> {
    static constexpr char letter = 's';
    static const char* pass(const std::string& value) { return value.c_str(); }
};
template <class T>
struct Boxes::Kind<T, std::enable_if_t<std::is_convertible_v<const T&, const char*>>> {
    static constexpr char letter = 's';
    static const char* pass(const char* value) { return value; }
};

}  // namespace screenstest
