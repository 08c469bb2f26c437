#pragma once
// Sees every text rendering through the texture's renderer seam: each request is recorded
// (one per rendering, empty text included) and either rendered by the platform renderer or
// refused.
#include <string>
#include <vector>

#include "engine/textures/CCTexture2D.h"

namespace ui2dtest {

struct RecordedRender {
    std::string text;
    engine::ccTextImageRequest request;  // text and font name pointers are not kept
    std::string fontName;
};

class TextRenderSeam {
public:
    explicit TextRenderSeam(bool render = false) {
        renders().clear();
        renderForReal() = render;
        previous_ = engine::CCTexture2D::setTextImageRenderer(&record);
        platform() = previous_;
    }
    ~TextRenderSeam() { engine::CCTexture2D::setTextImageRenderer(previous_); }
    TextRenderSeam(const TextRenderSeam&) = delete;
    TextRenderSeam& operator=(const TextRenderSeam&) = delete;

    static std::vector<RecordedRender>& renders() {
        static std::vector<RecordedRender> list;
        return list;
    }
    size_t count() const { return renders().size(); }
    const RecordedRender& last() const { return renders().back(); }
    void clear() { renders().clear(); }

private:
    static bool& renderForReal() {
        static bool value = false;
        return value;
    }
    static engine::TextImageRenderer& platform() {
        static engine::TextImageRenderer renderer = nullptr;
        return renderer;
    }
    static bool record(engine::CCImage* image, const engine::ccTextImageRequest& request) {
        RecordedRender r;
        r.text = request.text != nullptr ? request.text : "";
        r.fontName = request.fontName != nullptr ? request.fontName : "";
        r.request = request;
        r.request.text = nullptr;
        r.request.fontName = nullptr;
        renders().push_back(r);
        if (!renderForReal()) return false;
        return platform()(image, request);
    }

    // The platform renderer (the seam never holds null).
    engine::TextImageRenderer previous_ = nullptr;
};

}  // namespace ui2dtest
