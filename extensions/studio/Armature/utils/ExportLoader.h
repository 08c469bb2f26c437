#pragma once
// The binary form of the editors' JSON exports: an 88-byte header, then a body (stored, or
// one zlib stream) holding a table of object descriptions, their attribute descriptions, a
// tree of 16-byte nodes and an area of NUL-terminated strings.  The layout structs are packed
// so they read in place at any alignment of the caller's buffer.
//
// ReadBinaryBuffer validates the structure once before it answers true: everything a walk
// from the root can reach lies inside the body.  Strings are checked at each access; a bad
// offset reads as "".  A refused buffer leaves a loader whose root is a null node with no
// children, so readers that test the root's type read nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
namespace extension {

class ExportLoader;

#pragma pack(push, 1)

struct ExportAttribDesc {
    // 'N' null, 'O' false, 'P' true, 'Q' object, 'R' array, 'S' string, 'T' number.
    char typeLetter;
    uint8_t reserved[3];
    uint32_t nameOffset;

    // The member's key ("" for an offset outside the string area).
    const char* GetName(const ExportLoader* loader) const;
};

struct ExportObjectDesc {
    uint32_t reserved;
    uint32_t nameOffset;
    uint32_t attribDescOffset;

    // The object's type name.
    const char* GetName(const ExportLoader* loader) const;
    // Its attribute descriptions; null when the offset lies outside the body.
    const ExportAttribDesc* GetAttribDescArray(const ExportLoader* loader) const;
};

struct ExportNode {
    int16_t objectIndex;
    int16_t attribIndex;
    // The number of children; for a scalar array element its value type instead.
    uint8_t childCountOrType;
    uint8_t reserved[3];
    uint32_t valueOffset;
    // The first child's offset in the node area; for a scalar array element, its name's
    // offset in the string area instead.
    uint32_t childOffset;

    // 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6 number.
    int GetType(const ExportLoader* loader) const;
    const char* GetName(const ExportLoader* loader) const;
    // The value text, never null; a string reading "null" gives "" (the buffer is not
    // touched).
    const char* GetValue(const ExportLoader* loader) const;
    // The number of children of an object or array; 0 for every other node.
    int GetChildNum(const ExportLoader* loader) const;
    // The first of GetChildNum consecutive children, or null when there is none.
    const ExportNode* GetChildArray(const ExportLoader* loader) const;
};

struct ExportFileHeader {
    uint8_t reserved0[64];
    uint32_t bodySize;
    // 0: the body is stored as is; otherwise the size of the zlib stream after the header.
    uint32_t compressedSize;
    uint32_t reserved1;
    uint32_t attribAreaOffset;
    uint32_t nodeAreaOffset;
    uint32_t stringAreaOffset;
};

#pragma pack(pop)

static_assert(sizeof(ExportFileHeader) == 88, "the file header is 88 bytes");
static_assert(sizeof(ExportObjectDesc) == 12, "an object description is 12 bytes");
static_assert(sizeof(ExportAttribDesc) == 8, "an attribute description is 8 bytes");
static_assert(sizeof(ExportNode) == 16, "a node is 16 bytes");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary export is read in place: little-endian only");

class ExportLoader {
public:
    // The deepest node nesting and the most node visits a file may need.
    static constexpr int kMaxDepth = 256;
    static constexpr long kMaxVisits = 1000000;

    ExportLoader();
    ~ExportLoader();
    ExportLoader(const ExportLoader&) = delete;
    ExportLoader& operator=(const ExportLoader&) = delete;

    // Attaches a file of `size` bytes, which must outlive the loader (the header and a stored
    // body are read in place).  False when the file is refused; true, changing nothing, when a
    // file is already attached.
    bool ReadBinaryBuffer(const char* bytes, size_t size);
    // Why the last ReadBinaryBuffer refused its file: the check that failed, with the offset
    // in the file where it applies; empty after a file was attached.
    const std::string& refusal() const { return m_refusal; }

    // The root node; a null node without children when no file is attached.
    const ExportNode* GetRootExportNode() const;
    const ExportObjectDesc* GetExportObjectDescArray() const;
    const ExportFileHeader* GetFileHeader() const { return m_pHeader; }
    const char* GetAttribDescArea() const;
    const char* GetNodeArea() const;
    const char* GetStringArea() const;

    // Whether a body was inflated into memory the loader owns.
    bool ownsBody() const { return m_ownedBody != nullptr; }
    size_t bodySize() const { return m_bodySize; }

    // The string at `offset` in the string area, or "" when it does not start before the
    // area's last NUL.
    const char* stringAt(uint32_t offset) const;
    // The object description at `index`, or null outside the body.
    const ExportObjectDesc* objectDescAt(int index) const;
    // The attribute description of a member node, or null.
    const ExportAttribDesc* attribDescOf(const ExportNode* node) const;
    // Whether `size` bytes at `offset` from the start of the body lie inside it.
    bool bodyHolds(uint64_t offset, uint64_t size) const;

private:
    bool attach(const char* bytes, size_t size);
    bool validateTree();
    // Records why the file is refused; always false.
    bool refuse(std::string reason);

    const ExportFileHeader* m_pHeader = nullptr;
    const ExportNode* m_pRoot = nullptr;
    const ExportObjectDesc* m_pObjectDescs = nullptr;
    const char* m_pBody = nullptr;
    std::unique_ptr<char[]> m_ownedBody;
    size_t m_bodySize = 0;
    // One past the last NUL of the string area, from the start of the string area.
    size_t m_stringLimit = 0;
    std::string m_refusal;
};

}  // namespace extension
}  // namespace engine
