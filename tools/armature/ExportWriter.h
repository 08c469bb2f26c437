#pragma once
// Our own export writer: a JSON-like tree (ExportValue) written as export JSON text or as the
// binary form, so every armature the tests read comes from one source in both forms.
//
// Builders emit the member orders the binary decoders address by position: an armature is one
// ignored member, then "version", "name", "bone_data"; a display "name", "displayType", then
// the skin array or "plist"; a vertex "x", "y"; a colour "a", "r", "g", "b"; bones and frames
// start with a scalar; "content_scale" comes first.
#include <string>
#include <utility>
#include <vector>

namespace armaturewriters {

class ExportValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    ExportValue() = default;
    static ExportValue null() { return ExportValue(); }
    static ExportValue boolean(bool value);
    // A number kept as its decimal text.
    static ExportValue number(const std::string& text);
    static ExportValue number(double value);
    static ExportValue string(const std::string& text);
    static ExportValue array(std::vector<ExportValue> items = {});
    static ExportValue object(std::vector<std::pair<std::string, ExportValue>> members = {});
    // Reads JSON text keeping member order and number texts; a null value when it does not
    // parse.
    static ExportValue fromJsonText(const std::string& text, bool* ok = nullptr);

    // Appends a member (objects) or an element (arrays); returns *this.
    ExportValue& add(const std::string& key, ExportValue value);
    ExportValue& push(ExportValue value);
    // The member's value, appended as null when absent.
    ExportValue& operator[](const std::string& key);
    // Removes a member; nothing when absent.
    void erase(const std::string& key);
    // The text the binary form stores instead of this value's own (for example "true" for a
    // boolean); the JSON form ignores it.
    ExportValue& raw(const std::string& text);

    Kind kind = Kind::Null;
    bool flag = false;
    std::string text;
    bool hasRaw = false;
    std::string rawText;
    std::vector<ExportValue> items;
    std::vector<std::pair<std::string, ExportValue>> members;
};

// The JSON text of the tree.
std::string toExportJson(const ExportValue& tree);
// The binary form: header, object descriptions deduplicated by type name and member list in
// first-use order, nodes breadth first with children consecutive, a deduplicated string area;
// numbers as their text, booleans "1"/"0" under "P"/"O", null as "S" with the text "null".
// Empty when a node has more than 255 children.
std::string toCsb(const ExportValue& tree, bool compressed);

// Builders.
ExportValue placement(double x, double y, double kX = 0, double kY = 0, double cX = 1, double cY = 1);
ExportValue colour(int a, int r, int g, int b);

// The rig every test uses: version 2.0; bones "body", "arm", "hat" (arm and hat children of
// body; hat also shows a particle display); movement "swing" (20 frames, once, linear, key
// frames at 0 and 19) and "loop" (10 frames, lead-in 5, looping, a custom curve, colour and
// the event "hit" at frame 5); two contours on the "arm" texture; sheet "rig0.plist".
ExportValue rigTree();

// The tree with the text of every number replaced by `text`: of every member named `key` when
// a key is given, except those named in `keep`.  Hostile variants: integer extremes in every
// field the readers take.
ExportValue withNumbers(ExportValue tree, const std::string& text, const std::string& key = "",
                        const std::vector<std::string>& keep = {});

}  // namespace armaturewriters
