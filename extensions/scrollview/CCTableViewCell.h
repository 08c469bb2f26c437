#pragma once
// A cell of a table view: a node whose object ID is its index in the table.
#include "engine/base/CCNode.h"
#include "extensions/scrollview/CCSorting.h"

namespace engine {
namespace extension {

class CCTableViewCell : public engine::CCNode, public CCSortableObject {
public:
    CCTableViewCell() = default;
    // Autoreleased.
    static CCTableViewCell* create();

    unsigned int getIdx() { return m_uIdx; }
    void setIdx(unsigned int idx) { m_uIdx = idx; }
    // Back to the invalid index.
    void reset() { m_uIdx = CC_INVALID_INDEX; }

    void setObjectID(unsigned int objectID) override { m_uIdx = objectID; }
    unsigned int getObjectID() override { return m_uIdx; }

private:
    // Not placed by a table yet.
    uint32_t m_uIdx = CC_INVALID_INDEX;
};

}  // namespace extension
}  // namespace engine
