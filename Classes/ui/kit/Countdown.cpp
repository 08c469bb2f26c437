#include "Classes/ui/kit/Countdown.h"

#include <clocale>
#include <ctime>
#include <locale.h>

#include "Classes/main/helper/GameClock.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "engine/support/FormatGuard.h"
#include "engine/support/Saturate.h"

namespace screenkit {

namespace {

constexpr int64_t kDay = 86400;
// The days form fills at most this many bytes, terminator included.
constexpr size_t kDaysTextBytes = 100;

// The C locale for the time of day, whatever the process's locale: "%X" is then always the
// 24-hour "HH:MM:SS".
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string clockText(int64_t seconds) {
    const time_t when = static_cast<time_t>(seconds);
    struct tm parts {};
    char buffer[100] = {0};
    if (gmtime_r(&when, &parts) != nullptr && cLocale() != static_cast<locale_t>(nullptr) &&
        strftime_l(buffer, sizeof buffer, "%X", &parts, cLocale()) > 0) {
        return buffer;
    }
    // A time the calendar cannot hold: the same time of day from plain arithmetic.
    const int64_t inDay = seconds % kDay;
    snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
             static_cast<int>(inDay % 3600 / 60), static_cast<int>(inDay % 60));
    return buffer;
}

std::string daysText(int64_t seconds) {
    const int64_t days = seconds / kDay;
    const int64_t rest = seconds % kDay;
    LangMgr* texts = LangMgr::getInstance();
    const std::string format = texts->getText(640) + texts->getText(638);
    std::string text = engine::formatChecked(format.c_str(), "dddd", engine::clampToInt(days),
                                             static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
                                             static_cast<int>(rest % 60));
    // Cut to the room the screens give it, never inside a UTF-8 character.
    if (text.size() > kDaysTextBytes - 1) {
        size_t end = kDaysTextBytes - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    return text;
}

}  // namespace

Countdown* Countdown::attach(engine::CCLabelTTF* label, Form form) {
    if (label == nullptr) {
        CCLog("screen kit: no label for a countdown");
        return nullptr;
    }
    auto* countdown = dynamic_cast<Countdown*>(label->getChildByTag(kTag));
    if (countdown == nullptr) {
        countdown = new Countdown();
        countdown->init();
        countdown->autorelease();
        label->addChild(countdown, 0, kTag);
    }
    countdown->m_form = form;
    return countdown;
}

void Countdown::start(int64_t seconds) {
    const int64_t left = seconds < 0 ? 0 : seconds;
    m_deadline = engine::saturatingAdd(gameclock::now(), left);
    show(left);
    if (left == 0) {
        stop();
        return;
    }
    // The scheduler keeps one timer per selector: a second start only sets the interval again.
    scheduleWithInterval(schedule_selector(Countdown::tick), 1.0f);
    m_ticking = true;
}

void Countdown::stop() {
    if (!m_ticking) return;
    unschedule(schedule_selector(Countdown::tick));
    m_ticking = false;
}

int64_t Countdown::remaining() const {
    const int64_t left = engine::saturatingSub(m_deadline, gameclock::now());
    return left < 0 ? 0 : left;
}

void Countdown::tick(float) {
    const int64_t left = remaining();
    show(left);
    // The last tick leaves all zeros shown.  It stops before the screen hears of it, so a
    // screen that starts the countdown again from there keeps its new timer.
    if (left == 0) stop();
    if (m_onTick) m_onTick(left);
}

void Countdown::show(int64_t seconds) {
    // The label is the parent; a label that went away leaves no parent behind.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(getParent())) label->setString(format(seconds, m_form).c_str());
}

std::string Countdown::format(int64_t seconds, Form form) {
    const int64_t left = seconds < 0 ? 0 : seconds;
    return form == Form::Clock ? clockText(left) : daysText(left);
}

}  // namespace screenkit
