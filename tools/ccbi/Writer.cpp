/*
 * Turns a document into the bytes of a scene file. BitWriter encodes single numbers, floats and
 * strings; Writer walks the document with it. The body is written first, because strings are
 * replaced by indices into a table that fills up during the walk, and the header holding that
 * table is put in front afterwards. The first problem found is remembered and makes the whole
 * write fail. A document can also carry its own string cache and raw property fields, which are
 * then written in place of derived ones.
 */
#include "tools/ccbi/Writer.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "extensions/CCBReader/format/Cursor.h"

namespace ccbi {

void BitWriter::putSInt(int32_t v) {
    // Signed codes: 0 -> 1, -1 -> 2, 1 -> 3, -2 -> 4, 2 -> 5 ...
    const int64_t x = v;
    // Widening to 64 bits keeps the extremes exact: the lowest int32 gives 4294967296, which would
    // not fit in 32 bits. No input gives 0, which putGamma cannot encode.
    putGamma(x >= 0 ? static_cast<uint64_t>(2 * x + 1) : static_cast<uint64_t>(-2 * x));
}

// Elias gamma code: n zeros, a one, then the n bits below the highest set bit, high to low. Bits
// fill each byte from its low end, so 5 (n = 2) is 0, 0, 1, 0, 1 and becomes the byte 0x14. The
// bit position is local, so every number starts on a fresh byte.
void BitWriter::putGamma(uint64_t v) {
    if (v == 0) v = 1;  // not encodable; callers never pass it
    // Finds the highest set bit, 2 for the value 5. The loop ends only because v is not 0 here.
    int n = 63;
    while (((v >> n) & 1) == 0) --n;
    int bit = 0;
    uint8_t current = 0;
    auto put = [&](int b) {
        current = static_cast<uint8_t>(current | (b << bit));
        if (++bit == 8) {
            bytes_.push_back(current);
            current = 0;
            bit = 0;
        }
    };
    for (int i = 0; i < n; ++i) put(0);
    put(1);
    for (int i = n - 1; i >= 0; --i) put(static_cast<int>((v >> i) & 1));
    // The code is 2n + 1 bits long, an odd number, so a partly filled byte always remains; its
    // unused high bits stay 0.
    if (bit != 0) bytes_.push_back(current);
}

// Chooses the form from the value: bytes 0 to 3 stand alone for 0, 1, -1 and 0.5, 4 is followed by
// a signed integer and 5 by the raw bits.
void BitWriter::putFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    if (bits == 0) return putByte(0);  // +0.0 only: -0.0 needs its sign
    if (f == 1.0f) return putByte(1);
    if (f == -1.0f) return putByte(2);
    if (f == 0.5f) return putByte(3);
    // Below 2^24 a float holds every whole number exactly, so the integer form loses nothing.
    // Fractions, infinities, NaN and -0.0 fall through to the raw form.
    if (f != 0.0f && std::isfinite(f) && std::fabs(f) < 16777216.0f && std::trunc(f) == f) return putFloatAs(4, f);
    putFloatAs(5, f);
}

// Writes the form the caller names, even if putFloat would choose another. Forms 0 to 3 ignore f,
// and any byte above 4 is followed by the four raw bytes.
void BitWriter::putFloatAs(uint8_t typeByte, float f) {
    putByte(typeByte);
    if (typeByte <= 3) return;
    if (typeByte == 4) {
        // Only whole numbers in the int32 range are meaningful here; others become 0.
        const bool fits = std::isfinite(f) && f >= -2147483648.0f && f < 2147483648.0f;
        // The range test has to come first, because converting an out-of-range float to an integer
        // is undefined in C++. A fraction in range is cut toward zero.
        putSInt(fits ? static_cast<int32_t>(f) : 0);
        return;
    }
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Low byte first whatever the host's order: 1.5 has the bits 0x3FC00000 and is written 00 00
    // C0 3F.
    for (int i = 0; i < 4; ++i) putByte(static_cast<uint8_t>(bits >> (8 * i)));
}

// The length goes high byte first, unlike the raw floats: "ab" is 00 02 61 62. Text past 65535
// bytes is cut here, so Writer refuses longer strings itself.
void BitWriter::putUTF8(std::string_view text) {
    const size_t n = text.size() > 0xFFFF ? 0xFFFF : text.size();
    putByte(static_cast<uint8_t>(n >> 8));
    putByte(static_cast<uint8_t>(n & 0xFF));
    putRaw(reinterpret_cast<const uint8_t*>(text.data()), n);
}

namespace {

// Holds the state of one write. The body, string table and node count only grow, so an instance
// serves a single run().
class Writer {
public:
    explicit Writer(const File& file) : file_(file) {}

    bool run(std::vector<uint8_t>& out, std::string& error) {
        if (file_.version > kNewestVersion) return fail(error, "version " + std::to_string(file_.version) + " is above 5");
        if (file_.stringCache) {
            for (const std::string& s : *file_.stringCache) {
                if (s.size() > 0xFFFF) return fail(error, "a string-cache entry is longer than 65535 bytes");
            }
        }
        // These three calls must precede the header: they collect the strings it lists and any
        // error. Their order is the order of the body.
        sequences();
        body_.putSInt(file_.autoPlay);
        node(file_.root, 1);
        if (!error_.empty()) return fail(error, error_);

        BitWriter head;
        head.putRaw(reinterpret_cast<const uint8_t*>("ibcc"), 4);
        head.putUInt(file_.version);
        head.putBool(file_.deferred);
        const std::vector<std::string>& cache = file_.stringCache ? *file_.stringCache : strings_;
        head.putUInt(static_cast<uint32_t>(cache.size()));
        for (const std::string& s : cache) head.putUTF8(s);
        if (head.bytes().size() + body_.bytes().size() > kMaxFileSize) {
            return fail(error, "the file would be larger than 16 MiB");
        }
        // Reached once all checks have passed, so a failed write leaves the caller's bytes as they
        // were.
        out = std::move(head.bytes());
        out.insert(out.end(), body_.bytes().begin(), body_.bytes().end());
        return true;
    }

private:
    static bool fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    // Keeps the first message, since later ones may merely follow from it. Writing can go on after
    // a problem, because run() discards the body.
    void problem(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // Writes a string as its index in the table. Without a supplied cache, new strings are
    // numbered by first use: "CCNode", "title", "CCNode" writes 0, 1, 0. A supplied cache is
    // fixed, so a string it lacks is an error, and of duplicate entries the first is used.
    void str(const std::string& s) {
        if (file_.stringCache) {
            const auto& cache = *file_.stringCache;
            for (size_t i = 0; i < cache.size(); ++i) {
                if (cache[i] == s) return body_.putUInt(static_cast<uint32_t>(i));
            }
            problem("the string cache lacks \"" + s + "\"");
            return body_.putUInt(0);
        }
        if (s.size() > 0xFFFF) problem("a string is longer than 65535 bytes");
        if (s.find('\0') != std::string::npos) problem("a string holds a NUL byte");
        auto found = index_.find(s);
        if (found == index_.end()) {
            // The index is the table's size before the push, so the map and the vector have to
            // grow together.
            found = index_.emplace(s, static_cast<uint32_t>(strings_.size())).first;
            strings_.push_back(s);
        }
        body_.putUInt(found->second);
    }

    void sequences() {
        body_.putUInt(static_cast<uint32_t>(file_.sequences.size()));
        for (const Sequence& seq : file_.sequences) {
            body_.putFloat(seq.duration);
            str(seq.name);
            body_.putUInt(seq.id);
            body_.putSInt(seq.chained);
            // Older versions have no place for these lists, not even a count of 0, so the rest is
            // skipped; a document that has such keys is refused rather than losing them.
            if (file_.version < 5) {
                if (!seq.callbacks.empty() || !seq.sounds.empty()) {
                    problem("sequence \"" + seq.name + "\": callbacks and sounds need version 5");
                }
                continue;
            }
            body_.putUInt(static_cast<uint32_t>(seq.callbacks.size()));
            for (const CallbackKey& key : seq.callbacks) {
                body_.putFloat(key.time);
                str(key.selector);
                body_.putUInt(key.target);
            }
            body_.putUInt(static_cast<uint32_t>(seq.sounds.size()));
            for (const SoundKey& key : seq.sounds) {
                body_.putFloat(key.time);
                str(key.file);
                body_.putFloat(key.pitch);
                body_.putFloat(key.pan);
                body_.putFloat(key.gain);
            }
        }
    }

    // Writes the bare fields with no tag. A reader knows the layout from the property type alone,
    // so callers compare the two first.
    void value(const Value& v) {
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, FloatValue>) {
                    body_.putFloat(x.v);
                } else if constexpr (std::is_same_v<T, FloatPair>) {
                    body_.putFloat(x.x);
                    body_.putFloat(x.y);
                } else if constexpr (std::is_same_v<T, FloatPairUnit>) {
                    body_.putFloat(x.x);
                    body_.putFloat(x.y);
                    body_.putUInt(x.unit);
                } else if constexpr (std::is_same_v<T, FloatUnit>) {
                    body_.putFloat(x.v);
                    body_.putUInt(x.unit);
                } else if constexpr (std::is_same_v<T, IntValue>) {
                    body_.putSInt(x.v);
                } else if constexpr (std::is_same_v<T, BoolValue>) {
                    body_.putBool(x.v);
                } else if constexpr (std::is_same_v<T, ByteValue>) {
                    body_.putByte(x.v);
                } else if constexpr (std::is_same_v<T, StringValue>) {
                    str(x.v);
                } else if constexpr (std::is_same_v<T, StringPair>) {
                    str(x.first);
                    str(x.second);
                } else if constexpr (std::is_same_v<T, Color3>) {
                    body_.putByte(x.r);
                    body_.putByte(x.g);
                    body_.putByte(x.b);
                } else if constexpr (std::is_same_v<T, Color4FVar>) {
                    for (float f : x.c) body_.putFloat(f);
                } else if constexpr (std::is_same_v<T, BoolPair>) {
                    body_.putBool(x.x);
                    body_.putBool(x.y);
                } else if constexpr (std::is_same_v<T, UIntPair>) {
                    body_.putUInt(x.first);
                    body_.putUInt(x.second);
                } else if constexpr (std::is_same_v<T, BlockValue>) {
                    str(x.selector);
                    body_.putUInt(x.target);
                } else if constexpr (std::is_same_v<T, ControlBlockValue>) {
                    str(x.selector);
                    body_.putUInt(x.target);
                    body_.putUInt(x.events);
                }
            },
            v);
    }

    // The raw fields replace what would be derived. A raw type skips the range check, and a raw
    // name index bypasses the string table.
    void property(const Property& p) {
        const uint32_t type = p.rawType ? *p.rawType : p.type;
        if (!p.rawType && type > kLastPropType) problem("property \"" + p.name + "\": type " + std::to_string(type) + " is above 27");
        body_.putUInt(type);
        if (p.rawNameIndex) {
            body_.putUInt(*p.rawNameIndex);
        } else {
            str(p.name);
        }
        body_.putByte(p.platform);
        // Raw bytes are copied as they are, without the layout check below.
        if (p.rawValue) {
            body_.putRaw(*p.rawValue);
            return;
        }
        if (p.value.index() != propertyLayout(type)) problem("property \"" + p.name + "\": the value does not fit its type");
        value(p.value);
    }

    // Depth starts at 1 for the root and bounds the recursion. The order of the writes is the
    // node's layout in the stream.
    void node(const Node& n, int depth) {
        if (depth > kMaxNodeDepth) return problem("more than 256 node levels");
        if (++nodes_ > kMaxNodeCount) return problem("more than 100000 nodes");
        // Also catches an error from the sequences, which are written before the root.
        if (!error_.empty()) return;
        str(n.cls);
        if (file_.deferred) {
            str(n.controller);
        } else if (!n.controller.empty()) {
            problem("node \"" + n.cls + "\": a controller needs deferred binding");
        }
        body_.putUInt(n.memberKind);
        if (n.memberKind != 0) {
            str(n.member);
        } else if (!n.member.empty()) {
            problem("node \"" + n.cls + "\": a member name needs a member target");
        }
        body_.putUInt(static_cast<uint32_t>(n.timelines.size()));
        for (const Timeline& t : n.timelines) {
            body_.putUInt(t.sequenceId);
            body_.putUInt(static_cast<uint32_t>(t.properties.size()));
            for (const AnimatedProperty& p : t.properties) {
                str(p.name);
                body_.putUInt(p.type);
                body_.putUInt(static_cast<uint32_t>(p.keyframes.size()));
                for (const Keyframe& k : p.keyframes) {
                    body_.putFloat(k.time);
                    body_.putUInt(k.easing);
                    // Only these easings store an option. For the others, a nonzero one would be
                    // lost silently, so it is reported.
                    if (k.easing >= 2 && k.easing <= 7) {
                        body_.putFloat(k.opt);
                    } else if (!sameFloat(k.opt, 0.0f)) {
                        problem("keyframe of \"" + p.name + "\": easing " + std::to_string(k.easing) + " has no option");
                    }
                    if (k.value.index() != keyframeLayout(p.type)) {
                        problem("keyframe of \"" + p.name + "\": the value does not fit type " + std::to_string(p.type));
                    }
                    value(k.value);
                }
            }
        }
        body_.putUInt(static_cast<uint32_t>(n.props.size()));
        body_.putUInt(static_cast<uint32_t>(n.extraProps.size()));
        for (const Property& p : n.props) property(p);
        for (const Property& p : n.extraProps) property(p);
        // The count written may differ from the real one when the document sets lieChildCount; the
        // actual children follow either way.
        body_.putUInt(n.lieChildCount ? *n.lieChildCount : static_cast<uint32_t>(n.children.size()));
        for (const Node& child : n.children) {
            node(child, depth + 1);
            if (!error_.empty()) return;
        }
        // Checked as each node ends, so an oversized body stops the walk early; run() repeats the
        // test with the header included.
        if (body_.bytes().size() > kMaxFileSize) problem("the file would be larger than 16 MiB");
    }

    const File& file_;
    BitWriter body_;
    std::vector<std::string> strings_;
    std::unordered_map<std::string, uint32_t> index_;
    size_t nodes_ = 0;
    std::string error_;
};

}  // namespace

bool write(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    Writer writer(file);
    return writer.run(bytes, error);
}

// A size beyond the end gives a full copy.
std::vector<uint8_t> truncateBytes(const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

// Bits count from the low end of each byte, as in putGamma: bit 10 is mask 4 of byte 1. An index
// past the end returns an unchanged copy.
std::vector<uint8_t> flipBit(const std::vector<uint8_t>& bytes, size_t bitIndex) {
    std::vector<uint8_t> out = bytes;
    if (bitIndex / 8 < out.size()) out[bitIndex / 8] = static_cast<uint8_t>(out[bitIndex / 8] ^ (1u << (bitIndex % 8)));
    return out;
}

}  // namespace ccbi
