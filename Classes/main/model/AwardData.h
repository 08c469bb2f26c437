#pragma once
// The display record of one award, made by the award helpers for lists, cells and notices.
// type is the award type code; code and quality name the icon and the quality grade (or fixed
// image names); count and id are decimal text; displayMode 0 shows an icon, 1 a text line
// with the count; iconStyle "0" is the companion look and "1" the item look; isSoul marks a
// companion soul.
#include <cstddef>
#include <string>
#include <string_view>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

#define AWARDDATA_FIELDS(X)                        \
    X(int, type, 7)                                \
    X(std::string, code, "")                       \
    X(std::string, quality, "")                    \
    X(std::string, name, "")                       \
    X(std::string, count, "")                      \
    X(std::string, description, "")                \
    X(std::string, id, "")                         \
    X(int, displayMode, 0)                         \
    X(std::string, iconStyle, "1")                 \
    X(bool, isSoul, false)

namespace awardfields {
// A field's start value.  Text fields start from literals, and an empty literal needs no
// copy at all: those fields are simply default-constructed.
template <typename T, typename Init>
T start(const Init& init) {
    return T(init);
}
template <typename T, size_t N>
T start(const char (&init)[N]) {
    if (N > 1) return T(init, N - 1);  // constructed in place, without a call to assign
    return T();
}
}  // namespace awardfields
#define AWARDDATA_DECLARE_FIELD(type, name, init) type name = awardfields::start<type>(init);

// Award lists make and drop these records by the hundred, so each thread keeps up to
// kKeptBlocks freed record blocks for its next records instead of handing them back to the
// general allocator.  Likewise a freed record leaves its text buffers of kShortText to
// kSpareTextCapacity bytes to its thread, up to kSpareTexts of them, and setLongText gives
// them to the next records' long texts.  A thread's kept blocks and buffers are freed when it
// ends.
class AwardData : public engine::CCObject {
public:
    static constexpr int kKeptBlocks = 256;
    static constexpr int kSpareTexts = 128;
    // Texts up to this size live inside the string itself (the common libraries keep at least
    // 15 bytes there), so their fields hold no buffer worth keeping.
    static constexpr size_t kShortText = 15;
    static constexpr size_t kSpareTextCapacity = 512;

    AwardData() = default;
    ~AwardData() override;
    AWARDDATA_FIELDS(AWARDDATA_DECLARE_FIELD)

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    // Sets `field`, a text field of a record, to `text`, in a buffer left by a freed record
    // when this thread keeps one and the text is no longer than kSpareTextCapacity.
    static void setLongText(std::string& field, std::string_view text);
    // How many freed records' text buffers this thread keeps.
    static int spareTextCount();
};

// The view of one award string for cells that show a single reward: image and frame are
// sprite-frame names, nameSuffix follows the name (souls).  A bare view fills only type, id
// and count.
#define AWARDV_FIELDS(X)                           \
    X(std::string, image, "")                      \
    X(std::string, count, "")                      \
    X(std::string, name, "")                       \
    X(std::string, quality, "")                    \
    X(std::string, id, "")                         \
    X(std::string, nameSuffix, "")                 \
    X(std::string, frame, "")                      \
    X(int, type, 7)                                \
    X(std::string, description, "")                \
    X(bool, isSoul, false)

RECORD_ROW_CLASS(AwardV, AWARDV_FIELDS)
