/*
 * Turns plain spec structs into the value tree of an armature export. The specs are filled in or
 * altered first; exportTree then walks them, with boneValue and movementValue building the lists
 * and calling display and frameValue for the inner records. RuntimeFixture::load writes the
 * finished tree as JSON or binary and has the manager read it. rigSpec supplies the standard rig,
 * which a test can change before passing it on. The functions keep no state, so each call yields a
 * fresh, independent value.
 */
#pragma once
// The runtime tests' rig, written by our own export writer: bones "body" (top), "arm" at
// (16, 0) and "hat" at (0, 24) on body, with the sprite displays "body.png", "arm.png" and
// "hat.png"; movement "swing" (20 frames, once, no lead-in: body x 0 -> 40, arm skews
// (0, 0) -> (-1.5707964, 1.5707964), key frames at 0 and 19) and "loop" (10 frames, lead-in 5,
// looping, the event "hit" at frame 5 on arm).  Builders make the variants (other bone lists,
// other movements).
#include <string>
#include <utility>
#include <vector>

#include "tools/armature/ExportWriter.h"

namespace armaturetest {

using V = armaturewriters::ExportValue;

// rigBones fills this by position, so a field added or moved here changes the meaning of its brace
// lists.
struct BoneSpec {
    std::string name;
    // Empty for a top bone; boneValue then writes null, not an empty string.
    std::string parent;
    double x = 0;
    double y = 0;
    int z = 0;
    // Display records: (name, displayType); sprite records get skin data at the origin.
    std::vector<std::pair<std::string, int>> displays;
};

// One key frame. The defaults describe a plain tweened frame at the origin, showing the first
// display, with no event and no colour.
struct FrameSpec {
    // Position of the key within the movement, counted from 0, not a length: the last frame of a
    // 20-frame movement is 19.
    int fi = 0;
    double x = 0;
    double y = 0;
    // Skews are written as given, without conversion; the swing uses radians here, whereas the XML
    // form holds degrees.
    double kX = 0;
    double kY = 0;
    int displayIndex = 0;
    int tweenEasing = 0;
    bool isTween = true;
    std::string event;
    std::string movement;
    int z = 0;
    // Colour (a, r, g, b) when `colour` is set.
    bool colour = false;
    int a = 255, r = 255, g = 255, b = 255;
    int blendSrc = 1, blendDst = 771;
};

inline FrameSpec key(int fi, double x = 0, double y = 0, double kX = 0, double kY = 0) {
    FrameSpec f;
    f.fi = fi;
    f.x = x;
    f.y = y;
    f.kX = kX;
    f.kY = kY;
    return f;
}

// swingMovement and loopMovement fill this by position: name, duration, loop, durationTo,
// durationTween, tweenEasing, scale, then the two lists.
struct MovementSpec {
    std::string name;
    int duration = 0;
    bool loop = false;
    int durationTo = 0;
    int durationTween = 0;
    int tweenEasing = 0;
    double scale = 1;
    std::vector<std::pair<std::string, std::vector<FrameSpec>>> tracks;
    // Track delays by track name (0 when absent).
    std::vector<std::pair<std::string, double>> delays;
};

// Type 0 gets neutral skin data (no offset or skew, scale 1), type 2 a plist named like the
// display; other types carry only the name and the type.
inline V display(const std::string& name, int type) {
    V d = V::object({{"name", V::string(name)}, {"displayType", V::number(type)}});
    if (type == 0) {
        d.add("skin_data", V::array({V::object({{"x", V::number(0)}, {"y", V::number(0)}, {"cX", V::number(1)},
                                                {"cY", V::number(1)}, {"kX", V::number(0)}, {"kY", V::number(0)}})}));
    } else if (type == 2) {
        d.add("plist", V::string(name));
    }
    return d;
}

inline V boneValue(const BoneSpec& spec) {
    V b = armaturewriters::placement(spec.x, spec.y);
    b["z"] = V::number(spec.z);
    b.add("name", V::string(spec.name));
    b.add("parent", spec.parent.empty() ? V::null() : V::string(spec.parent));
    V displays = V::array();
    for (const auto& d : spec.displays) displays.push(display(d.first, d.second));
    b.add("display_data", std::move(displays));
    return b;
}

// Event, movement and colour keys are left out when unset, so readers also meet frames that lack
// them; the other keys are written every time.
inline V frameValue(const FrameSpec& f) {
    V v = armaturewriters::placement(f.x, f.y, f.kX, f.kY);
    v["z"] = V::number(f.z);
    v.add("dI", V::number(f.displayIndex));
    v.add("fi", V::number(f.fi));
    v.add("twE", V::number(f.tweenEasing));
    v.add("tweenFrame", V::boolean(f.isTween));
    v.add("bd_src", V::number(f.blendSrc));
    v.add("bd_dst", V::number(f.blendDst));
    if (!f.event.empty()) v.add("evt", V::string(f.event));
    if (!f.movement.empty()) v.add("mov", V::string(f.movement));
    if (f.colour) v.add("color", armaturewriters::colour(f.a, f.r, f.g, f.b));
    return v;
}

inline V movementValue(const MovementSpec& m) {
    V v = V::object({{"name", V::string(m.name)}, {"dr", V::number(m.duration)}, {"lp", V::boolean(m.loop)},
                     {"to", V::number(m.durationTo)}, {"drTW", V::number(m.durationTween)},
                     {"twE", V::number(m.tweenEasing)}, {"sc", V::number(m.scale)}});
    V tracks = V::array();
    for (const auto& track : m.tracks) {
        // Delays are matched to tracks by name. A track with no entry gets 0, and with several
        // entries of one name the last wins, as the loop does not stop at a match.
        double delay = 0;
        for (const auto& d : m.delays) {
            if (d.first == track.first) delay = d.second;
        }
        V frames = V::array();
        for (const FrameSpec& f : track.second) frames.push(frameValue(f));
        tracks.push(V::object({{"name", V::string(track.first)}, {"dl", V::number(delay)}, {"frame_data", std::move(frames)}}));
    }
    v.add("mov_bone_data", std::move(tracks));
    return v;
}

struct ArmatureSpec {
    // Used for both the armature and its animation, which ties the two together in the export.
    // RuntimeFixture::make looks for "rig" by default.
    std::string name = "rig";
    std::string version = "2";
    std::vector<BoneSpec> bones;
    std::vector<MovementSpec> movements;
};

// A whole export: the armatures, their animations (same names), texture data for the rig's
// three images with the pivots the sheets use, and the rig's sheet.
inline V exportTree(const std::vector<ArmatureSpec>& armatures, bool withTextures = true) {
    V root = V::object();
    root.add("content_scale", V::number("1"));
    V armatureList = V::array();
    V animationList = V::array();
    for (const ArmatureSpec& a : armatures) {
        V bones = V::array();
        for (const BoneSpec& b : a.bones) bones.push(boneValue(b));
        armatureList.push(V::object({{"strVersion", V::string("2.0.0")}, {"version", V::number(a.version)},
                                     {"name", V::string(a.name)}, {"bone_data", std::move(bones)}}));
        // An armature without movements gets no animation record at all, not an empty one.
        if (!a.movements.empty()) {
            V movements = V::array();
            for (const MovementSpec& m : a.movements) movements.push(movementValue(m));
            animationList.push(V::object({{"name", V::string(a.name)}, {"mov_data", std::move(movements)}}));
        }
    }
    root.add("armature_data", std::move(armatureList));
    root.add("animation_data", std::move(animationList));
    if (withTextures) {
        // Textures are named without the ending that the displays have: "body" here, "body.png" in
        // the bone.
        auto texture = [](const std::string& name, double w, double h, double px, double py) {
            return V::object({{"name", V::string(name)}, {"width", V::number(w)}, {"height", V::number(h)},
                              {"pX", V::number(px)}, {"pY", V::number(py)}});
        };
        V textures = V::array();
        textures.push(texture("body", 32, 32, 0.5, 0.5));
        V arm = texture("arm", 24, 8, 0, 0.5);
        // Contour points are relative to the pivot: with the arm 24 x 8 and its pivot at (0, 0.5),
        // x runs from 0 to 24 and y from -4 to 4.
        V contourA = V::object({{"vertex", V::array({V::object({{"x", V::number(0)}, {"y", V::number(-4)}}),
                                                     V::object({{"x", V::number(24)}, {"y", V::number(-4)}}),
                                                     V::object({{"x", V::number(24)}, {"y", V::number(4)}})})}});
        V contourB = V::object({{"vertex", V::array({V::object({{"x", V::number(2)}, {"y", V::number(0)}}),
                                                     V::object({{"x", V::number(10)}, {"y", V::number(2)}})})}});
        arm.add("contour_data", V::array({contourA, contourB}));
        textures.push(std::move(arm));
        textures.push(texture("hat", 8, 8, 0.5, 0.5));
        root.add("texture_data", std::move(textures));
    }
    // The sheet is listed even when withTextures is false, so such an export still names it.
    root.add("config_file_path", V::array({V::string("rig0.plist")}));
    return root;
}

inline std::vector<BoneSpec> rigBones(bool hatParticle = false) {
    BoneSpec hat{"hat", "body", 0, 24, 2, {{"hat.png", 0}}};
    // The particle becomes display 1, behind the sprite, so frames with the default displayIndex
    // of 0 go on showing the sprite.
    if (hatParticle) hat.displays.emplace_back("sparks.plist", 2);
    return {BoneSpec{"body", "", 0, 0, 0, {{"body.png", 0}}}, BoneSpec{"arm", "body", 16, 0, 1, {{"arm.png", 0}}},
            hat};
}

inline MovementSpec swingMovement() {
    MovementSpec m{"swing", 20, false, 0, 20, 0, 1, {}, {}};
    // Only x changes, from 0 at frame 0 to 40 at frame 19; key leaves y and the skews at 0.
    m.tracks.push_back({"body", {key(0), key(19, 40)}});
    m.tracks.push_back({"arm", {key(0), key(19, 0, 0, -1.5707964, 1.5707964)}});
    // Two equal keys: the hat has a track of its own but does not move relative to the body.
    m.tracks.push_back({"hat", {key(0), key(19)}});
    return m;
}

inline MovementSpec loopMovement() {
    MovementSpec m{"loop", 10, true, 5, 10, 0, 1, {}, {}};
    FrameSpec hit = key(5, 3, 3);
    hit.event = "hit";
    // Only the arm has a track; body and hat have none in this movement. The keys at 0 and 9 are
    // the first and last of its 10 frames, and the arm is at (3, 3) when the event comes.
    m.tracks.push_back({"arm", {key(0), hit, key(9)}});
    return m;
}

inline ArmatureSpec rigSpec(bool hatParticle = false) {
    ArmatureSpec a;
    a.bones = rigBones(hatParticle);
    // Tests that count or index movements rely on this order: swing first, then loop.
    a.movements = {swingMovement(), loopMovement()};
    return a;
}

}  // namespace armaturetest
