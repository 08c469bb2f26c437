#pragma once
// One announcement as a block of text, built in code: the content paragraphs wrapped at 470
// points, the title centred above them, the block's height following the text.  Its user
// stacks the cells by their content sizes.  The cell does not own its record.
#include "Classes/framework/uiControl/CommonLayer.h"

namespace engine {
class CCLabelTTF;
}
class Announce;

class AnnounceOneCell : public CommonLayer {
public:
    // Autoreleased, with the placeholder title (language text 296) at (0, 0) and a zero
    // content size; null when init fails.
    static AnnounceOneCell* create();
    ~AnnounceOneCell() override;
    bool init() override;

    // Lays the announcement `data` out (kind is ignored); anything but an Announce changes
    // nothing.  Called once per cell.
    virtual void setData(int kind, engine::CCObject* data);
    // The toolkit's name for the same fill.
    void updateLayer(int kind, engine::CCObject* data) override { setData(kind, data); }

    engine::CCLabelTTF* getTitleLabel() const { return m_pTitle; }
    Announce* getShownRecord() const { return m_pRecord; }

    static constexpr int kLineSpacing = 20;
    static constexpr float kTextWidth = 470;
    static constexpr float kCellWidth = 470;

private:
    int m_nLineSpacing = 0;
    float m_fTextWidth = 0;
    float m_fCellWidth = 0;
    float m_fHeight = 0;
    engine::CCLabelTTF* m_pTitle = nullptr;  // a child
    Announce* m_pRecord = nullptr;           // not retained
};
