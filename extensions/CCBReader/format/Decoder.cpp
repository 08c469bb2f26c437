#include "extensions/CCBReader/format/Decoder.h"

#include <cstring>
#include <string_view>

namespace ccbi {
namespace {

// propertyLayout as a table for the validating walk, which looks it up once per property.
struct LayoutTable {
    uint8_t layout[kLastPropType + 1];
    LayoutTable() {
        for (uint32_t t = 0; t <= kLastPropType; ++t) layout[t] = static_cast<uint8_t>(propertyLayout(t));
    }
};
// Made on first use, so a walk run during another file's static initialisation finds it.
const LayoutTable& propertyLayouts() {
    static const LayoutTable table;
    return table;
}

// A property type's code from the first nine bits of its bytes: the code of any type up to 27
// has at most four zeros, nine bits.  Each entry holds the code's length in bytes (0: not a
// type up to 27 in nine bits) and the type's value layout.
struct TypeCodeTable {
    struct Entry {
        uint8_t bytes;
        uint8_t layout;
    };
    Entry entry[512];
    TypeCodeTable() {
        for (uint32_t bits = 0; bits < 512; ++bits) {
            entry[bits] = {0, 0};
            if (bits == 0) continue;
            const int zeros = __builtin_ctz(bits);
            if (zeros > 4) continue;
            uint32_t v = 1;
            for (int i = 0; i < zeros; ++i) v = (v << 1) | ((bits >> (zeros + 1 + i)) & 1);
            const uint32_t type = v - 1;
            if (type > kLastPropType) continue;
            entry[bits] = {static_cast<uint8_t>((2 * zeros + 8) / 8), static_cast<uint8_t>(propertyLayout(type))};
        }
    }
};
const TypeCodeTable& typeCodes() {
    static const TypeCodeTable table;
    return table;
}

// Unchecked reads over bytes known to hold a whole property with room to spare, for the
// validating walk's hot loop.  Anything the checked cursor would treat specially (a code of
// more than 31 zeros, a type above 27, an index outside the cache) only sets `odd`: the walk
// then reads the property again through the cursor, which reports it exactly.
struct SpanReads {
    // The most one property can take: a type and a name index of 8 bytes each, the platform
    // byte and eight floats of up to 9 bytes, plus the 8-byte word read at its last item.
    static constexpr size_t kMargin = 8 + 8 + 1 + 8 * 9 + 8;

    const uint8_t* p;
    bool odd = false;

    uint64_t word() const {
        return loadLittleEndian<uint64_t>(p);
    }
    // An Elias-gamma code's value minus one (as readUInt gives it).
    uint32_t uint() {
        const uint64_t w = word();
        const int zeros = w != 0 ? __builtin_ctzll(w) : 64;
        if (zeros > 31) {
            odd = true;
            return 0;
        }
        const uint32_t field = static_cast<uint32_t>(w >> (zeros + 1)) & ((uint32_t{1} << zeros) - 1);
        stepCode(zeros);
        return ((uint32_t{1} << zeros) | reverse(field, zeros)) - 1;
    }
    void gamma() {
        // Most integers skipped whole are 0 (units, targets), a one-bit code: a branch that is
        // mostly taken keeps the next read from waiting on this one.
        if ((*p & 1) != 0) {
            p += 1;
            return;
        }
        const uint64_t w = word();
        const int zeros = w != 0 ? __builtin_ctzll(w) : 64;
        if (zeros > 31) {
            odd = true;
            return;
        }
        stepCode(zeros);
    }
    // Moves past a code of `zeros` zeros, (2 * zeros + 8) / 8 bytes.  The short lengths are
    // taken on predicted branches, like the property head's, so that the next item's position
    // does not wait on the load of this one's word.
    void stepCode(int zeros) {
        if (zeros < 4) {
            p += 1;
            barrier();
        } else if (zeros < 8) {
            p += 2;
            barrier();
        } else {
            p += static_cast<size_t>(2 * zeros + 8) / 8;
        }
    }
    // Steps over a code of zero (the one-bit code "1"); false, not moving, for any other.
    bool zero() {
        if ((*p & 1) == 0) return false;
        p += 1;
        return true;
    }
    void floatValue() {
        const uint8_t type = *p;
        if (type < 4) {
            p += 1;
        } else if (type == 4) {
            p += 1;
            gamma();
        } else {
            p += 5;
        }
    }
    void byte() { p += 1; }
    // A property's type, name index and platform byte, all from one word when the codes are
    // short: the value layout (NoValue with `odd` set when the type is not up to 27).
    //
    // The lengths move the position on predicted branches rather than as data: a file repeats
    // the same few heads, so the next property's position need not wait on this word's load
    // and the type table's read, which would otherwise chain one property to the next.
    size_t head(const TypeCodeTable& types, uint32_t count, int safeZeros) {
        const uint64_t w = word();
        const TypeCodeTable::Entry code = types.entry[w & 0x1FF];
        uint64_t after;
        if (code.bytes == 1) {
            after = w >> 8;
            p += 1;
            barrier();
        } else if (code.bytes == 2) {
            after = w >> 16;
            p += 2;
            barrier();
        } else {
            odd = true;
            return 0;
        }
        const int zeros = after != 0 ? __builtin_ctzll(after) : 64;
        if (zeros > safeZeros) {
            index(count, safeZeros);
            p += 1;
        } else if (zeros < 4) {
            p += 2;  // a one-byte index and the platform byte
            barrier();
        } else if (zeros < 8) {
            p += 3;
            barrier();
        } else {
            p += static_cast<size_t>(2 * zeros + 8) / 8 + 1;
            barrier();
        }
        return code.layout;
    }
    // Keeps the compiler from turning the branches above into selects, which would put the
    // lengths back on the chain of loads.
    void barrier() { asm volatile("" : "+r"(p)); }
    // A string index below `count`; `safeZeros` is the longest code whose every value is.
    void index(uint32_t count, int safeZeros) {
        const uint64_t w = word();
        const int zeros = w != 0 ? __builtin_ctzll(w) : 64;
        if (zeros <= safeZeros) {
            stepCode(zeros);
            return;
        }
        if (uint() >= count) odd = true;
    }
    // The low `bits` bits of x in reverse order.
    static uint32_t reverse(uint32_t x, int bits) {
        if (bits == 0) return 0;
        x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
        x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
        x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
        return __builtin_bswap32(x) >> (32 - bits);
    }
};

// One walk over the records serves both decode (Build) and validate, so the two can never
// disagree about what a file holds or where it breaks.
template <bool Build>
class Walker {
public:
    Walker(const uint8_t* data, size_t size, File* file, std::vector<NodeExtent>* extents,
           std::vector<CacheEntry>* cache)
        : data_(data), size_(size), c_(data, size), file_(file), extents_(extents), cache_(cache) {}

    bool run(Error& error) {
        header();
        if (c_.ok()) node(Build ? &file_->root : nullptr, 1);
        error = c_.error();
        return c_.ok();
    }

private:
    void header() {
        if (size_ > kMaxFileSize) {
            c_.fail(ErrorKind::kTooLarge, 0);
            return;
        }
        if (!c_.have(4, 0)) return;
        if (std::memcmp(data_, "ibcc", 4) != 0) {
            c_.fail(ErrorKind::kBadMagic, 0);
            return;
        }
        for (int i = 0; i < 4; ++i) c_.readByte();
        const size_t versionAt = c_.offset();
        version_ = c_.readUInt();
        if (c_.ok() && version_ > kNewestVersion) c_.fail(ErrorKind::kVersion, versionAt);
        deferred_ = c_.readBool();
        if (Build) {
            file_->version = version_;
            file_->deferred = deferred_;
        }

        const uint32_t nStrings = c_.readCount();
        for (uint32_t i = 0; i < nStrings && c_.ok(); ++i) {
            const size_t at = c_.offset();
            const std::string_view text = c_.readUTF8();
            if (!c_.ok()) break;
            ++stringCount_;
            if (Build) strings_.push_back(text);
            if (cache_ != nullptr) cache_->push_back({at, std::string(text)});
        }

        // A code of z zeros holds a value below 2^(z+1) - 1 (after the minus one).
        while (safeZeros_ < 31 && (uint64_t{1} << (safeZeros_ + 2)) - 1 <= stringCount_) ++safeZeros_;

        const uint32_t nSequences = c_.readCount();
        for (uint32_t i = 0; i < nSequences && c_.ok(); ++i) {
            Sequence seq;
            seq.duration = c_.readFloat();
            str(seq.name);
            seq.id = c_.readUInt();
            seq.chained = c_.readSInt();
            if (version_ > 4) {
                const uint32_t nCallbacks = c_.readCount();
                for (uint32_t k = 0; k < nCallbacks && c_.ok(); ++k) {
                    CallbackKey key;
                    key.time = c_.readFloat();
                    str(key.selector);
                    key.target = c_.readUInt();
                    if (Build) seq.callbacks.push_back(std::move(key));
                }
                const uint32_t nSounds = c_.readCount();
                for (uint32_t k = 0; k < nSounds && c_.ok(); ++k) {
                    SoundKey key;
                    key.time = c_.readFloat();
                    str(key.file);
                    key.pitch = c_.readFloat();
                    key.pan = c_.readFloat();
                    key.gain = c_.readFloat();
                    if (Build) seq.sounds.push_back(std::move(key));
                }
            }
            if (Build && c_.ok()) file_->sequences.push_back(std::move(seq));
        }
        const int32_t autoPlay = c_.readSInt();
        if (Build) file_->autoPlay = autoPlay;
    }

    // A cached string: its index, checked against the cache.
    void str(std::string& out) {
        const size_t at = c_.offset();
        const uint32_t index = c_.readUInt();
        if (!c_.ok()) return;
        if (index >= stringCount_) {
            c_.fail(ErrorKind::kStringIndex, at);
            return;
        }
        if (Build) out.assign(strings_[index].data(), strings_[index].size());
    }

    // The reads of a value of `layout`, in value()'s order, storing nothing: through the
    // cursor (CursorReads) or over a span with room to spare (SpanReads).
    struct CursorReads {
        Walker& w;
        void floatValue() { w.c_.readFloat(); }
        void gamma() { w.c_.readUInt(); }
        void byte() { w.c_.readByte(); }
        void index(uint32_t, int) { w.index(); }
    };
    template <class Reads>
    __attribute__((always_inline)) void skip(Reads& r, size_t layout) {
        switch (layout) {
            case variantIndex<FloatValue>(): r.floatValue(); break;
            case variantIndex<FloatPair>():
                r.floatValue();
                r.floatValue();
                break;
            case variantIndex<FloatPairUnit>():
                r.floatValue();
                r.floatValue();
                r.gamma();
                break;
            case variantIndex<FloatUnit>():
                r.floatValue();
                r.gamma();
                break;
            case variantIndex<IntValue>(): r.gamma(); break;
            case variantIndex<BoolValue>():
            case variantIndex<ByteValue>(): r.byte(); break;
            case variantIndex<StringValue>(): r.index(stringCount_, safeZeros_); break;
            case variantIndex<StringPair>():
                r.index(stringCount_, safeZeros_);
                r.index(stringCount_, safeZeros_);
                break;
            case variantIndex<Color3>():
                for (int i = 0; i < 3; ++i) r.byte();
                break;
            case variantIndex<Color4FVar>():
                for (int i = 0; i < 8; ++i) r.floatValue();
                break;
            case variantIndex<BoolPair>():
                r.byte();
                r.byte();
                break;
            case variantIndex<UIntPair>():
                r.gamma();
                r.gamma();
                break;
            case variantIndex<BlockValue>():
                r.index(stringCount_, safeZeros_);
                r.gamma();
                break;
            case variantIndex<ControlBlockValue>():
                r.index(stringCount_, safeZeros_);
                r.gamma();
                r.gamma();
                break;
            default: break;  // NoValue
        }
    }
    void skip(size_t layout) {
        CursorReads r{*this};
        skip(r, layout);
    }

    // A cached string's index, checked against the cache, with nothing stored.
    void index() {
        const size_t at = c_.offset();
        const uint32_t i = c_.readUInt();
        if (c_.ok() && i >= stringCount_) c_.fail(ErrorKind::kStringIndex, at);
    }

    void value(size_t layout, Value* out) {
        if constexpr (!Build) {
            // Validation builds no values: it only has to make the same reads.
            static_cast<void>(out);
            skip(layout);
            return;
        }
        Value v = makeValue(layout);
        std::visit(
            [this](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, FloatValue>) {
                    x.v = c_.readFloat();
                } else if constexpr (std::is_same_v<T, FloatPair>) {
                    x.x = c_.readFloat();
                    x.y = c_.readFloat();
                } else if constexpr (std::is_same_v<T, FloatPairUnit>) {
                    x.x = c_.readFloat();
                    x.y = c_.readFloat();
                    x.unit = c_.readUInt();
                } else if constexpr (std::is_same_v<T, FloatUnit>) {
                    x.v = c_.readFloat();
                    x.unit = c_.readUInt();
                } else if constexpr (std::is_same_v<T, IntValue>) {
                    x.v = c_.readSInt();
                } else if constexpr (std::is_same_v<T, BoolValue>) {
                    x.v = c_.readBool();
                } else if constexpr (std::is_same_v<T, ByteValue>) {
                    x.v = c_.readByte();
                } else if constexpr (std::is_same_v<T, StringValue>) {
                    str(x.v);
                } else if constexpr (std::is_same_v<T, StringPair>) {
                    str(x.first);
                    str(x.second);
                } else if constexpr (std::is_same_v<T, Color3>) {
                    x.r = c_.readByte();
                    x.g = c_.readByte();
                    x.b = c_.readByte();
                } else if constexpr (std::is_same_v<T, Color4FVar>) {
                    for (float& f : x.c) f = c_.readFloat();
                } else if constexpr (std::is_same_v<T, BoolPair>) {
                    x.x = c_.readBool();
                    x.y = c_.readBool();
                } else if constexpr (std::is_same_v<T, UIntPair>) {
                    x.first = c_.readUInt();
                    x.second = c_.readUInt();
                } else if constexpr (std::is_same_v<T, BlockValue>) {
                    str(x.selector);
                    x.target = c_.readUInt();
                } else if constexpr (std::is_same_v<T, ControlBlockValue>) {
                    str(x.selector);
                    x.target = c_.readUInt();
                    x.events = c_.readUInt();
                }
            },
            v);
        if (Build) *out = std::move(v);
    }

    void properties(uint32_t count, std::vector<Property>* out) {
        if constexpr (!Build) {
            if (count == 0) return;  // most nodes have no extra properties
            const LayoutTable& layouts = propertyLayouts();
            const TypeCodeTable& types = typeCodes();
            uint32_t i = 0;
            // Far from the end, properties are read without a check per item, the position
            // held in a register; an odd one is read again below, through the cursor.
            if (c_.ok() && size_ >= SpanReads::kMargin) {
                const uint8_t* const start = data_ + c_.offset();
                // The last position a whole property can start at without a check.
                const uint8_t* const last = data_ + (size_ - SpanReads::kMargin);
                const uint8_t* p = start;
                for (; i < count && p <= last; ++i) {
                    SpanReads r{p};
                    const size_t layout = r.head(types, stringCount_, safeZeros_);
                    skip(r, layout);
                    if (r.odd) break;
                    p = r.p;
                }
                c_.skip(static_cast<size_t>(p - start));
            }
            for (; i < count && c_.ok(); ++i) {
                const size_t typeAt = c_.offset();
                const uint32_t type = c_.readUInt();
                if (c_.ok() && type > kLastPropType) {
                    c_.fail(ErrorKind::kPropertyType, typeAt);
                    return;
                }
                if (!c_.ok()) return;
                index();
                c_.readByte();
                skip(layouts.layout[type]);
            }
            return;
        }
        for (uint32_t i = 0; i < count && c_.ok(); ++i) {
            Property p;
            const size_t typeAt = c_.offset();
            p.type = c_.readUInt();
            if (c_.ok() && p.type > kLastPropType) {
                c_.fail(ErrorKind::kPropertyType, typeAt);
                return;
            }
            str(p.name);
            p.platform = c_.readByte();
            value(propertyLayout(p.type), &p.value);
            if (Build && c_.ok()) out->push_back(std::move(p));
        }
    }

    void node(Node* out, int depth) {
        const size_t start = c_.offset();
        if (depth > kMaxNodeDepth) {
            c_.fail(ErrorKind::kDepth, start);
            return;
        }
        if (++nodes_ > kMaxNodeCount) {
            c_.fail(ErrorKind::kNodeCount, start);
            return;
        }
        size_t extent = 0;
        if (extents_ != nullptr) {
            extent = extents_->size();
            // Filled in place: a record built on the stack and copied out whole stalls on
            // the copy's wide load of the narrow stores just made.
            NodeExtent& e = extents_->emplace_back();
            e.start = start;
            e.depth = depth;
        }
        if constexpr (!Build) {
            // A record without timelines far from the end: its head read without a check per
            // item.  Anything else, or anything odd, is read below through the cursor.
            uint32_t regular, extra;
            if (quickHead(regular, extra)) {
                properties(regular, nullptr);
                properties(extra, nullptr);
                children(out, depth, extent);
                return;
            }
        }
        std::string scratch;
        str(Build ? out->cls : scratch);
        if (deferred_) str(Build ? out->controller : scratch);
        const uint32_t memberKind = c_.readUInt();
        if (Build) out->memberKind = memberKind;
        if (memberKind != 0) str(Build ? out->member : scratch);

        const uint32_t nTimelines = c_.readCount();
        for (uint32_t i = 0; i < nTimelines && c_.ok(); ++i) {
            Timeline t;
            t.sequenceId = c_.readUInt();
            const uint32_t nProps = c_.readCount();
            for (uint32_t j = 0; j < nProps && c_.ok(); ++j) {
                AnimatedProperty p;
                str(p.name);
                p.type = c_.readUInt();
                const uint32_t nKeys = c_.readCount();
                const size_t layout = keyframeLayout(p.type);
                for (uint32_t k = 0; k < nKeys && c_.ok(); ++k) {
                    Keyframe key;
                    key.time = c_.readFloat();
                    key.easing = c_.readUInt();
                    if (key.easing >= 2 && key.easing <= 7) key.opt = c_.readFloat();
                    value(layout, &key.value);
                    if (Build && c_.ok()) p.keyframes.push_back(std::move(key));
                }
                if (Build && c_.ok()) t.properties.push_back(std::move(p));
            }
            if (Build && c_.ok()) out->timelines.push_back(std::move(t));
        }

        const uint32_t regular = c_.readCount();
        const uint32_t extra = c_.readCount();
        properties(regular, Build ? &out->props : nullptr);
        properties(extra, Build ? &out->extraProps : nullptr);
        children(out, depth, extent);
    }

    void children(Node* out, int depth, size_t extent) {
        const uint32_t nChildren = c_.readCount();
        for (uint32_t i = 0; i < nChildren && c_.ok(); ++i) {
            if (Build) {
                out->children.emplace_back();
                node(&out->children.back(), depth + 1);
            } else {
                node(nullptr, depth + 1);
            }
        }
        if (extents_ != nullptr) (*extents_)[extent].end = c_.offset();
    }

    // Validate mode: a node record's class, member, timeline count (0 only) and property
    // counts over bytes with room to spare, moving the cursor past them; false, with the
    // cursor where it was, for anything else or anything odd.
    bool quickHead(uint32_t& regular, uint32_t& extra) {
        if (!c_.ok() || c_.remaining() < SpanReads::kMargin) return false;
        SpanReads r{data_ + c_.offset()};
        r.index(stringCount_, safeZeros_);
        if (deferred_) r.index(stringCount_, safeZeros_);
        // The member kind and the timeline count matter only as zero or not, and zero is the
        // one-bit code: told apart by the low bit without decoding the value.
        if (!r.zero()) {
            r.gamma();
            r.index(stringCount_, safeZeros_);
        }
        if (!r.zero()) return false;
        // Each count may be at most the bytes left after it.
        regular = r.uint();
        if (regular > size_ - static_cast<size_t>(r.p - data_)) return false;
        extra = r.uint();
        if (extra > size_ - static_cast<size_t>(r.p - data_)) return false;
        if (r.odd) return false;
        c_.skip(static_cast<size_t>(r.p - (data_ + c_.offset())));
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    Cursor c_;
    File* file_;
    std::vector<NodeExtent>* extents_;
    std::vector<CacheEntry>* cache_;
    std::vector<std::string_view> strings_;
    uint32_t stringCount_ = 0;
    int safeZeros_ = -1;  // see SpanReads::index
    uint32_t version_ = 0;
    bool deferred_ = false;
    size_t nodes_ = 0;
};

}  // namespace

bool decode(const uint8_t* data, size_t size, File& file, Error& error, std::vector<CacheEntry>* cache) {
    file = File();
    if (cache != nullptr) cache->clear();
    Walker<true> walker(data, size, &file, nullptr, cache);
    return walker.run(error);
}

bool validate(const uint8_t* data, size_t size, std::vector<NodeExtent>& extents, Error& error) {
    extents.clear();
    Walker<false> walker(data, size, nullptr, &extents, nullptr);
    return walker.run(error);
}

}  // namespace ccbi
