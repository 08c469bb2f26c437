#pragma once
// The resource check: every resource name that code, rules and scene files reference must be
// in the bundle.  main.cpp is a thin shell around run(); tests call it directly.
#include <string>

namespace rescheck {

struct Options {
    std::string bundle;      // absolute path of the bundle folder
    std::string sourceRoot;  // absolute path of the source tree (Classes/, proj.linux/, resources/names/)
    bool list = false;          // print every reference, "ok" ones too
    bool unreferenced = false;  // also list bundle files and frames nothing names
};

// Runs the check, appending the report to `out` and list errors to `err`.  Returns the exit
// code: 0 when everything is found, 1 for anything missing, unexplained, stale or unsafe
// (or a list that cannot be read).
int run(const Options& options, std::string& out, std::string& err);

// True when the text ends in one of the resource suffixes (".png", ".plist", ".ccbi", ...).
bool hasResourceSuffix(const std::string& text);
// True when the text holds a printf conversion ("%%" is none).
bool hasConversion(const std::string& text);

}  // namespace rescheck
