// The start-up's search-path edit: the writable folder goes before the bundle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppDelegate.h"

namespace {

using Paths = std::vector<std::string>;

TEST(SearchPaths, TheWritableFolderGoesBeforeTheFirstEntry) {
    struct Row {
        Paths in;
        std::string writable;
        Paths out;
    };
    const std::vector<Row> rows = {
        {{"bundle/"}, "w/", {"w/", "bundle/"}},
        // The last entry is dropped and the first appended again, as the start-up always did.
        {{"a/", "b/"}, "w/", {"a/", "w/", "a/"}},
        // Nothing to remember: the writable folder alone (never an empty path).
        {{}, "w/", {"w/"}},
        // No home folder: no empty entry either.
        {{"bundle/"}, "", {"bundle/"}},
        {{}, "", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AppDelegate::editSearchPaths(row.in, row.writable), row.out) << row.in.size() << " " << row.writable;
    }
}

}  // namespace
