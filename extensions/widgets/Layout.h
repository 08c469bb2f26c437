#pragma once
// The container widget: places its widget children by one of four layout types (absolute,
// linear vertical, linear horizontal, relative) from their layout parameters, can clip them
// to its rectangle (stencil mask or scissor box), and can draw a solid or gradient colour and
// an image (plain or nine-slice) behind them.  Placement is lazy: changes mark the layout
// dirty and the children are placed once, just before the next draw (sortAllChildren).
//
// Its own size is its node content size too, with anchor (0, 0) by default, so its node
// space is its rectangle.  The background renderers are plain node children (z -2 for the
// colour, -1 for the image, tag -1): neither widget children nor renderer nodes.
//
// Stencil clipping takes one bit of the stencil buffer per nesting level from the engine's
// shared StencilLayers, so layouts and clipping nodes nest in any order.
#include <string>

#include "engine/base/ccTypes.h"
#include "engine/platform/ScissorClip.h"
#include "extensions/widgets/Widget.h"

namespace engine {
class CCDrawNode;
class CCLayerColor;
class CCLayerGradient;

namespace ui {

enum LayoutType : int {
    kLayoutAbsolute = 0,
    kLayoutLinearVertical = 1,
    kLayoutLinearHorizontal = 2,
    kLayoutRelative = 3,
};

enum LayoutClippingType : int {
    kLayoutClippingStencil = 0,
    kLayoutClippingScissor = 1,
};

enum LayoutBackGroundColorType : int {
    kLayoutBackGroundColorNone = 0,
    kLayoutBackGroundColorSolid = 1,
    kLayoutBackGroundColorGradient = 2,
};

class Layout : public Widget {
public:
    Layout();
    ~Layout() override;
    static Layout* create();
    static CCObject* createInstance();

    // The layout behind a widget (containers are layouts), or null.
    static Layout* asLayout(Widget* widget) {
        return widget != nullptr && widget->getWidgetType() == kWidgetTypeContainer
                   ? static_cast<Layout*>(widget)
                   : nullptr;
    }

    // The widget's init, then the custom size (0, 0) followed, and anchor (0, 0).
    bool init() override;

    // A child gets the layout parameter its layout type needs before it is added.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The widget's sort, then doLayout.
    void sortAllChildren() override;

    void onEnter() override;
    void onExit() override;
    void visit() override;
    // Inclusive bounds of (0, 0, width, height) in node space.
    bool hitTest(const CCPoint& point) override;
    std::string getDescription() const override;

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() { return m_clippingEnabled; }
    void setClippingType(LayoutClippingType type);
    LayoutClippingType getClippingType() const { return m_clippingType; }
    // The scissor rectangle in world points, cut by the enclosing clipping layouts; cached
    // until the layout enters the scene again or changes size.
    const CCRect& getClippingRect();

    virtual void setLayoutType(LayoutType type);
    virtual LayoutType getLayoutType() const { return m_layoutType; }
    // Places the widget children when they are marked dirty.
    virtual void doLayout();
    // A widget child without the parameter its layout type reads gets a new one.
    void supplyTheLayoutParameterLackToChild(Widget* child);

    // Background colour.  Changing the type removes the old layers and makes the new one.
    void setBackGroundColorType(LayoutBackGroundColorType type);
    LayoutBackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const ccColor3B& color);
    const ccColor3B& getBackGroundColor() const { return m_cColor; }
    void setBackGroundGradientColors(const ccColor3B& startColor, const ccColor3B& endColor);
    const ccColor3B& getBackGroundStartColor() const { return m_gStartColor; }
    const ccColor3B& getBackGroundEndColor() const { return m_gEndColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_cOpacity; }
    void setBackGroundColorVector(const CCPoint& vector);
    const CCPoint& getBackGroundColorVector() const { return m_alongVector; }

    // Background image.  A null or empty name changes nothing.
    void setBackGroundImage(const char* fileName, TextureResType texType = kTextureResLocal);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_backGroundScale9Enabled; }
    void setBackGroundImageCapInsets(const CCRect& capInsets);
    const CCRect& getBackGroundImageCapInsets() const { return m_backGroundImageCapInsets; }
    void setBackGroundImageColor(const ccColor3B& color);
    void setBackGroundImageOpacity(uint8_t opacity);
    const char* getBackGroundImageFileName() const { return m_backGroundImageFileName.c_str(); }

    // The background renderers (null when absent).
    CCNode* getBackGroundImageRenderer() { return m_backGroundImage; }
    CCLayerColor* getBackGroundColorRenderer() { return m_colorRender; }
    CCLayerGradient* getBackGroundGradientRenderer() { return m_gradientRender; }
    CCDrawNode* getClippingStencil() { return m_clippingStencil; }
    bool isLayoutDirty() const { return m_doLayoutDirty; }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void stencilClippingVisit();
    void scissorClippingVisit();
    void setStencilClippingSize(const CCSize& size);
    void addBackGroundImage();
    void removeBackGroundImage();

    // The three placements of doLayout.
    void doLinearVertical();
    void doLinearHorizontal();
    void doRelative();

    bool m_clippingEnabled = false;
    bool m_backGroundScale9Enabled = false;
    CCNode* m_backGroundImage = nullptr;
    std::string m_backGroundImageFileName;
    CCRect m_backGroundImageCapInsets;
    LayoutBackGroundColorType m_colorType = kLayoutBackGroundColorNone;
    TextureResType m_bgImageTexType = kTextureResLocal;
    CCLayerColor* m_colorRender = nullptr;
    CCLayerGradient* m_gradientRender = nullptr;
    ccColor3B m_cColor{255, 255, 255};
    ccColor3B m_gStartColor{255, 255, 255};
    ccColor3B m_gEndColor{255, 255, 255};
    CCPoint m_alongVector{0.0f, -1.0f};
    uint8_t m_cOpacity = 255;
    LayoutType m_layoutType = kLayoutAbsolute;
    LayoutClippingType m_clippingType = kLayoutClippingStencil;
    CCDrawNode* m_clippingStencil = nullptr;
    bool m_handleScissor = false;
    ScissorClip m_scissorClip;  // while the children draw, when this layout owns the test
    CCRect m_clippingRect;
    Layout* m_clippingParent = nullptr;
    bool m_doLayoutDirty = true;
    bool m_clippingRectDirty = true;
    ccColor3B m_backGroundImageColor{255, 255, 255};
    uint8_t m_backGroundImageOpacity = 255;
    // The relative pass gave up on a reference cycle and said so; said again only after the
    // children change.
    bool m_relativeCycleReported = false;
};

}  // namespace ui
}  // namespace engine
