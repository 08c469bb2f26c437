// The bundle's prune step (cmake/PruneBundle.cmake) run as the build runs it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace {

// Any stat failure counts as absent, and a folder counts as present just like a file.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A bundle with files of every kind and the lists of two steps.
class PruneFixture {
public:
    // Parents come before children in the folder list because mkdir makes one level at a time. The
    // three lists name six of the files written here. Of the other six, two sit under demo and
    // four are leftovers for the prune to remove.
    PruneFixture() {
        for (const char* folder : {"bundle", "bundle/ccb", "bundle/image", "bundle/image/ui", "bundle/demo",
                                   "bundle/demo/ccb", "lists"}) {
            mkdir(dir_.file(folder).c_str(), 0755);
        }
        // The content is the same everywhere because these tests look at paths alone. The names
        // include a space, non-ASCII letters and a suffix after .png, which path handling could
        // trip over.
        for (const char* file : {"game.cfg", "ccb/Login.ccbi", "image/ui/a.plist", "image/ui/a.png", "image/old.png",
                                 "ccb/Old.ccbi", "image/ui/a.png.tmp123", "image/中文.png", "image/b c.png", "demo/edge.png", "demo/ccb/x.ccbi",
                                 "stray.txt"}) {
            enginetest::writeFile(dir_.file(std::string("bundle/") + file), "x");
        }
        enginetest::writeFile(dir_.file("lists/copy.list"), "game.cfg\n");
        enginetest::writeFile(dir_.file("lists/scenes.list"), "ccb/Login.ccbi\n");
        enginetest::writeFile(dir_.file("lists/assets.list"), "image/b c.png\nimage/ui/a.plist\nimage/ui/a.png\nimage/中文.png\n");
    }

    // Each name in the comma-separated steps stands for lists/<name>.list. The -D settings go
    // before -P because cmake must have them defined when it runs the script.
    enginetest::ToolRun prune(const std::string& steps = "copy,scenes,assets") {
        return enginetest::runTool(CMAKE_COMMAND,
                                   {"-DBUNDLE_DIR=" + dir_.file("bundle"), "-DLISTS_DIR=" + dir_.file("lists"),
                                    "-DSTEPS=" + steps, "-P", PRUNE_SCRIPT},
                                   dir_);
    }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    enginetest::TempDir dir_;
};

TEST(PruneBundle, RemovesWhatNoListNamesAndKeepsTheDemoFolder) {
    PruneFixture fixture;
    enginetest::ToolRun run = fixture.prune();
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    struct Expect {
        const char* path;
        bool kept;
    };
    // The table covers every file the fixture writes, so an unwanted removal shows up as well as a
    // missed one.
    const Expect expected[] = {
        {"game.cfg", true},          {"ccb/Login.ccbi", true},         {"image/ui/a.plist", true},
        {"image/ui/a.png", true},    {"demo/edge.png", true},          {"demo/ccb/x.ccbi", true},
        {"image/old.png", false},    {"ccb/Old.ccbi", false},          {"image/ui/a.png.tmp123", false},
        {"stray.txt", false},        {"image/中文.png", true},         {"image/b c.png", true},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(exists(fixture.file(std::string("bundle/") + e.path)), e.kept) << e.path;
        // The trailing comma ends the path. Without it, the line for image/ui/a.png.tmp123 would
        // also match image/ui/a.png, which is kept.
        bool reported = run.out.find(std::string("Bundle: removed ") + e.path + ",") != std::string::npos;
        EXPECT_EQ(reported, !e.kept) << e.path << "\n" << run.out;
    }
    // A second run finds nothing to do.
    run = fixture.prune();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("removed"), std::string::npos) << run.out;
}

TEST(PruneBundle, OnlyTheNamedStepsCount) {
    PruneFixture fixture;
    // Without the scenes step its file is no longer produced by anyone.
    enginetest::ToolRun run = fixture.prune("copy,assets");
    ASSERT_EQ(run.status, 0) << run.err;
    // lists/scenes.list still exists and names this file, so its removal shows that STEPS decides
    // which lists are read, not the folder's content.
    EXPECT_FALSE(exists(fixture.file("bundle/ccb/Login.ccbi")));
    EXPECT_TRUE(exists(fixture.file("bundle/game.cfg")));
}

TEST(PruneBundle, TwoListsNamingOnePathOrAMissingListStopTheBuild) {
    {
        PruneFixture fixture;
        // This replaces the fixture's scenes list, so game.cfg is now in both the copy and the
        // scenes list.
        enginetest::writeFile(fixture.file("lists/scenes.list"), "ccb/Login.ccbi\ngame.cfg\n");
        enginetest::ToolRun run = fixture.prune();
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find("paths listed by two steps"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("game.cfg (copy and scenes)"), std::string::npos) << run.err;
        // Nothing is removed when the lists disagree.
        EXPECT_TRUE(exists(fixture.file("bundle/stray.txt")));
    }
    {
        PruneFixture fixture;
        // The fixture writes no lists/fonts.list, so the fourth step has nothing to read.
        enginetest::ToolRun run = fixture.prune("copy,scenes,assets,fonts");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find("the fonts step wrote no list"), std::string::npos) << run.err;
        // A successful run removes stray.txt, so finding it here shows that the script stopped
        // before deleting.
        EXPECT_TRUE(exists(fixture.file("bundle/stray.txt")));
    }
}

// cmake/BundleListCheck.cmake: touches the mark only when a listed file is missing.
TEST(BundleListCheck, TouchesTheMarkOnlyWhenAListedFileIsMissing) {
    enginetest::TempDir dir;
    mkdir(dir.file("bundle").c_str(), 0755);
    mkdir(dir.file("bundle/ui").c_str(), 0755);
    enginetest::writeFile(dir.file("bundle/ui/a.png"), "x");
    enginetest::writeFile(dir.file("bundle/中文.png"), "x");
    enginetest::writeFile(dir.file("assets.list"), "ui/a.png\n中文.png\n");
    auto check = [&] {
        return enginetest::runTool(CMAKE_COMMAND,
                                   {"-DBUNDLE_DIR=" + dir.file("bundle"), "-DLIST=" + dir.file("assets.list"),
                                    "-DMARK=" + dir.file("mark"), "-P", LIST_CHECK_SCRIPT},
                                   dir);
    };
    // Gives the modification time in whole seconds, or -1 when there is no mark.
    auto markTime = [&]() -> long {
        struct stat info;
        return stat(dir.file("mark").c_str(), &info) == 0 ? static_cast<long>(info.st_mtim.tv_sec) : -1;
    };
    // Sets the mark far into the past, because a touch within the same second as the previous one
    // would not show in whole seconds. A failed ASSERT leaves only this lambda, not the test.
    auto ageMark = [&] {
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file("mark").c_str(), times, 0), 0);
    };
    // The first run makes the mark.
    ASSERT_EQ(check().status, 0);
    ASSERT_NE(markTime(), -1);
    // Everything present: the mark keeps its time.
    ageMark();
    ASSERT_EQ(check().status, 0);
    EXPECT_EQ(markTime(), 1000000000);
    // A listed file missing (a UTF-8 name too): the mark is touched and the run says why.
    for (const char* missing : {"bundle/ui/a.png", "bundle/中文.png"}) {
        // The file is renamed, not deleted, so that it can be put back. The list does not name the
        // .saved path.
        std::string saved = dir.file(std::string(missing) + ".saved");
        ASSERT_EQ(rename(dir.file(missing).c_str(), saved.c_str()), 0);
        ageMark();
        enginetest::ToolRun run = check();
        // A missing file is no error for the check: it still exits with 0 and signals through the
        // mark.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_GT(markTime(), 1000000000) << missing;
        // substr(7) drops "bundle/", so bundle/ui/a.png becomes ui/a.png, the form used in the
        // list.
        EXPECT_NE(run.out.find(std::string(missing).substr(7) + " is missing, regenerating"), std::string::npos) << run.out;
        // Putting the file back leaves just one file missing in the next round, and none for the
        // case after the loop.
        ASSERT_EQ(rename(saved.c_str(), dir.file(missing).c_str()), 0);
    }
    // No list yet: the step has never run.
    remove(dir.file("assets.list").c_str());
    // Every bundle file is back in place, so a newer mark can only come from the absent list.
    ageMark();
    ASSERT_EQ(check().status, 0);
    EXPECT_GT(markTime(), 1000000000);
}

}  // namespace
