/*
 * Answers guide calls from a few stored values and writes each call down as text, so queries such
 * as isGuiding appear in the record beside the commands. Only the segment, the guiding mark and
 * the scripted function openings change later answers; the remaining commands leave nothing but
 * their record. The function-key reset is a separate counter outside the class.
 */
#include "Classes/standins/guide/NewPlayerGuideManager.h"

#include "Classes/standins/guide/FunctionOpen.h"
#include "engine/support/CCLog.h"

void NewPlayerGuideManager::record(const std::string& call) {
    // An empty list marks the first use, so this test has to come before the push.
    if (m_calls.empty()) CCLog("guide: stand-in, no guide is shown");
    m_calls.push_back(call);
}

int NewPlayerGuideManager::getSegment() {
    record("getSegment()");
    return m_segment;
}

std::string NewPlayerGuideManager::getGuideId() {
    record("getGuideId()");
    return "10200";
}

void NewPlayerGuideManager::startSegment(int segment) {
    record("startSegment(" + std::to_string(segment) + ")");
    m_segment = segment;
}

bool NewPlayerGuideManager::isGuiding() {
    record("isGuiding()");
    return m_guiding;
}

void NewPlayerGuideManager::setGuiding(bool guiding) {
    record(std::string("setGuiding(") + (guiding ? "true" : "false") + ")");
    m_guiding = guiding;
}

void NewPlayerGuideManager::removeGuidePanel() {
    record("removeGuidePanel()");
}

void NewPlayerGuideManager::setGuideTouchEnable(bool enable) {
    record(std::string("setGuideTouchEnable(") + (enable ? "true" : "false") + ")");
}

void NewPlayerGuideManager::setTouchEnable(bool enable) {
    record(std::string("setTouchEnable(") + (enable ? "true" : "false") + ")");
}

void NewPlayerGuideManager::jumpStep(int step) {
    record("jumpStep(" + std::to_string(step) + ")");
}

void NewPlayerGuideManager::setStep(int step) {
    record("setStep(" + std::to_string(step) + ")");
}

int NewPlayerGuideManager::checkFunctionOpen(int level) {
    record("checkFunctionOpen(" + std::to_string(level) + ")");
    const auto found = m_functionOpen.find(level);
    if (found == m_functionOpen.end()) return -1;
    // A function is announced once.
    const int kind = found->second;
    // The kind was copied first because erasing destroys the element. After
    // standinSetFunctionOpen(5, 3), checkFunctionOpen(5) answers 3 and then -1.
    m_functionOpen.erase(found);
    return kind;
}

// Not recorded, so scripting an answer does not show up in standinCalls.
void NewPlayerGuideManager::standinSetFunctionOpen(int level, int kind) {
    if (kind == -1) {
        m_functionOpen.erase(level);
    } else {
        m_functionOpen[level] = kind;
    }
}

namespace {
int g_resetCalls = 0;
}

void resetFunctionOpenKeys() {
    if (g_resetCalls == 0) CCLog("function keys: stand-in, no key is reset");
    ++g_resetCalls;
}

int standinResetFunctionOpenKeysCalls() {
    return g_resetCalls;
}
