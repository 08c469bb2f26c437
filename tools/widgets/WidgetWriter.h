#pragma once
// Our own writer of widget editor files.  A file is one ExportValue tree written either as
// JSON text or in the binary form (stored or compressed), so a JSON and a binary fixture of
// one tree differ only where the two readers read them differently.
//
// The builders keep the member orders the binary readers rely on: a resource is "path",
// "plistFile", "resourceType" (read by position); a frame writes its green and blue before
// its red, and its "positionx" / "scalex" before the y values that make the frame.
#include <string>
#include <vector>

#include "tools/armature/ExportWriter.h"

namespace widgetwriters {

using armaturewriters::ExportValue;
using Members = std::vector<std::pair<std::string, ExportValue>>;

// A whole file: "version", "designWidth", "designHeight", "textures", "widgetTree", then
// "animation" unless `animation` is null.
ExportValue widgetFile(const std::string& version, double designW, double designH,
                       const std::vector<std::string>& textures, ExportValue tree,
                       ExportValue animation = ExportValue());

// One widget node: "classname", "options", "children".
ExportValue widget(const std::string& classname, ExportValue options, std::vector<ExportValue> children = {});

// An image resource record: "path", "plistFile", "resourceType".
ExportValue resource(int type, const std::string& path);

struct LayoutParameterSpec {
    int type = 1;  // 1 linear, 2 relative
    int gravity = 0;
    int align = 0;
    std::string relativeName;
    std::string relativeToName;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginDown = 0;
};
// The "layoutParameter" record: "type", then "gravity" (linear) or "relativeName",
// "relativeToName", "align" (relative), then the four margins.
ExportValue layoutParameter(const LayoutParameterSpec& spec);

// Action data.
struct FrameSpec {
    int frameid = 0;
    int tweenType = 0;
    std::vector<double> tweenParameter;
    bool move = false;
    double x = 0, y = 0;
    bool scale = false;
    double scaleX = 1, scaleY = 1;
    bool rotate = false;
    double rotation = 0;
    bool fade = false;
    int opacity = 255;
    bool tint = false;
    int red = 255, green = 255, blue = 255;
};
ExportValue frame(const FrameSpec& spec);
// "ActionTag", "actionframelist".
ExportValue actionNode(int tag, std::vector<ExportValue> frames);
// "name", "loop", "unittime", "actionnodelist".
ExportValue action(const std::string& name, bool loop, double unitTime, std::vector<ExportValue> nodes);
// The "animation" value: {"actionlist": [...]}.
ExportValue animation(std::vector<ExportValue> actions);

// The two forms.  toWidgetCsb reports a node with more than 255 children in `error` and
// returns the empty text; nothing is written then.
std::string toWidgetJson(const ExportValue& file);
std::string toWidgetCsb(const ExportValue& file, bool compressed, std::string* error = nullptr);

// Writes `bytes` to `path` (folders made as needed); false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);

}  // namespace widgetwriters
