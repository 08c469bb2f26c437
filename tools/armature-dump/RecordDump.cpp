/*
 * Turns the records held by the shared armature data manager into one line of JSON, so the data
 * must be loaded before the dump is asked for. One Out object gathers the text and is passed by
 * reference through the dump functions; it places the commas, so they need not count items. Each
 * of the manager's three dictionaries goes through the same template, which hands every record to
 * the function for its type. Bones, skins and frames share one placement writer.
 */
#include "tools/armature-dump/RecordDump.h"

#include <charconv>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

namespace armaturedump {

using namespace engine::extension;

namespace {

// Appends JSON tokens and decides on commas from one flag. Nesting is not checked: the caller must
// match each open with a close and write a key before each value inside an object.
class Out {
public:
    std::string text;

    // str calls comma again, which adds nothing because the flag was just set. Setting it once
    // more after the colon keeps a comma away from the value: x then y gives {"x":1,"y":2}.
    void key(const char* k) {
        comma();
        str(k);
        text += ':';
        fresh_ = true;
    }
    void str(const std::string& s) {
        comma();
        text += '"';
        // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not compare as below
        // 0x20; they are copied unchanged.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                text += buffer;
            } else {
                text += static_cast<char>(c);
            }
        }
        text += '"';
        fresh_ = false;
    }
    void num(float v) {
        comma();
        char buffer[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same float,
        // so 0.1f is 0.1. It writes no terminator, hence the append up to r.ptr.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        text.append(buffer, r.ptr);
        fresh_ = false;
    }
    void num(long long v) {
        comma();
        text += std::to_string(v);
        fresh_ = false;
    }
    void boolean(bool v) {
        comma();
        text += v ? "true" : "false";
        fresh_ = false;
    }
    void open(char c) {
        comma();
        text += c;
        fresh_ = true;
    }
    // No comma call, since JSON allows none before a closing bracket. The closed container counts
    // as a finished value, so a sibling after it gets its comma.
    void close(char c) {
        text += c;
        fresh_ = false;
    }
    // The type of v picks the num overload. An int, enum or byte converts equally well to float
    // and long long, which would be ambiguous, so callers cast those to long long.
    template <class T>
    void field(const char* k, T v) {
        key(k);
        num(v);
    }

private:
    // Leaves the flag set, so whoever completes a value must clear it, or the next value would
    // follow without a comma.
    void comma() {
        if (!fresh_ && !text.empty()) text += ',';
        fresh_ = true;
    }
    bool fresh_ = true;
};

// Adds members to the object the caller has open, without braces of its own. The four channels are
// written even when useColorInfo is false, so a difference in them still shows.
void placement(Out& o, const CCBaseData& d) {
    o.field("x", d.x);
    o.field("y", d.y);
    o.field("z", static_cast<long long>(d.zOrder));
    o.field("kX", d.skewX);
    o.field("kY", d.skewY);
    o.field("cX", d.scaleX);
    o.field("cY", d.scaleY);
    o.field("twR", d.tweenRotate);
    o.key("color");
    o.boolean(d.useColorInfo);
    o.field("a", static_cast<long long>(d.a));
    o.field("r", static_cast<long long>(d.r));
    o.field("g", static_cast<long long>(d.g));
    o.field("b", static_cast<long long>(d.b));
}

void dumpArmature(Out& o, CCArmatureData* a) {
    o.key("name");
    o.str(a->name);
    o.field("version", a->dataVersion);
    o.key("bones");
    o.open('[');
    engine::CCDictElement* e = nullptr;
    CCDICT_FOREACH(&a->boneDataDic, e) {
        auto* bone = static_cast<CCBoneData*>(e->getObject());
        o.open('{');
        // The dictionary key and the record's own name are both written, so an entry filed under
        // another name is visible.
        o.key("key");
        o.str(e->getStrKey());
        o.key("name");
        o.str(bone->name);
        o.key("parent");
        o.str(bone->parentName);
        placement(o, *bone);
        o.key("displays");
        o.open('[');
        for (unsigned i = 0; i < bone->displayDataList.count(); ++i) {
            auto* d = static_cast<CCDisplayData*>(bone->displayDataList.objectAtIndex(i));
            o.open('{');
            o.field("type", static_cast<long long>(d->displayType));
            o.key("name");
            o.str(d->displayName);
            o.key("class");
            // type is the stored number, while class follows the object's real C++ type, so a
            // disagreement between the two shows in the dump.
            if (auto* s = dynamic_cast<CCSpriteDisplayData*>(d)) {
                o.str("sprite");
                o.key("skin");
                o.open('{');
                placement(o, s->skinData);
                o.close('}');
            } else if (dynamic_cast<CCArmatureDisplayData*>(d)) {
                o.str("armature");
            } else if (dynamic_cast<CCParticleDisplayData*>(d)) {
                o.str("particle");
            } else {
                o.str("display");
            }
            o.close('}');
        }
        o.close(']');
        o.close('}');
    }
    o.close(']');
}

void dumpAnimation(Out& o, CCAnimationData* a) {
    o.key("name");
    o.str(a->name);
    // The name list and the movement dictionary are separate containers, so their order may
    // differ, and so may the names they hold; both are written.
    o.key("names");
    o.open('[');
    for (const std::string& n : a->movementNames) o.str(n);
    o.close(']');
    o.key("movements");
    o.open('[');
    engine::CCDictElement* e = nullptr;
    CCDICT_FOREACH(&a->movementDataDic, e) {
        auto* m = static_cast<CCMovementData*>(e->getObject());
        o.open('{');
        o.key("name");
        o.str(m->name);
        o.field("dr", static_cast<long long>(m->duration));
        o.field("sc", m->scale);
        o.field("to", static_cast<long long>(m->durationTo));
        o.field("drTW", static_cast<long long>(m->durationTween));
        o.key("lp");
        o.boolean(m->loop);
        o.field("twE", static_cast<long long>(m->tweenEasing));
        o.key("tracks");
        o.open('[');
        engine::CCDictElement* t = nullptr;
        CCDICT_FOREACH(&m->movementBoneDataDic, t) {
            auto* track = static_cast<CCMovementBoneData*>(t->getObject());
            o.open('{');
            o.key("name");
            o.str(track->name);
            o.field("dl", track->delay);
            o.field("sc", track->scale);
            o.field("dr", track->duration);
            o.key("frames");
            o.open('[');
            for (unsigned i = 0; i < track->frameList.count(); ++i) {
                auto* f = static_cast<CCFrameData*>(track->frameList.objectAtIndex(i));
                o.open('{');
                o.field("fi", static_cast<long long>(f->frameID));
                o.field("dr", static_cast<long long>(f->duration));
                placement(o, *f);
                o.field("twE", static_cast<long long>(f->tweenEasing));
                o.key("twEP");
                o.open('[');
                // easingParamNumber is the only bound used for this array; at 0 the array is not
                // touched and twEP is [].
                for (int k = 0; k < f->easingParamNumber; ++k) o.num(f->easingParams[k]);
                o.close(']');
                o.key("tween");
                o.boolean(f->isTween);
                o.field("dI", static_cast<long long>(f->displayIndex));
                o.field("src", static_cast<long long>(f->blendFunc.src));
                o.field("dst", static_cast<long long>(f->blendFunc.dst));
                o.key("evt");
                o.str(f->eventName);
                o.key("mov");
                o.str(f->movementName);
                o.key("sd");
                o.str(f->soundName);
                o.key("sdE");
                o.str(f->soundEffectName);
                o.close('}');
            }
            o.close(']');
            o.close('}');
        }
        o.close(']');
        o.close('}');
    }
    o.close(']');
}

void dumpTexture(Out& o, CCTextureData* t) {
    o.key("name");
    o.str(t->name);
    o.field("width", t->width);
    o.field("height", t->height);
    o.field("pX", t->pivotX);
    o.field("pY", t->pivotY);
    o.key("contours");
    o.open('[');
    for (unsigned i = 0; i < t->contourDataList.count(); ++i) {
        auto* c = static_cast<CCContourData*>(t->contourDataList.objectAtIndex(i));
        // Each contour is a list of x and y pairs: the points (0,0) and (8,0) give [[0,0],[8,0]].
        o.open('[');
        for (unsigned k = 0; k < c->vertexList.count(); ++k) {
            auto* v = static_cast<CCContourVertex2*>(c->vertexList.objectAtIndex(k));
            o.open('[');
            o.num(v->x);
            o.num(v->y);
            o.close(']');
        }
        o.close(']');
    }
    o.close(']');
}

// Record cannot be deduced, so each call names it, and it must match what the dictionary holds, as
// static_cast does not check. The dumper runs inside the object opened here, after its key, so it
// adds members only and leaves the braces alone.
template <class Record, class Dumper>
void dumpDictionary(Out& o, const char* name, engine::CCDictionary* dictionary, Dumper dumper) {
    o.key(name);
    o.open('[');
    engine::CCDictElement* e = nullptr;
    CCDICT_FOREACH(dictionary, e) {
        o.open('{');
        o.key("key");
        o.str(e->getStrKey());
        dumper(o, static_cast<Record*>(e->getObject()));
        o.close('}');
    }
    o.close(']');
}

void list(Out& o, const char* name, const std::vector<std::string>& items) {
    o.key(name);
    o.open('[');
    for (const std::string& s : items) o.str(s);
    o.close(']');
}

}  // namespace

std::string recordDump(bool relative) {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    Out o;
    o.open('{');
    dumpDictionary<CCArmatureData>(o, "armatures", manager->getArmatureDatas(), dumpArmature);
    dumpDictionary<CCAnimationData>(o, "animations", manager->getAnimationDatas(), dumpAnimation);
    dumpDictionary<CCTextureData>(o, "textures", manager->getTextureDatas(), dumpTexture);
    // Without relative the files key is absent, not empty, so dumps made with different settings
    // never compare equal.
    if (relative) {
        o.key("files");
        o.open('[');
        for (const auto& entry : manager->getRelativeDatas()) {
            o.open('{');
            o.key("path");
            o.str(entry.first);
            list(o, "armatures", entry.second.armatures);
            list(o, "animations", entry.second.animations);
            list(o, "textures", entry.second.textures);
            list(o, "sheets", entry.second.plistFiles);
            o.close('}');
        }
        o.close(']');
    }
    o.close('}');
    o.text += '\n';
    return o.text;
}

}  // namespace armaturedump
