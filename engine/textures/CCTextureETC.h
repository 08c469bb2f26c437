#pragma once
// Loader of ".pkm" (ETC-compressed) textures.  No GPU this engine runs on is asked for ETC
// data, so the loader accepts no file: every load is refused and the loader keeps name,
// width and height 0.
#include "engine/base/CCObject.h"
#include "engine/platform/GL.h"

namespace engine {

class CCTextureETC : public CCObject {
public:
    CCTextureETC();
    ~CCTextureETC() override;
    CCTextureETC(const CCTextureETC&) = delete;
    CCTextureETC& operator=(const CCTextureETC&) = delete;

    // Always false; the loader stays as it was (the caller still owns and releases it).
    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

}  // namespace engine
