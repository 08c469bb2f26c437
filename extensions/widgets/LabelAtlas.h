#pragma once
// A string drawn from a character-map image (equal cells in character order from a start
// character), through UICCLabelAtlas.  The five values (string, image, cell width and height,
// start character) are applied together by setProperty.
//
// A property set whose image does not load, or whose cell width or height is 0, is stored
// but shows nothing: the renderer keeps no texture atlas and reports a size of (0, 0).  A
// later good property set shows its string.
#include <string>

#include "engine/labels/CCLabelAtlas.h"
#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

class UICCLabelAtlas : public CCLabelAtlas {
public:
    UICCLabelAtlas();
    ~UICCLabelAtlas() override;
    // Autoreleased, without a texture until setProperty succeeds.
    static UICCLabelAtlas* create();
    // False (and nothing drawn) when the image or the cell size is refused.
    bool setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                     unsigned int itemHeight, unsigned int startCharMap);
    // Nothing without a texture atlas.
    void draw() override;
    // Opacity through the atlas's own setter, in place of the displayed-opacity cascade.
    void updateDisplayedOpacity(uint8_t opacity) override;
};

class LabelAtlas : public Widget {
public:
    LabelAtlas();
    ~LabelAtlas() override;
    static LabelAtlas* create();
    static CCObject* createInstance();

    // An empty start character passes character 0.
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    const std::string& getStringValue() const { return m_stringValue; }
    const std::string& getCharMapFile() const { return m_charMapFileName; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    const std::string& getStartCharMap() const { return m_startCharMap; }

    void setAnchorPoint(const CCPoint& point) override;
    // The renderer's size.
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void labelAtlasScaleChangedWithSize();

    UICCLabelAtlas* m_laberAtlasRenderer = nullptr;
    std::string m_stringValue;
    std::string m_charMapFileName;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    std::string m_startCharMap;
};

}  // namespace ui
}  // namespace engine
