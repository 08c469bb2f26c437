#pragma once
// Lays out binary export files field by field: body = object descriptions, attribute
// descriptions, nodes, strings, in that order, each area right after the previous one.  The
// export writer builds on it; loader tests use it directly where they need exact control of
// every offset (malformed files included).
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace armaturewriters {

using engine::extension::ExportAttribDesc;
using engine::extension::ExportFileHeader;
using engine::extension::ExportNode;
using engine::extension::ExportObjectDesc;

struct RawCsb {
    std::vector<ExportObjectDesc> objects;
    std::vector<ExportAttribDesc> attribs;
    std::vector<ExportNode> nodes;
    // Offset 0 is the empty text.
    std::string strings = std::string(1, '\0');

    // The offset of `text` in the string area, added when new.
    uint32_t str(const std::string& text) {
        for (size_t at = 0; at < strings.size();) {
            const size_t end = strings.find('\0', at);
            if (strings.compare(at, end - at, text) == 0) return static_cast<uint32_t>(at);
            at = end + 1;
        }
        const uint32_t at = static_cast<uint32_t>(strings.size());
        strings += text;
        strings += '\0';
        return at;
    }
    // Appends an object description whose attributes are (letter, name) pairs; its index.
    int object(const std::string& name, const std::vector<std::pair<char, std::string>>& members) {
        ExportObjectDesc desc{};
        desc.nameOffset = str(name);
        desc.attribDescOffset = static_cast<uint32_t>(attribs.size() * sizeof(ExportAttribDesc));
        for (const auto& m : members) {
            ExportAttribDesc attrib{};
            attrib.typeLetter = m.first;
            attrib.nameOffset = str(m.second);
            attribs.push_back(attrib);
        }
        objects.push_back(desc);
        return static_cast<int>(objects.size() - 1);
    }
    // Appends a node; its index.
    int node(int objectIndex, int attribIndex, int countOrType, const std::string& value,
             uint32_t childOffset = 0) {
        ExportNode n{};
        n.objectIndex = static_cast<int16_t>(objectIndex);
        n.attribIndex = static_cast<int16_t>(attribIndex);
        n.childCountOrType = static_cast<uint8_t>(countOrType);
        n.valueOffset = str(value);
        n.childOffset = childOffset;
        nodes.push_back(n);
        return static_cast<int>(nodes.size() - 1);
    }
    static uint32_t nodeOffset(int index) { return static_cast<uint32_t>(index * sizeof(ExportNode)); }

    uint32_t attribAreaOffset() const { return static_cast<uint32_t>(objects.size() * sizeof(ExportObjectDesc)); }
    uint32_t nodeAreaOffset() const {
        return attribAreaOffset() + static_cast<uint32_t>(attribs.size() * sizeof(ExportAttribDesc));
    }
    uint32_t stringAreaOffset() const {
        return nodeAreaOffset() + static_cast<uint32_t>(nodes.size() * sizeof(ExportNode));
    }

    std::string body() const {
        std::string out;
        out.append(reinterpret_cast<const char*>(objects.data()), objects.size() * sizeof(ExportObjectDesc));
        out.append(reinterpret_cast<const char*>(attribs.data()), attribs.size() * sizeof(ExportAttribDesc));
        out.append(reinterpret_cast<const char*>(nodes.data()), nodes.size() * sizeof(ExportNode));
        out += strings;
        return out;
    }

    ExportFileHeader header(uint32_t bodySize, uint32_t compressedSize) const {
        ExportFileHeader h{};
        h.bodySize = bodySize;
        h.compressedSize = compressedSize;
        h.attribAreaOffset = attribAreaOffset();
        h.nodeAreaOffset = nodeAreaOffset();
        h.stringAreaOffset = stringAreaOffset();
        return h;
    }

    // The whole file, the body stored or zlib-compressed.
    std::string file(bool compressed) const {
        const std::string b = body();
        std::string payload = b;
        if (compressed) payload = deflate(b);
        const ExportFileHeader h =
            header(static_cast<uint32_t>(b.size()), compressed ? static_cast<uint32_t>(payload.size()) : 0);
        std::string out(reinterpret_cast<const char*>(&h), sizeof h);
        return out + payload;
    }

    static std::string deflate(const std::string& data) {
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 9);
        out.resize(size);
        return out;
    }
};

// The header of a file as a writable struct, and back.
inline ExportFileHeader headerOf(const std::string& file) {
    ExportFileHeader h;
    std::memcpy(&h, file.data(), sizeof h);
    return h;
}
inline void setHeader(std::string& file, const ExportFileHeader& h) {
    std::memcpy(&file[0], &h, sizeof h);
}

}  // namespace armaturewriters
