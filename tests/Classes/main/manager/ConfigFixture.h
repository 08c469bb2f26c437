#pragma once
// A bundle in a temporary folder into which tests write rules tables, "game.cfg" and language
// files.
#include <string>
#include <vector>

#include "tests/support/BundleFixture.h"

namespace configtest {

class ConfigFixture : public enginetest::BundleFixture {
protected:
    // Writes "config/<name>": the header line and one line per row, each ended by a line feed.
    void writeTable(const std::string& name, const std::string& header, const std::vector<std::string>& rows) {
        std::string text = header + "\n";
        for (const auto& row : rows) text += row + "\n";
        put("config/" + name, text);
    }
};

}  // namespace configtest
