#include "engine/math/CCGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/support/NumberParse.h"

namespace engine {

namespace {

bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) < FLT_EPSILON;
}

// The two-number form "{a,b}" shared by points, sizes and the halves of a rectangle.
// Text before the first '{' and after the first '}' is ignored.  The content between them
// must be non-empty, brace-free and split by exactly one comma into two non-empty pieces;
// each piece reads as C atof would (leading blanks skipped, longest numeric prefix, else 0).
bool parseTwoNumbers(const char* text, size_t length, float& first, float& second) {
    if (text == nullptr || length == 0) return false;
    const char* begin = text;
    const char* left = static_cast<const char*>(memchr(begin, '{', length));
    const char* right = static_cast<const char*>(memchr(begin, '}', length));
    if (left == nullptr || right == nullptr || right < left) return false;

    const char* contentBegin = left + 1;
    const size_t contentLength = static_cast<size_t>(right - contentBegin);
    if (contentLength == 0) return false;
    if (memchr(contentBegin, '{', contentLength) != nullptr) return false;

    const char* comma = static_cast<const char*>(memchr(contentBegin, ',', contentLength));
    if (comma == nullptr) return false;
    const size_t firstLength = static_cast<size_t>(comma - contentBegin);
    const size_t secondLength = contentLength - firstLength - 1;
    if (firstLength == 0 || secondLength == 0) return false;
    if (memchr(comma + 1, ',', secondLength) != nullptr) return false;

    // Each piece is parsed on its own, so a number never runs on into the next field.
    const std::string a(contentBegin, firstLength);
    const std::string b(comma + 1, secondLength);
    first = static_cast<float>(c_atof(a.c_str()));
    second = static_cast<float>(c_atof(b.c_str()));
    return true;
}

}  // namespace

bool CCPoint::equals(const CCPoint& target) const {
    return nearlyEqual(x, target.x) && nearlyEqual(y, target.y);
}

float CCPoint::getLength() const {
    return std::sqrt(x * x + y * y);
}

CCPoint CCPoint::normalize() const {
    const float length = getLength();
    if (length == 0.0f) return CCPoint(1.0f, 0.0f);
    return *this / length;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    return CCPoint(pivot.x + (dx * c - dy * s), pivot.y + (dx * s + dy * c));
}

bool CCSize::equals(const CCSize& target) const {
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

bool CCRect::equals(const CCRect& rect) const {
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool CCRect::containsPoint(const CCPoint& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() ||
             rect.getMinY() > getMaxY() || getMinY() > rect.getMaxY());
}

CCPoint CCPointFromString(const char* content) {
    float x = 0.0f;
    float y = 0.0f;
    if (content == nullptr || !parseTwoNumbers(content, strlen(content), x, y)) return CCPointZero;
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* content) {
    float w = 0.0f;
    float h = 0.0f;
    if (content == nullptr || !parseTwoNumbers(content, strlen(content), w, h)) return CCSizeZero;
    return CCSize(w, h);
}

CCRect CCRectFromString(const char* content) {
    if (content == nullptr) return CCRectZero;
    const size_t length = strlen(content);

    // The content runs from the first '{' to the third '}' of the whole text.
    const char* left = static_cast<const char*>(memchr(content, '{', length));
    if (left == nullptr) return CCRectZero;
    const char* end = content + length;
    const char* right = nullptr;
    const char* searchFrom = content;
    for (int i = 0; i < 3; ++i) {
        right = static_cast<const char*>(
            memchr(searchFrom, '}', static_cast<size_t>(end - searchFrom)));
        if (right == nullptr) return CCRectZero;
        searchFrom = right + 1;
    }
    // A third '}' before the first '{' leaves nothing between them.
    if (right <= left) return CCRectZero;

    const char* inner = left + 1;
    const size_t innerLength = static_cast<size_t>(right - inner);
    // The point half ends at the first comma at or after the content's first '}'.
    const char* pointEnd = static_cast<const char*>(memchr(inner, '}', innerLength));
    if (pointEnd == nullptr) return CCRectZero;
    const char* comma = static_cast<const char*>(
        memchr(pointEnd, ',', static_cast<size_t>(right - pointEnd)));
    if (comma == nullptr) return CCRectZero;

    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!parseTwoNumbers(inner, static_cast<size_t>(comma - inner), x, y)) return CCRectZero;
    if (!parseTwoNumbers(comma + 1, static_cast<size_t>(right - (comma + 1)), w, h)) {
        return CCRectZero;
    }
    return CCRect(x, y, w, h);
}

}  // namespace engine
