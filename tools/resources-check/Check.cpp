// The resource check.  Problems are printed one a line as "STATUS KIND NAME  ORIGIN", in a
// fixed order: the bundle's own sheets, then code (files sorted by path), rules, scene files,
// and last the art lint (Lint.h) when the source tree has asset manifests.
#include "tools/resources-check/Check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/support/ResourceName.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/resources-check/Inventory.h"
#include "Classes/main/helper/CellScenes.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/LangMgr.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/resources-check/Lexer.h"
#include "tools/resources-check/Lint.h"
#include "tools/resources-check/Rules.h"

namespace rescheck {
namespace fs = std::filesystem;

namespace {

// Compared exactly, case included. The array size must equal the number of entries: a shorter list
// would leave null pointers at the end, which hasResourceSuffix would pass to strlen.
constexpr std::array<const char*, 13> kSuffixes = {".png", ".jpg",  ".plist", ".ccbi", ".mp3", ".wav",     ".fnt",
                                                   ".ExportJson", ".tmx", ".csv", ".xml", ".cfg", ".pvr.ccz"};

// Relative to the source root. A folder that cannot be opened is skipped by scanCode without a
// problem line.
const char* const kSourceFolders[] = {"Classes", "proj.linux"};

bool isSourceFile(const std::string& path) {
    static const char* const kExtensions[] = {".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl", ".mm"};
    for (const char* e : kExtensions) {
        const size_t n = std::strlen(e);
        if (path.size() > n && path.compare(path.size() - n, n, e) == 0) return true;
    }
    return false;
}

// Also reads binary scene files, hence the binary mode. An empty file succeeds with an empty out;
// when the file cannot be opened, out keeps its old content.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// One fragment found in code, waiting for a rule to explain it.
struct Fragment {
    std::string text;
    std::string file;
    int line = 0;
    bool explained = false;
    // The first rule that explained the fragment, shown in the listing.
    std::string rule;
};

// Serves a single run. reference() records what is in use for listUnreferenced, scanCode leaves
// fragments for checkRules, and checkScenes collects the scene names and insets that lint reads.
// It keeps references to the options and both output strings, so these must outlive it.
class Checker {
public:
    Checker(const Options& options, std::string& out, std::string& err) : o_(options), out_(out), err_(err) {}

    // The order of the steps matters beyond the output: each one reads what earlier ones gathered.
    // Errors in the lists end the run before anything is written to out_. The result is 0 only
    // with no problems at all, lint problems included.
    int run() {
        inv_ = readInventory(o_.bundle);
        if (!loadLists()) return 1;
        // Adds to the problem count but not to the reference count, so a run can report more
        // missing than references.
        for (const InventoryProblem& p : inv_.problems) problem(p.status, p.kind, p.name, p.origin);
        scanCode();
        checkRules();
        checkScenes();
        lint();
        if (o_.unreferenced) listUnreferenced();
        out_ += "resources-check: " + std::to_string(references_) + " references, " + std::to_string(problems_) +
                " missing\n";
        return problems_ == 0 ? 0 : 1;
    }

private:
    // A list file that cannot be read is not an error and leaves its list empty. Both files are
    // parsed before the verdict, so one run shows the errors of both.
    bool loadLists() {
        const fs::path names = fs::path(o_.sourceRoot) / "resources" / "names";
        std::vector<std::string> errors;
        std::string text;
        if (readText(names / "not-resources.txt", text)) parseNotResources(text, "not-resources.txt", notResources_, errors);
        if (readText(names / "rules.txt", text)) {
            parseRules(text, "rules.txt", (fs::path(o_.bundle) / "config").string(), rules_, errors);
        }
        for (const std::string& e : errors) err_ += e + "\n";
        return errors.empty();
    }

    void line(const std::string& status, const std::string& kind, const std::string& name, const std::string& origin) {
        out_ += status + " " + kind + " " + name + "  " + origin + "\n";
    }

    // Raises the count that decides the exit status, so a line that should fail the run must go
    // through here or count itself, as the lint report does.
    void problem(const std::string& status, const std::string& kind, const std::string& name,
                 const std::string& origin) {
        ++problems_;
        line(status, kind, name, origin);
    }

    // Silent unless the list option is set. The reference has already been counted by the caller.
    void ok(const std::string& kind, const std::string& name, const std::string& origin) {
        if (o_.list) line("ok", kind, name, origin);
    }

    // Checks one reference.  Kinds: "name" (a whole name in code: a bundle path, the tail of
    // one, or a frame), "frame" (of `sheet` when given, else of any sheet), "sheet", and every
    // other kind a bundle path.
    void reference(const std::string& kind, const std::string& name, const std::string& sheet,
                   const std::string& origin) {
        ++references_;
        const std::string shown = sheet.empty() ? name : name + " in " + sheet;
        // Comes before every lookup, so an unsafe name is reported as UNSAFE whether or not
        // something matches it.
        if (!engine::isSafeResourceName(name) || (!sheet.empty() && !engine::isSafeResourceName(sheet))) {
            problem("UNSAFE", kind, shown, origin);
            return;
        }
        bool found = false;
        if (kind == "name") {
            // The name is recorded as it was written, which may be a path, a tail or a frame.
            // listUnreferenced therefore has to try all three forms.
            found = inv_.hasFile(name) || inv_.tails.count(name) != 0 || inv_.hasFrame(name);
            if (found) usedNames_.insert(name);
        } else if (kind == "frame") {
            if (sheet.empty()) {
                found = inv_.hasFrame(name);
                // Stored without a sheet, so it marks the frame as used in every sheet that has
                // one of that name.
                if (found) usedFrames_.insert(name);
            } else {
                // The first candidate sheet that holds the frame wins, and the key names that
                // sheet rather than the one asked for. frameUsed builds the same sheet, newline,
                // frame key.
                for (const std::string& read : sheetsReadFor(sheet)) {
                    if (!inv_.sheetHasFrame(read, name)) continue;
                    found = true;
                    usedFrames_.insert(read + "\n" + name);
                    break;
                }
            }
        } else if (kind == "sheet") {
            found = inv_.sheets.count(name) != 0;
            if (found) usedNames_.insert(name);
        } else {
            found = inv_.hasFile(name);
            if (found) usedNames_.insert(name);
        }
        if (found) {
            ok(kind, shown, origin);
        } else {
            problem("MISSING", kind, shown, origin);
        }
    }

    // The text must match exactly and the file must match the glob, so an exemption in one file
    // does not hide the same literal elsewhere.
    bool notAResource(const std::string& text, const std::string& file) const {
        for (const NotResource& n : notResources_) {
            if (n.text == text && globMatches(n.glob, file)) return true;
        }
        return false;
    }

    void scanCode() {
        std::vector<std::string> files;
        for (const char* folder : kSourceFolders) {
            const fs::path root = fs::path(o_.sourceRoot) / folder;
            std::error_code ec;
            fs::recursive_directory_iterator it(root, ec);
            if (ec) continue;
            for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
                if (ec) break;
                if (!it->is_regular_file(ec)) continue;
                // Relative with forward slashes: the form that the globs are matched against and
                // that the origins print.
                const std::string rel = it->path().lexically_relative(o_.sourceRoot).generic_string();
                if (isSourceFile(rel)) files.push_back(rel);
            }
        }
        // Directory iteration has no specified order; sorting keeps the report the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string text;
            if (!readText(fs::path(o_.sourceRoot) / file, text)) continue;
            scanFile(file, lex(text));
        }
    }

    // Tests the index first, so callers can look ahead past the last token.
    static bool punct(const std::vector<Token>& t, size_t i, char c) {
        return i < t.size() && t[i].kind == TokenKind::Punct && t[i].text[0] == c;
    }
    static bool string(const std::vector<Token>& t, size_t i) { return i < t.size() && t[i].kind == TokenKind::String; }

    void scanFile(const std::string& file, const std::vector<Token>& tokens) {
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            const std::string origin = file + ":" + std::to_string(t.line);
            if (t.kind == TokenKind::Identifier) {
                // Matches only when both arguments are string literals: "ui/" and "Main" give
                // "ui/Main.ccbi". A call with a variable in either place is passed over. The loop
                // still visits the literals afterwards as strings of their own.
                if (t.text == "createNodeFromCCB" && punct(tokens, i + 1, '(') && string(tokens, i + 2) &&
                    punct(tokens, i + 3, ',') && string(tokens, i + 4)) {
                    if (!notAResource(tokens[i + 2].text + tokens[i + 4].text, file)) {
                        reference("scene", tokens[i + 2].text + tokens[i + 4].text + ".ccbi", "", origin);
                    }
                } else if (t.text == "createCellFromCCB" && punct(tokens, i + 1, '(') && string(tokens, i + 2)) {
                    const std::string& name = tokens[i + 2].text;
                    // The path comes from cellScenePath, while the exemption is tested against the
                    // bare name as it stands in the code.
                    if (!notAResource(name, file)) reference("scene", game::cellScenePath(name), "", origin);
                }
                continue;
            }
            if (t.kind != TokenKind::String || !hasResourceSuffix(t.text)) continue;
            if (notAResource(t.text, file)) continue;
            // An unsafe name is reported as such even when it would read as a fragment ("../x.png").
            if (engine::isSafeResourceName(t.text) && (t.text[0] == '.' || t.text[0] == '_' || hasConversion(t.text))) {
                // Literals such as "_bg.png" or "hero%d.png" are only part of a name and cannot be
                // looked up. They are held back, and not counted, until checkRules has matched
                // them against the rules.
                fragments_.push_back(Fragment{t.text, file, t.line, false, ""});
            } else {
                reference("name", t.text, "", origin);
            }
        }
    }

    // Three passes: match the rules to the fragments, report each fragment, then check the names
    // the rules produce. The first must finish before the second, since any rule may explain any
    // fragment.
    void checkRules() {
        for (const Rule& rule : rules_) {
            for (const Explains& e : rule.explains) {
                bool used = false;
                for (Fragment& f : fragments_) {
                    if (f.text == e.text && globMatches(e.glob, f.file)) {
                        used = true;
                        // The first matching rule gives its name to the fragment. A later match
                        // still sets used, so overlapping rules are not called stale.
                        if (!f.explained) {
                            f.explained = true;
                            f.rule = rule.name;
                        }
                    }
                }
                // Judged for each explains entry, so a rule with one live and one dead entry still
                // gets a STALE line.
                if (!used) {
                    problem("STALE", "rule", rule.name,
                            "rules.txt:" + std::to_string(e.line) + " (explains \"" + e.text + "\" in " + e.glob + ")");
                }
            }
        }
        for (const Fragment& f : fragments_) {
            ++references_;
            const std::string origin = f.file + ":" + std::to_string(f.line);
            if (f.explained) {
                ok("fragment", quoted(f.text), origin + " (rule " + f.rule + ")");
            } else {
                problem("UNEXPLAINED", "fragment", quoted(f.text), origin);
            }
        }
        for (const Rule& rule : rules_) {
            for (const RuleName& n : rule.names) {
                const std::string origin =
                    "rules.txt:" + std::to_string(n.line) + (n.detail.empty() ? "" : " (" + n.detail + ")");
                // Takes the same path as names found in code, so these names are counted, checked
                // for safety and marked as used.
                reference(n.kind, n.name, n.sheet, origin);
            }
        }
    }

    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    void checkScenes() {
        for (const std::string& path : inv_.files) {
            if (path.size() < 5 || path.compare(path.size() - 5, 5, ".ccbi") != 0) continue;
            std::string bytes;
            if (!readText(fs::path(o_.bundle) / path, bytes)) continue;
            ccbi::File file;
            ccbi::Error error;
            // The size is tested first, so a file over the cap never reaches the decoder.
            if (bytes.size() > ccbi::kMaxFileSize ||
                !ccbi::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, error)) {
                // Counted by hand because this branch does not go through reference().
                ++references_;
                problem("MISSING", "scene", path,
                        path + " (cannot be decoded: " + ccbi::errorKindName(error.kind) + " at byte " +
                            std::to_string(error.offset) + ")");
                continue;
            }
            for (const ccbi::ResourceRef& r : ccbi::resourceReferences(file)) {
                reference(r.kind, r.name, r.sheet, path + " " + r.where);
                // Kept for the lint whether or not the lookup succeeded. An image has no sheet, so
                // its entry carries an empty one.
                if (r.kind == "frame" || r.kind == "image") {
                    sceneNames_.push_back(SceneName{r.name, r.kind == "frame" ? r.sheet : std::string(),
                                                    path + " " + r.where});
                }
            }
            collectNines(file.root, path + " root");
        }
    }

    // Every node with a sprite frame and nine-slice insets (a missing inset is 0).
    void collectNines(const ccbi::Node& node, const std::string& where) {
        // The order fixes the index in nine.insets: 0 left, 1 top, 2 right, 3 bottom.
        static const char* const kInsets[4] = {"insetLeft", "insetTop", "insetRight", "insetBottom"};
        SceneNine nine;
        bool framed = false, inset = false;
        for (const ccbi::Property& p : node.props) {
            if (p.name == "spriteFrame") {
                // The pair holds the sheet first and the frame second. A value of another type is
                // ignored, and an empty frame name does not count as framed.
                if (const auto* v = std::get_if<ccbi::StringPair>(&p.value)) {
                    nine.picture = SceneName{v->second, v->first, where};
                    framed = !v->second.empty();
                }
            }
            for (int k = 0; k < 4; ++k) {
                if (p.name != kInsets[k]) continue;
                if (const auto* v = std::get_if<ccbi::FloatValue>(&p.value)) {
                    nine.insets[k] = v->v;
                    inset = true;
                }
            }
        }
        // Needs both a frame and at least one inset, yet the children are visited either way.
        // Their origin grows with the depth, as in "root.children[0].children[2]".
        if (framed && inset) sceneNines_.push_back(nine);
        for (size_t i = 0; i < node.children.size(); ++i) {
            collectNines(node.children[i], where + ".children[" + std::to_string(i) + "]");
        }
    }

    // The art lint, when the source tree has asset manifests.
    void lint() {
        const fs::path resources = fs::path(o_.sourceRoot) / "resources";
        const std::vector<std::string> manifests = assetgen::manifestFilesIn((resources / "assets").string());
        // Without manifests not even the lint summary line is printed.
        if (manifests.empty()) return;
        size_t found = 0;
        // Adds to both counters: found feeds the lint summary, while problems_ makes the whole run
        // fail.
        auto report = [&](const LintProblem& p) {
            ++found;
            ++problems_;
            out_ += p.text() + "\n";
        };
        assetgen::DataSources data((resources / "config").string());
        assetgen::Manifest manifest;
        assetgen::Error error;
        // Manifests that cannot be read give one problem and skip the other lints, which need the
        // manifest.
        if (!assetgen::readManifestFiles(manifests, data, &manifest, &error)) {
            report(LintProblem{"manifest", error.file, error.file + ":" + std::to_string(error.line), error.message});
        } else {
            std::string why;
            const Script script = languageScript(resources, &why);
            // A language problem does not end the lint; the captions are then checked with
            // Script::None.
            if (!why.empty()) report(LintProblem{"language", "game.cfg", (resources / "game.cfg").string(), why});
            for (const LintProblem& p : lintCaptions(manifest, script)) report(p);
            for (const LintProblem& p : lintSceneNames(manifest, sceneNames_)) report(p);
            for (const LintProblem& p : lintNineInsets(manifest, sceneNines_)) report(p);
        }
        // Each sheet frame counts as a picture: 3 images, 1 armature and sheets of 4 and 5 frames
        // make 13.
        size_t pictures = manifest.images.size() + manifest.armatures.size();
        for (const assetgen::Sheet& sheet : manifest.sheets) pictures += sheet.frames.size();
        out_ += "resources-check: " + std::to_string(pictures) + " pictures linted, " + std::to_string(found) +
                " lint problems\n";
    }

    // The script of the language file game.cfg names; None with *why when it cannot be read.
    static Script languageScript(const fs::path& resources, std::string* why) {
        std::string text;
        if (!readText(resources / "game.cfg", text)) {
            *why = "cannot be read";
            return Script::None;
        }
        const auto settings = GameCfg::parse(text);
        const auto file = settings.find("LangFile");
        // The order matters: the end test guards the dereference, and the safety test comes before
        // the name is joined to a path. All three failures share one message.
        if (file == settings.end() || !engine::isSafeResourceName(file->second) ||
            !readText(resources / "lang" / file->second, text)) {
            *why = "names no language file that can be read";
            return Script::None;
        }
        std::vector<std::string> texts;
        for (const auto& entry : LangMgr::parse(text.data(), text.size())) texts.push_back(entry.second);
        return mainScript(texts);
    }

    void listUnreferenced() {
        // A sheet is in use when it is named or one of its frames is; its texture with it.
        auto frameUsed = [&](const std::string& sheet, const std::string& frame) {
            // A frame is in use when it was named without a sheet, named with this sheet, or found
            // as a whole name in code.
            return usedFrames_.count(frame) != 0 || usedFrames_.count(sheet + "\n" + frame) != 0 ||
                   usedNames_.count(frame) != 0;
        };
        std::set<std::string> usedTextures;
        // Must run before the loop over files, which relies on the sheet names and textures added
        // here.
        for (const auto& s : inv_.sheets) {
            bool used = usedNames_.count(s.first) != 0;
            for (auto f = s.second.frames.begin(); !used && f != s.second.frames.end(); ++f) {
                used = frameUsed(s.first, f->first);
            }
            if (used) {
                usedNames_.insert(s.first);
                usedTextures.insert(s.second.texture);
            }
        }
        for (const std::string& path : inv_.files) {
            bool used = usedNames_.count(path) != 0 || usedTextures.count(path) != 0;
            // Tries each tail of the path, because code may name a file by its tail: for
            // "ui/a/b.png" it looks up "a/b.png" and then "b.png".
            for (size_t slash = path.find('/'); !used && slash != std::string::npos; slash = path.find('/', slash + 1)) {
                used = usedNames_.count(path.substr(slash + 1)) != 0;
            }
            if (!used) out_ += "unreferenced file " + path + "\n";
        }
        // Lists frames one by one, even those of a sheet whose file has already been listed.
        for (const auto& s : inv_.sheets) {
            for (const auto& f : s.second.frames) {
                if (!frameUsed(s.first, f.first)) {
                    out_ += "unreferenced frame " + f.first + " in " + s.first + "\n";
                }
            }
        }
    }

    const Options& o_;
    std::string& out_;
    std::string& err_;
    Inventory inv_;
    std::vector<NotResource> notResources_;
    std::vector<Rule> rules_;
    std::vector<Fragment> fragments_;
    std::set<std::string> usedNames_;
    // Holds two forms of key: a bare frame name, or sheet, newline, frame.
    std::set<std::string> usedFrames_;
    std::vector<SceneName> sceneNames_;
    std::vector<SceneNine> sceneNines_;
    size_t references_ = 0;
    // Printed as the "missing" total, though it also takes in unsafe, stale, unexplained and lint
    // problems.
    size_t problems_ = 0;
};

}  // namespace

// A text that is nothing but a suffix matches too; scanFile then treats ".png" as a fragment
// because of its leading dot.
bool hasResourceSuffix(const std::string& text) {
    for (const char* s : kSuffixes) {
        const size_t n = std::strlen(s);
        if (text.size() >= n && text.compare(text.size() - n, n, s) == 0) return true;
    }
    return false;
}

// A doubled percent sign is skipped as a pair: "50%%.png" has no conversion, while "a%%%d.png" has
// one after the pair. A percent sign at the very end does not count.
bool hasConversion(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Each call builds a new Checker, so no counts or used names carry over between runs.
int run(const Options& options, std::string& out, std::string& err) { return Checker(options, out, err).run(); }

}  // namespace rescheck
