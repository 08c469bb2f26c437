#pragma once
// The base of nodes that draw a grid of equally sized tiles cut from one texture (the
// character-map label): it owns a texture atlas and draws its quads with one colour uniform.
#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"

namespace engine {

class CCTextureAtlas;
class CCTexture2D;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCAtlasNode();
    ~CCAtlasNode() override;

    // The subclass's initialiser: item size in the subclass's unit, a texture atlas of
    // `itemsToRender` quads, the blend pair and colour rule of the texture, the tile grid
    // and the "ShaderPositionTexture_uColor" program.  False without a texture, for an item
    // size of 0, when the texture holds no whole item across or down, or when the atlas
    // cannot be allocated.
    virtual bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender);

    virtual CCTextureAtlas* getTextureAtlas();
    // Retains the new atlas, releases the old.
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    void setBlendFunc(_ccBlendFunc blendFunc) override;
    _ccBlendFunc getBlendFunc() override;
    virtual unsigned int getQuadsToDraw();
    virtual void setQuadsToDraw(unsigned int quadsToDraw);
    // Subclasses rebuild their quads here; nothing in the base.
    virtual void updateAtlasValues();
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;

    void draw() override;
    void setOpacity(uint8_t opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    // Used by the next calculateMaxItems: sizes in pixels instead of points.
    void setIgnoreContentScaleFactor(bool ignore) { m_bIgnoreContentScaleFactor = ignore; }

    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }
    unsigned int getItemWidth() const { return m_uItemWidth; }
    unsigned int getItemHeight() const { return m_uItemHeight; }

protected:
    // Tiles across and down from the texture's content size (points, or pixels when the
    // content scale factor is ignored) and the item size.
    void calculateMaxItems();
    // The blend pair and opacity rule of the atlas's texture.
    void updateBlendFunc();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    ccColor3B m_tColorUnmodified{0, 0, 0};
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    _ccBlendFunc m_tBlendFunc{0, 0};
    unsigned int m_uQuadsToDraw = 0;
    GLint m_nUniformColor = 0;
    bool m_bIgnoreContentScaleFactor = false;
};

}  // namespace engine
