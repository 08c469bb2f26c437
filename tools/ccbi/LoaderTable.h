#pragma once
// Which property names and types the standard node loaders handle: the data behind the
// scene compiler's lint and its implied property types.  The engine's reader checks this
// table against its real loaders.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ccbi {

// A loader and its base loader; `cls` is the class name it is registered under in the
// default library, empty for an abstract loader.
struct LoaderClass {
    std::string_view cls;
    std::string_view loader;
    std::string_view base;
};

// One handled (name, type) pair of a loader.
struct LoaderRow {
    std::string_view loader;
    std::string_view base;
    std::string_view name;
    uint32_t type;
};

const std::vector<LoaderClass>& loaderClasses();
const std::vector<LoaderRow>& loaderTable();

// Whether `cls` is registered by the default library.
bool isStandardClass(std::string_view cls);

// The loaders a node's properties pass through, most derived first: the class's own for a
// standard class, its base's for a game class with a standard base, `CCNodeLoader`'s for any
// other.
std::vector<std::string_view> loaderChain(const std::string& cls, const std::string& base);

// The distinct types under which the chain handles `name`, in table order.
std::vector<uint32_t> chainTypes(const std::vector<std::string_view>& chain, std::string_view name);

// Types a name no loader handles may carry: Float, Integer, Check and String end up as
// custom properties of the node.
bool isCustomType(uint32_t type);

}  // namespace ccbi
