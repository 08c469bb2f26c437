#pragma once
// Shared fixtures of the scene-file tests: the three golden files as bytes and as documents,
// and small helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "extensions/CCBReader/format/Document.h"

namespace ccbitest {

// "69 62 63 63" -> bytes.
std::vector<uint8_t> hex(const std::string& text);
std::string toHex(const std::vector<uint8_t>& bytes);

struct Golden {
    const char* name;  // also the base name of tests/data/scenefile/<name>.json and .dump.json
    const char* hex;
    ccbi::File (*document)();
};
const std::vector<Golden>& goldenFiles();

ccbi::Property prop(const std::string& name, uint32_t type, ccbi::Value value, uint8_t platform = 0);
// A node of class `cls` with its properties and children.
ccbi::Node node(const std::string& cls, std::vector<ccbi::Property> props = {}, std::vector<ccbi::Node> children = {});

}  // namespace ccbitest

namespace ccbitest {

// A document of seeded random content that the writer accepts: every property type, timeline
// types with and without values, every easing, channels in version 5, deferred files and
// nesting.  NaNs are the quiet 0x7FC00000 unless `nanPayloads` is set.
ccbi::File randomFile(uint32_t seed, bool nanPayloads = true);

}  // namespace ccbitest
