/*
 * Reads a binary export in place and answers queries about its node tree. ReadBinaryBuffer runs
 * attach, which checks the header, takes the stored body or inflates it, fixes where each area
 * starts, and ends in validateTree, which walks the nodes reachable from the root. The node and
 * description accessors keep no state of their own: they take the loader and turn their stored
 * offsets into pointers through its bounds-checked lookups. A node's two indices decide how its
 * other fields are read, and storedType holds that rule for the accessors and the validator alike.
 */
#include "extensions/studio/Armature/utils/ExportLoader.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/support/Limits.h"

namespace engine {
namespace extension {

namespace {

// What a refused or empty loader answers for its root: a scalar element of type 0 (null).
const ExportNode kNullNode{-1, 0, 0, {0, 0, 0}, 0, 0};

// deflate never shrinks data by more than 1032 to 1, so a larger claimed body is a lie that
// would only make us allocate.
constexpr uint64_t kMaxInflateRatio = 1032;

// Types 3 and 4 are left out because they need children. On a scalar element the count byte holds
// the type, so a 3 there would also be taken by GetChildNum as three children.
bool isScalarType(int type) { return type == 0 || type == 1 || type == 2 || type == 5 || type == 6; }

// The node's type before the value text decides between false and true; -1 when a member's
// attribute description cannot be found or has a letter outside "N".."T".
int storedType(const ExportNode* node, const ExportLoader* loader) {
    // A node with an object index belongs to a described object: without an attribute index it is
    // the object itself, with one it is a member whose type comes from the description. The
    // letters run in type order, so 'S' - 'N' gives 5, a string.
    if (node->objectIndex >= 0) {
        if (node->attribIndex < 0) return 3;
        const ExportAttribDesc* attrib = loader->attribDescOf(node);
        if (attrib == nullptr || attrib->typeLetter < 'N' || attrib->typeLetter > 'T') return -1;
        return attrib->typeLetter - 'N';
    }
    // Without an object index the node is an array, or a scalar element that carries its own type
    // in the count byte.
    if (node->attribIndex < 0) return 4;
    return node->childCountOrType;
}

}  // namespace

// ---- layout accessors

const char* ExportAttribDesc::GetName(const ExportLoader* loader) const { return loader->stringAt(nameOffset); }

const char* ExportObjectDesc::GetName(const ExportLoader* loader) const { return loader->stringAt(nameOffset); }

// Only the first description is checked to fit, since an object description holds no count.
// attribDescOf checks the exact entry a node names.
const ExportAttribDesc* ExportObjectDesc::GetAttribDescArray(const ExportLoader* loader) const {
    const ExportFileHeader* header = loader->GetFileHeader();
    if (header == nullptr) return nullptr;
    // Widened to 64 bits before adding, so two large 32-bit offsets cannot wrap round to a small
    // one that passes the check.
    const uint64_t offset = static_cast<uint64_t>(header->attribAreaOffset) + attribDescOffset;
    if (!loader->bodyHolds(offset, sizeof(ExportAttribDesc))) return nullptr;
    return reinterpret_cast<const ExportAttribDesc*>(loader->GetAttribDescArea() + attribDescOffset);
}

// Both boolean types are settled by the value text, not by the stored letter or type: "0" gives 1
// (false), while "1" and also an empty or unreadable text give 2 (true). A type that cannot be
// determined reads as 0, null.
int ExportNode::GetType(const ExportLoader* loader) const {
    const int type = storedType(this, loader);
    if (type < 0 || type > 6) return 0;
    if (type == 1 || type == 2) return loader->stringAt(valueOffset)[0] == '0' ? 1 : 2;
    return type;
}

// Where the name lives depends on the kind of node. A member takes its key from the attribute
// description; an object uses its own value text and falls back to its type name when that is
// empty; an array uses its value text; a scalar element uses childOffset, which is free because it
// has no children.
const char* ExportNode::GetName(const ExportLoader* loader) const {
    if (objectIndex >= 0) {
        if (attribIndex >= 0) {
            const ExportAttribDesc* attrib = loader->attribDescOf(this);
            return attrib ? attrib->GetName(loader) : "";
        }
        const char* value = loader->stringAt(valueOffset);
        if (value[0] != '\0') return value;
        const ExportObjectDesc* desc = loader->objectDescAt(objectIndex);
        return desc ? desc->GetName(loader) : "";
    }
    if (attribIndex < 0) return loader->stringAt(valueOffset);
    return loader->stringAt(childOffset);
}

const char* ExportNode::GetValue(const ExportLoader* loader) const {
    const char* value = loader->stringAt(valueOffset);
    // A string stored as "null" reads as empty; the caller's buffer is never written.
    if (storedType(this, loader) == 5 && std::strcmp(value, "null") == 0) return "";
    return value;
}

// The count byte is a count only for objects and arrays. For a scalar element it is the type, so a
// string element would otherwise report 5 children.
int ExportNode::GetChildNum(const ExportLoader* loader) const {
    const int type = storedType(this, loader);
    return (type == 3 || type == 4) ? childCountOrType : 0;
}

// The zero-children test must come first, because a scalar element's childOffset points into the
// string area. The range itself is not checked here: validateTree has already done so for nodes
// reachable from the root.
const ExportNode* ExportNode::GetChildArray(const ExportLoader* loader) const {
    if (GetChildNum(loader) == 0 || loader->GetNodeArea() == nullptr) return nullptr;
    return reinterpret_cast<const ExportNode*>(loader->GetNodeArea() + childOffset);
}

// ---- the loader

ExportLoader::ExportLoader() = default;
// The smart pointer frees an inflated body; a stored body stays the caller's memory.
ExportLoader::~ExportLoader() = default;

const ExportNode* ExportLoader::GetRootExportNode() const { return m_pRoot ? m_pRoot : &kNullNode; }

const ExportObjectDesc* ExportLoader::GetExportObjectDescArray() const { return m_pObjectDescs; }

const char* ExportLoader::GetAttribDescArea() const {
    return m_pBody ? m_pBody + m_pHeader->attribAreaOffset : nullptr;
}

const char* ExportLoader::GetNodeArea() const { return m_pBody ? m_pBody + m_pHeader->nodeAreaOffset : nullptr; }

const char* ExportLoader::GetStringArea() const {
    return m_pBody ? m_pBody + m_pHeader->stringAreaOffset : nullptr;
}

// Compares against the space left after offset instead of adding, so huge values cannot overflow.
// With a 100-byte body, offset 90 and size 16 fail because 16 exceeds the remaining 10.
bool ExportLoader::bodyHolds(uint64_t offset, uint64_t size) const {
    return m_pBody != nullptr && offset <= m_bodySize && size <= m_bodySize - offset;
}

// An offset below the limit has a NUL at or after it inside the body, so the result can be read as
// a C string. It may point into the middle of a longer string.
const char* ExportLoader::stringAt(uint32_t offset) const {
    if (m_pBody == nullptr || offset >= m_stringLimit) return "";
    return GetStringArea() + offset;
}

// The table starts at body offset 0 and has no stored length, so the body's end is the only upper
// bound. Index 3 covers bytes 36 to 47.
const ExportObjectDesc* ExportLoader::objectDescAt(int index) const {
    if (index < 0) return nullptr;
    const uint64_t offset = static_cast<uint64_t>(index) * sizeof(ExportObjectDesc);
    if (!bodyHolds(offset, sizeof(ExportObjectDesc))) return nullptr;
    return reinterpret_cast<const ExportObjectDesc*>(m_pBody + offset);
}

const ExportAttribDesc* ExportLoader::attribDescOf(const ExportNode* node) const {
    if (node->attribIndex < 0) return nullptr;
    const ExportObjectDesc* desc = objectDescAt(node->objectIndex);
    if (desc == nullptr) return nullptr;
    const uint64_t offset = static_cast<uint64_t>(m_pHeader->attribAreaOffset) + desc->attribDescOffset +
                            static_cast<uint64_t>(node->attribIndex) * sizeof(ExportAttribDesc);
    if (!bodyHolds(offset, sizeof(ExportAttribDesc))) return nullptr;
    return reinterpret_cast<const ExportAttribDesc*>(m_pBody + offset);
}

bool ExportLoader::ReadBinaryBuffer(const char* bytes, size_t size) {
    if (m_pBody != nullptr) return true;  // one file per loader
    m_refusal.clear();
    if (attach(bytes, size)) return true;
    // attach may fail after setting some of these, so they are all cleared. A body pointer left
    // behind would make the next call answer true at once, and the accessors would read a refused
    // file.
    m_pHeader = nullptr;
    m_pRoot = nullptr;
    m_pObjectDescs = nullptr;
    m_pBody = nullptr;
    m_ownedBody.reset();
    m_bodySize = 0;
    m_stringLimit = 0;
    return false;
}

bool ExportLoader::refuse(std::string reason) {
    m_refusal = std::move(reason);
    return false;
}

namespace {

std::string number(uint64_t value) { return std::to_string(value); }

// Offsets in the body, as offsets in the file.
std::string fileOffset(uint64_t bodyOffset) { return number(bodyOffset + sizeof(ExportFileHeader)); }

}  // namespace

// Fills in the members as it goes and relies on ReadBinaryBuffer to undo them on failure. The size
// tests come before any allocation or read that depends on the claimed sizes.
bool ExportLoader::attach(const char* bytes, size_t size) {
    if (bytes == nullptr || size < sizeof(ExportFileHeader)) {
        return refuse(number(size) + " bytes, shorter than the 88-byte header");
    }
    const auto* header = reinterpret_cast<const ExportFileHeader*>(bytes);
    const uint64_t bodySize = header->bodySize;
    const uint64_t available = size - sizeof(ExportFileHeader);
    if (bodySize > engine::kMaxResourceBytes) {
        return refuse("the header's body size (offset 64) is " + number(bodySize) + " bytes, above the cap of " +
                      number(engine::kMaxResourceBytes));
    }

    // Set before the body pointer, since the area accessors follow the header whenever a body is
    // present.
    m_pHeader = header;
    if (header->compressedSize == 0) {
        if (bodySize > available) {
            return refuse("the header's body size (offset 64) is " + number(bodySize) + " bytes, but " +
                          number(available) + " follow the header");
        }
        m_pBody = bytes + sizeof(ExportFileHeader);
    } else {
        const uint64_t compressed = header->compressedSize;
        if (compressed > available) {
            return refuse("the header's compressed size (offset 68) is " + number(compressed) + " bytes, but " +
                          number(available) + " follow the header");
        }
        // The product is formed in 64 bits, so it cannot overflow. A 10-byte stream may claim at
        // most 10320 bytes.
        if (bodySize > compressed * kMaxInflateRatio) {
            return refuse("the header's body size (offset 64) is " + number(bodySize) +
                          " bytes, more than its compressed size can inflate to");
        }
        // At least one byte is allocated, so an empty body still gives zlib a real buffer. Such a
        // body is refused further down for lack of a root node.
        m_ownedBody.reset(new char[bodySize > 0 ? bodySize : 1]);
        uLongf inflated = static_cast<uLongf>(bodySize);
        const int rc = uncompress(reinterpret_cast<Bytef*>(m_ownedBody.get()), &inflated,
                                  reinterpret_cast<const Bytef*>(bytes + sizeof(ExportFileHeader)),
                                  static_cast<uLong>(compressed));
        // uncompress reports the bytes it really produced, so a stream shorter than claimed is
        // refused too; its tail would otherwise be uninitialised memory.
        if (rc != Z_OK || inflated != bodySize) {
            return refuse("the compressed body at offset 88 does not inflate to the header's " + number(bodySize) +
                          " bytes");
        }
        m_pBody = m_ownedBody.get();
    }
    // bodyHolds reads this, so it must be set before the area checks below.
    m_bodySize = static_cast<size_t>(bodySize);

    // The areas start inside the body; the root node is whole.
    if (header->attribAreaOffset > bodySize) {
        return refuse("the attribute area (header offset 76) starts at " + number(header->attribAreaOffset) +
                      ", past the body's " + number(bodySize) + " bytes");
    }
    if (!bodyHolds(header->nodeAreaOffset, sizeof(ExportNode))) {
        return refuse("the node area (header offset 80) starts at " + number(header->nodeAreaOffset) +
                      ", which leaves no room for the root node in the body's " + number(bodySize) + " bytes");
    }
    // Equality is refused here but allowed for the attribute area: that area may be empty, while
    // the string area needs at least one NUL.
    if (header->stringAreaOffset >= bodySize) {
        return refuse("the string area (header offset 84) starts at " + number(header->stringAreaOffset) +
                      ", past the body's " + number(bodySize) + " bytes");
    }
    const char* strings = m_pBody + header->stringAreaOffset;
    const size_t stringBytes = m_bodySize - header->stringAreaOffset;
    const void* lastNul = memrchr(strings, 0, stringBytes);
    if (lastNul == nullptr) {
        return refuse("the string area at body offset " + number(header->stringAreaOffset) + " holds no NUL");
    }
    // Bytes after the last NUL have no terminator and are put out of reach. For an area holding
    // "ab", NUL, "cd" the last NUL is at 2 and the limit is 3, so offset 3 reads as "".
    m_stringLimit = static_cast<size_t>(static_cast<const char*>(lastNul) - strings) + 1;

    m_pObjectDescs = reinterpret_cast<const ExportObjectDesc*>(m_pBody);
    m_pRoot = reinterpret_cast<const ExportNode*>(m_pBody + header->nodeAreaOffset);
    return validateTree();
}

// Walks depth first with its own stack, so nesting in the file does not use up the call stack.
// Child offsets may point anywhere in the body, even back to an ancestor, so the two caps are what
// ends the walk on a cycle.
bool ExportLoader::validateTree() {
    struct Item {
        const ExportNode* node;
        int depth;
    };
    std::vector<Item> pending{{m_pRoot, 1}};
    long visits = 0;
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        const ExportNode* node = item.node;
        // Named only when the node is refused: the walk visits every node of the file.
        auto at = [&]() {
            return "the node at file offset " +
                   fileOffset(static_cast<uint64_t>(reinterpret_cast<const char*>(node) - m_pBody));
        };
        // Counts visits, not distinct nodes: a child range shared by two parents is counted twice.
        // Visit 1000000 still passes and the next is refused.
        if (++visits > kMaxVisits) {
            return refuse(at() + " is past the " + number(kMaxVisits) + " node visits a file may take");
        }
        if (item.depth > kMaxDepth) return refuse(at() + " is nested deeper than " + number(kMaxDepth) + " levels");
        if (node->objectIndex >= 0) {
            if (objectDescAt(node->objectIndex) == nullptr) {
                return refuse(at() + " names object description " + number(node->objectIndex) + ", outside the body");
            }
            if (node->attribIndex >= 0 && storedType(node, this) < 0) {
                return refuse(at() + " has attribute " + number(node->attribIndex) + " without a valid description");
            }
        } else if (node->attribIndex >= 0 && !isScalarType(node->childCountOrType)) {
            return refuse(at() + " has the unknown value type " + std::to_string(node->childCountOrType));
        }
        const int children = node->GetChildNum(this);
        if (children == 0) continue;
        // Runs only for nodes with children, because childOffset means something else on a scalar
        // element. The count is one byte, so a range is at most 255 * 16 = 4080 bytes.
        const uint64_t first = static_cast<uint64_t>(m_pHeader->nodeAreaOffset) + node->childOffset;
        if (!bodyHolds(first, static_cast<uint64_t>(children) * sizeof(ExportNode))) {
            return refuse(at() + " has " + std::to_string(children) + " children at body offset " + number(first) +
                          ", outside the body");
        }
        const auto* child = reinterpret_cast<const ExportNode*>(m_pBody + first);
        // Pushed last to first, so the first child is popped next and the walk follows file order.
        for (int i = children - 1; i >= 0; --i) pending.push_back({child + i, item.depth + 1});
    }
    return true;
}

}  // namespace extension
}  // namespace engine
