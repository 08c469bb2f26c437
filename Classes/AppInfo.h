#pragma once
// The application's information: "app-info.cfg" in the bundle, read with the settings reader
// of "game.cfg".  Keys "CFBundleName" (the display name) and "Apple id" (the store id).
#include <string>

class AppInfo {
public:
    AppInfo() = delete;
    // The value of `key`, "" when absent (the file is read on every call: it is tiny and read
    // only by a prompt or a picture).
    static std::string value(const std::string& key);
    static std::string displayName() { return value("CFBundleName"); }
    static std::string storeId() { return value("Apple id"); }
};
