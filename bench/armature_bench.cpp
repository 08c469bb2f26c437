// bench_armature_data: the skeletal-animation data readers and helpers, each beside a
// baseline in the same run (counter "ratio" = case / baseline):
//  - addDataFromJson of a generated export into a fresh manager, against a rapidjson parse of
//    the same text plus a walk reading the same members into plain structs (aim: <= 3);
//  - addDataFromBinary of the same export, stored and compressed, against the JSON case
//    (reported; expected < 1);
//  - CCTweenEasing::apply over every type, against direct calls of the same formulas
//    (aim: <= 1.3);
//  - baseDataToMatrix + matrixToBaseData, against the same arithmetic inline (aim: <= 1.2).
// The export (30 bones, 40 movements of 30 tracks of 20 frames) comes from our export writer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "bench/BenchRatio.h"
#include "engine/math/CCAffineTransform.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "extensions/studio/Armature/utils/CCTweenEasing.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "tools/armature/ExportWriter.h"

namespace {

using namespace engine::extension;
using V = armaturewriters::ExportValue;

// Builds the one export that both text forms are made from. It comes to 40 x 30 x 20 = 24,000
// movement frames, so frame reading outweighs the 30 bones. The numbers vary with the loop
// indices, so neighbouring entries do not all repeat the same digits.
V bigTree() {
    V root = V::object();
    root.add("content_scale", V::number("1"));
    V bones = V::array();
    for (int i = 0; i < 30; ++i) {
        V bone = armaturewriters::placement(i, -i, 0.1 * i, 0.1 * i);
        bone.add("name", V::string("bone" + std::to_string(i)));
        // A two-level skeleton: bone 0 is the root with a null parent, and bones 1 to 29 hang
        // directly from it.
        bone.add("parent", i == 0 ? V::null() : V::string("bone0"));
        bone.add("display_data", V::array({V::object({{"name", V::string("b" + std::to_string(i) + ".png")},
                                                     {"displayType", V::number("0")},
                                                     {"skin_data", V::array({armaturewriters::placement(1, 2)})}})}));
        bones.push(bone);
    }
    root.add("armature_data", V::array({V::object({{"strVersion", V::string("2.0")}, {"version", V::number("2")},
                                                   {"name", V::string("big")}, {"bone_data", bones}})}));
    V movements = V::array();
    for (int m = 0; m < 40; ++m) {
        V tracks = V::array();
        for (int t = 0; t < 30; ++t) {
            V frames = V::array();
            for (int f = 0; f < 20; ++f) {
                V frame = armaturewriters::placement(f * 0.5, t - f, 0.01 * f, 0.01 * f);
                frame.add("fi", V::number(f));
                // Since f stops at 19, the frames carry the easing types 0 to 19 and the remainder
                // never wraps.
                frame.add("twE", V::number(f % 31));
                frames.push(frame);
            }
            // The track name has to match a name in bone_data, so the 30 tracks pair with the 30
            // bones by the same "bone" + number scheme.
            tracks.push(V::object({{"name", V::string("bone" + std::to_string(t))}, {"dl", V::number("0")},
                                   {"frame_data", frames}}));
        }
        movements.push(V::object({{"name", V::string("mov" + std::to_string(m))}, {"dr", V::number("20")},
                                  {"lp", V::boolean(true)}, {"mov_bone_data", tracks}}));
    }
    root.add("animation_data", V::array({V::object({{"name", V::string("big")}, {"mov_data", movements}})}));
    return root;
}

// Built on the first call and never deleted, so the reference stays valid up to process exit.
// Every text below is written from this one tree, which makes the JSON and binary cases read the
// same content.
const V& tree() {
    static const V* t = new V(bigTree());
    return *t;
}
// Serialised once and kept. BM_AddDataFromJson calls it for its label first, which keeps the
// writing of the text out of its measured runs.
const std::string& jsonText() {
    static const std::string* s = new std::string(armaturewriters::toExportJson(tree()));
    return *s;
}
// The first call builds both forms whatever the argument, because both statics are initialised on
// the way through. The label in BM_AddDataFromBinary triggers that before its measurement starts.
const std::string& csbText(bool compressed) {
    static const std::string* stored = new std::string(armaturewriters::toCsb(tree(), false));
    static const std::string* packed = new std::string(armaturewriters::toCsb(tree(), true));
    return compressed ? *packed : *stored;
}

// The case of BM_AddDataFromJson and also the baseline of BM_AddDataFromBinary. The reset comes
// first so that each run fills an empty manager instead of meeting the armature "big" from the run
// before; its cost is therefore part of the call, as it is in the binary case.
void readJson() {
    resetArmatureDataForTesting();
    DataInfo info;
    info.filename = "bench.ExportJson";
    CCDataReaderHelper::addDataFromJson(jsonText(), &info);
}

// The baseline: the same parse and the same members read into plain structs.
struct PlainFrame {
    // Also used for the entries of bone_data, which have no frame index or easing; plainJson
    // stores 0 in fi and twE for those.
    float x, y, kX, kY, cX, cY;
    int z, fi, twE;
};
struct PlainTrack {
    std::string name;
    float dl;
    std::vector<PlainFrame> frames;
};
struct PlainMovement {
    std::string name;
    int dr;
    bool lp;
    std::vector<PlainTrack> tracks;
};

// Takes integers as well as doubles, because IsNumber holds for both and GetDouble converts. A
// missing key or a value of another type gives `def`. `v` must be a JSON object, which FindMember
// requires.
float num(const rapidjson::Value& v, const char* key, float def) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsNumber() ? static_cast<float>(it->value.GetDouble()) : def;
}
// Stricter than num: a value written with a fraction, such as 5.0, is not an int to rapidjson and
// gives `def`.
int integer(const rapidjson::Value& v, const char* key, int def) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : def;
}
// Returns a pointer into the document, not a copy, so it may be used only while the document lives
// unchanged. Null stands for both a missing key and a value that is not an array.
const rapidjson::Value* array(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Parses through the helper, then walks armatures and animations with the lookups above. Scales
// default to 1 and the other numbers to 0, so an omitted member reads as an unchanged placement.
// The returned sum, 40 + 30 = 70 for bigTree, gives the caller a result to consume, so the walk
// cannot be dropped as dead code.
size_t plainJson() {
    rapidjson::Document doc;
    DictionaryHelper::parse(doc, jsonText().data(), jsonText().size());
    std::vector<PlainMovement> movements;
    std::vector<PlainFrame> bones;
    if (const auto* armatures = array(doc, "armature_data")) {
        for (const auto& armature : armatures->GetArray()) {
            if (const auto* list = array(armature, "bone_data")) {
                for (const auto& b : list->GetArray()) {
                    bones.push_back({num(b, "x", 0), num(b, "y", 0), num(b, "kX", 0), num(b, "kY", 0), num(b, "cX", 1),
                                     num(b, "cY", 1), integer(b, "z", 0), 0, 0});
                }
            }
        }
    }
    if (const auto* animations = array(doc, "animation_data")) {
        for (const auto& animation : animations->GetArray()) {
            const auto* movs = array(animation, "mov_data");
            if (movs == nullptr) continue;
            for (const auto& m : movs->GetArray()) {
                // The name is read without a check: operator[] and GetString need a string member
                // "name", which bigTree gives to every movement and track.
                PlainMovement pm{m["name"].GetString(), integer(m, "dr", 0), true, {}};
                const auto* tracks = array(m, "mov_bone_data");
                if (tracks == nullptr) continue;
                for (const auto& t : tracks->GetArray()) {
                    PlainTrack pt{t["name"].GetString(), num(t, "dl", 0), {}};
                    if (const auto* frames = array(t, "frame_data")) {
                        for (const auto& f : frames->GetArray()) {
                            pt.frames.push_back({num(f, "x", 0), num(f, "y", 0), num(f, "kX", 0), num(f, "kY", 0),
                                                 num(f, "cX", 1), num(f, "cY", 1), integer(f, "z", 0),
                                                 integer(f, "fi", 0), integer(f, "twE", 0)});
                        }
                    }
                    // Moved, not copied, so the 20 frames of a track are stored once; the same
                    // holds for the movement below.
                    pm.tracks.push_back(std::move(pt));
                }
                movements.push_back(std::move(pm));
            }
        }
    }
    return movements.size() + bones.size();
}

void BM_AddDataFromJson(benchmark::State& state) {
    state.SetLabel(std::to_string(jsonText().size()) + " bytes");
    runAgainstBaseline(state, readJson, [] { benchmark::DoNotOptimize(plainJson()); });
    // Empties the manager again, so the next benchmark does not start with this one's data.
    resetArmatureDataForTesting();
}
BENCHMARK(BM_AddDataFromJson)->UseManualTime()->Unit(benchmark::kMillisecond);

// The argument selects the form: 0 is stored, 1 is compressed. The baseline is the JSON reader, so
// a ratio below 1 means that the binary form loads faster.
void BM_AddDataFromBinary(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    state.SetLabel(std::string(compressed ? "compressed " : "stored ") + std::to_string(csbText(compressed).size()) +
                   " bytes");
    runAgainstBaseline(
        state,
        [compressed] {
            resetArmatureDataForTesting();
            DataInfo info;
            info.filename = "bench.csb";
            // Only a reference to the text built earlier, so neither serialising nor copying it is
            // part of the run.
            const std::string& bytes = csbText(compressed);
            CCDataReaderHelper::addDataFromBinary(bytes.data(), bytes.size(), &info);
        },
        readJson);
    resetArmatureDataForTesting();
}
BENCHMARK(BM_AddDataFromBinary)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every type at 64 progress values, through the dispatcher and directly.
void BM_EasingApply(benchmark::State& state) {
    // Both sides get the same eight floats; in the baseline only customEase takes them.
    const float params[8] = {0, 0, 0, 0.1f, 0, 0.9f, 0, 1};
    runAgainstBaseline(
        state,
        [&params] {
            float sum = 0;
            // Types -1 to 30 are 32 values, matching the 32 direct calls in the baseline, so each
            // side does 32 x 64 = 2,048 evaluations. A type added to one side must be added to the
            // other or the ratio loses its meaning.
            for (int type = -1; type <= 30; ++type) {
                for (int i = 0; i < 64; ++i) sum += CCTweenEasing::apply(type, params, 8, static_cast<float>(i) / 63);
            }
            benchmark::DoNotOptimize(sum);
        },
        [&params] {
            float sum = 0;
            using E = CCTweenEasing;
            for (int i = 0; i < 64; ++i) {
                // Dividing by 63 makes the 64 steps include both ends: i = 0 gives 0 and i = 63
                // gives exactly 1.
                const float t = static_cast<float>(i) / 63;
                sum += E::customEase(t, params, 8) + E::linear(t) + E::sineEaseIn(t) + E::sineEaseOut(t) +
                       E::sineEaseInOut(t) + E::quadEaseIn(t) + E::quadEaseOut(t) + E::quadEaseInOut(t) +
                       E::cubicEaseIn(t) + E::cubicEaseOut(t) + E::cubicEaseInOut(t) + E::quartEaseIn(t) +
                       E::quartEaseOut(t) + E::quartEaseInOut(t) + E::quintEaseIn(t) + E::quintEaseOut(t) +
                       E::quintEaseInOut(t) + E::expoEaseIn(t) + E::expoEaseOut(t) + E::expoEaseInOut(t) +
                       E::circEaseIn(t) + E::circEaseOut(t) + E::circEaseInOut(t) + E::elasticEaseIn(t, 0) +
                       E::elasticEaseOut(t, 0) + E::elasticEaseInOut(t, 0) + E::backEaseIn(t) + E::backEaseOut(t) +
                       E::backEaseInOut(t) + E::bounceEaseIn(t) + E::bounceEaseOut(t) + E::bounceEaseInOut(t);
            }
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_EasingApply)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Turns 256 placements into matrices and back. The baseline repeats the arithmetic with its casts
// between float and double, so the ratio shows the cost of the calls and not of different maths.
void BM_TransformRoundTrip(benchmark::State& state) {
    std::vector<CCBaseData> placements(256);
    for (size_t i = 0; i < placements.size(); ++i) {
        placements[i].x = static_cast<float>(i);
        placements[i].skewX = 0.01f * static_cast<float>(i);
        // Mixes the two branches of the matrix step. Odd entries have skewY = -skewX, a plain
        // rotation, and so does entry 0, where both are zero: 129 take the short branch and the
        // other 127 the general one.
        placements[i].skewY = i % 2 ? -placements[i].skewX : 0.02f * static_cast<float>(i);
        placements[i].scaleX = 1.5f;
    }
    std::vector<CCBaseData> out(placements.size());
    runAgainstBaseline(
        state,
        [&] {
            engine::CCAffineTransform m;
            for (size_t i = 0; i < placements.size(); ++i) {
                CCTransformMath::baseDataToMatrix(&placements[i], m);
                CCTransformMath::matrixToBaseData(m, &out[i]);
            }
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            for (size_t i = 0; i < placements.size(); ++i) {
                const CCBaseData& p = placements[i];
                float a, b, c, d;
                // For a plain rotation one sine and one cosine serve all four entries, where the
                // general branch needs four calls. The values agree: with skewY = -skewX, scaleX *
                // sin(skewY) equals scaleX * -s.
                if (p.skewX == -p.skewY) {
                    const double s = std::sin(static_cast<double>(p.skewX));
                    const double k = std::cos(static_cast<double>(p.skewX));
                    a = static_cast<float>(p.scaleX * k);
                    b = static_cast<float>(p.scaleX * -s);
                    c = static_cast<float>(p.scaleY * s);
                    d = static_cast<float>(p.scaleY * k);
                } else {
                    a = static_cast<float>(p.scaleX * std::cos(static_cast<double>(p.skewY)));
                    b = static_cast<float>(p.scaleX * std::sin(static_cast<double>(p.skewY)));
                    c = static_cast<float>(p.scaleY * std::sin(static_cast<double>(p.skewX)));
                    d = static_cast<float>(p.scaleY * std::cos(static_cast<double>(p.skewX)));
                }
                CCBaseData& o = out[i];
                const double tx = p.x;
                const double ty = p.y;
                // The image of the unit y vector minus the origin. It is not simply c: adding the
                // offset and rounding to float first drops low bits, so at x = 255 the result is a
                // multiple of 1/65536. The same goes for the next three lines.
                const float yx = static_cast<float>(static_cast<double>(c) + tx) - p.x;
                const float yy = static_cast<float>(static_cast<double>(d) + ty) - p.y;
                const float xx = static_cast<float>(static_cast<double>(a) + tx) - p.x;
                const float xy = static_cast<float>(static_cast<double>(b) + ty) - p.y;
                // The y axis of an unskewed placement points at pi/2, so the difference from it,
                // negated, is the skew. With c = sin(s) and d = cos(s) the angle is pi/2 - s,
                // which gives back s.
                o.skewX = -(atan2f(yy, yx) - 1.5707964f);
                // atan2f answers within -pi to pi, so larger skews come back a full turn lower:
                // entry 254 goes in with 5.08 and returns about -1.203.
                o.skewY = atan2f(xy, xx);
                // The length of the vector (a, b), here 1.5 up to rounding. A root is never
                // negative, so a mirrored scale would lose its sign here.
                o.scaleX = static_cast<float>(std::sqrt(static_cast<double>(a * a + b * b)));
                o.scaleY = static_cast<float>(std::sqrt(static_cast<double>(c * c + d * d)));
                o.x = p.x;
                o.y = p.y;
            }
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_TransformRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
