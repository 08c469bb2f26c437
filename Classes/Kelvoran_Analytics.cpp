#include "Classes/Kelvoran_Analytics.h"

#include <cstdio>

#include "engine/support/CCLog.h"

namespace {

std::function<void(const AnalyticsCall&)>& analyticsObserver() {
    static std::function<void(const AnalyticsCall&)>* observer = new std::function<void(const AnalyticsCall&)>();
    return *observer;
}

void observed(const char* operation, std::vector<std::string> arguments = {}) {
    const auto& observer = analyticsObserver();
    if (observer) observer(AnalyticsCall{operation, std::move(arguments)});
}

std::string priceText(double price) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", price);
    return text;
}

}  // namespace

void Kelvoran_Analytics::setCallObserver(std::function<void(const AnalyticsCall&)> observer) {
    analyticsObserver() = std::move(observer);
}

void Kelvoran_Analytics::setServer(const std::string& server) {
    observed("setServer", {server});
    m_server = server;
    CCLog("aaaaaa   m_server   %s", m_server.c_str());
    updateAccount();
}

void Kelvoran_Analytics::setAccount(const std::string& account) {
    observed("setAccount", {account});
    m_account = account;
    CCLog("aaaaaa   m_account   %s", m_account.c_str());
    updateAccount();
}

void Kelvoran_Analytics::setAccountName(const std::string& name) {
    observed("setAccountName", {name});
    m_account_name = name;
    CCLog("aaaaaa   m_account_name  %s", m_account_name.c_str());
    updateAccount();
}

void Kelvoran_Analytics::setChannel(const std::string& channel) {
    observed("setChannel", {channel});
    m_channel = channel;
    CCLog("aaaaaa   channel  %s", m_channel.c_str());
    updateAccount();
}

void Kelvoran_Analytics::setLevel(int level) {
    observed("setLevel", {std::to_string(level)});
    m_level = level;
    CCLog("aaaaaa   level  %d", m_level);
    updateAccount();
}

void Kelvoran_Analytics::setSex(int sex) {
    observed("setSex", {std::to_string(sex)});
    m_sex = sex;
    CCLog("aaaaaa   sex  %d", m_sex);
    updateAccount();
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
