#pragma once
// What the code of each screen requires of its scene file, one row per file: the
// members it binds (name and the class its typed binding accepts), the menu selectors it
// resolves, the tags it reads, the children it finds by tag, the members that must be direct
// children of the root, the sub-files it places, the sheets and images its pictures come
// from, and the texts it tests.  Every member and selector binds to the file's own root.
#include <ostream>
#include <string>
#include <vector>

namespace assetstest {

struct SceneContract {
    struct Member {
        std::string name, cls;
    };
    struct Tag {
        std::string member;
        int tag;
    };
    // From `member` ("" the root), one child per tag in `tags`, each the only child with it.
    struct TagPath {
        std::string member;
        std::vector<int> tags;
        std::string cls;
    };
    // The image buttons carrying `tag` (-1: no tag) under the node reached from `member`
    // through `path`, in file order, answer exactly these selectors.
    struct Buttons {
        std::string member;
        std::vector<int> path;
        int tag;
        std::vector<std::string> selectors;
    };
    // A placed file: `member` "" for a placement the code finds by tag.
    struct SubFile {
        std::string member, file;
    };
    struct Text {
        std::string member, text;
    };
    struct Frame {
        std::string member, frame;
    };
    // The node reached from `member` through `tags` has exactly `count` children, each a `cls`.
    struct ChildCount {
        std::string member;
        std::vector<int> tags;
        size_t count;
        std::string cls;
    };

    std::string file;  // also the root's class
    std::string folder = "ccb/";  // the bundle folder the code reads the file from
    std::vector<Member> members;
    std::vector<std::string> selectors;
    std::vector<Tag> tags;
    std::vector<TagPath> tagPaths;
    std::vector<Buttons> buttons;
    std::vector<std::string> directChildren;
    std::vector<int> freeRootTags;  // no direct child of the root may carry these
    std::vector<Tag> freeTags;      // no direct child of the member may carry the tag (the code adds its own)
    std::vector<ChildCount> childCounts;
    std::vector<SubFile> subFiles;
    std::vector<std::string> sheets, images;
    std::vector<Text> texts;
    std::vector<Frame> frames;  // a sprite member's starting frame
    std::vector<std::string> controlSelectors;  // the control callbacks bound to the root
};

// The compiled file's bundle path: folder + file + ".ccbi".
inline std::string scenePath(const SceneContract& row) { return row.folder + row.file + ".ccbi"; }

const std::vector<SceneContract>& sceneContracts();

// Test output names a row by its file.
inline void PrintTo(const SceneContract& row, std::ostream* out) { *out << row.file; }

// Whether a node of class `fileClass` satisfies a binding that requires `required`.
bool satisfies(const std::string& fileClass, const std::string& required);

}  // namespace assetstest
