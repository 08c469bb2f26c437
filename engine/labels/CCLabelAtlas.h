#pragma once
// A text drawn from a character-map image: equally sized cells in rows starting at a given
// character code; each byte of the text selects one cell (its distance from the map start,
// modulo 256), drawn side by side as the quads of an atlas node.
#include <string>

#include "engine/base/CCProtocols.h"
#include "engine/sprites/CCAtlasNode.h"

namespace engine {

class CCTexture2D;

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    // Autoreleased, or null when initialisation fails.
    static CCLabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    static CCLabelAtlas* createWithTexture(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                           unsigned int itemHeight, unsigned int startCharMap);

    // The texture cache's texture of the file, then initWithStringAndTexture.
    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    // False when the atlas node refuses the texture or item size (no texture, size 0, a
    // texture smaller than one item).
    bool initWithStringAndTexture(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap);

    void updateAtlasValues() override;
    void setString(const char* label) override;
    const char* getString() override;

private:
    std::string m_sString;
    int m_uMapStartChar = 0;
};

}  // namespace engine
