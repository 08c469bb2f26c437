#pragma once
// The placeholder node of a sub-file record: it carries the sub-file's root until the reader
// puts that root in its place.
#include "engine/base/CCNode.h"

namespace engine {

class CCBFile : public CCNode {
public:
    CCBFile() = default;
    // Releases the embedded node (the reader clears it first when it takes the node).
    ~CCBFile() override;
    static CCBFile* create();

    CCNode* getCCBFileNode() { return mCCBFileNode; }
    // Retains the new node, then releases the old one.
    void setCCBFileNode(CCNode* pNode);

private:
    CCNode* mCCBFileNode = nullptr;
};

}  // namespace engine
