/*
 * Keeps a few player facts in memory and tells an optional observer about account and event calls.
 * The setters go through keepText or keepNumber, which notify the observer, store the value, log
 * it and then call updateAccount. The event methods only notify the observer, so with none
 * installed they leave no trace.
 */
#include "Classes/Kelvoran_Analytics.h"

#include <cstdio>

#include "engine/support/CCLog.h"

namespace {

// Allocated once and never deleted, so it stays usable even while other static objects are
// destroyed at exit.
std::function<void(const AnalyticsCall&)>& analyticsObserver() {
    static std::function<void(const AnalyticsCall&)>* observer = new std::function<void(const AnalyticsCall&)>();
    return *observer;
}

void observed(const char* operation, std::vector<std::string> arguments = {}) {
    const auto& observer = analyticsObserver();
    // Calling an empty std::function would throw, so no observer simply means no report.
    if (observer) observer(AnalyticsCall{operation, std::move(arguments)});
}

// "%g" keeps six significant digits and drops trailing zeros: 30.0 becomes "30" and 0.99 stays
// "0.99".
std::string priceText(double price) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", price);
    return text;
}

}  // namespace

void Kelvoran_Analytics::setCallObserver(std::function<void(const AnalyticsCall&)> observer) {
    analyticsObserver() = std::move(observer);
}

void Kelvoran_Analytics::keepText(const char* operation, const char* line, std::string* field,
                                  const std::string& value) {
    // The observer runs before the store, so a getter called from inside it still returns the
    // previous value.
    observed(operation, {value});
    *field = value;
    CCLog("%s%s", line, field->c_str());
    updateAccount();
}

void Kelvoran_Analytics::keepNumber(const char* operation, const char* line, int* field, int value) {
    observed(operation, {std::to_string(value)});
    *field = value;
    CCLog("%s%d", line, *field);
    // One setter therefore shows up as two calls: setLevel(5) gives "setLevel" with "5", then
    // "updateAccount" with no arguments.
    updateAccount();
}

void Kelvoran_Analytics::setServer(const std::string& server) {
    keepText("setServer", "aaaaaa   m_server   ", &m_server, server);
}

void Kelvoran_Analytics::setAccount(const std::string& account) {
    keepText("setAccount", "aaaaaa   m_account   ", &m_account, account);
}

void Kelvoran_Analytics::setAccountName(const std::string& name) {
    keepText("setAccountName", "aaaaaa   m_account_name  ", &m_account_name, name);
}

void Kelvoran_Analytics::setChannel(const std::string& channel) {
    keepText("setChannel", "aaaaaa   channel  ", &m_channel, channel);
}

void Kelvoran_Analytics::setLevel(int level) {
    keepNumber("setLevel", "aaaaaa   level  ", &m_level, level);
}

void Kelvoran_Analytics::setSex(int sex) {
    keepNumber("setSex", "aaaaaa   sex  ", &m_sex, sex);
}

void Kelvoran_Analytics::updateAccount() {
    observed("updateAccount");
}

void Kelvoran_Analytics::onPurchase(const std::string& item, int count, double price) {
    observed("onPurchase", {item, std::to_string(count), priceText(price)});
}

void Kelvoran_Analytics::onStageBegin(const std::string& stageId) {
    observed("onStageBegin", {stageId});
}

void Kelvoran_Analytics::onBattleWon() {
    observed("onBattleWon");
}

void Kelvoran_Analytics::onBattleLost() {
    observed("onBattleLost");
}

void Kelvoran_Analytics::onTopUpSuccess() {
    observed("onTopUpSuccess");
}
