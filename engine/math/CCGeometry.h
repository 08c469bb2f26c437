#pragma once
// Points, sizes and rectangles in points (32-bit floats), and their text forms
// {x,y}, {w,h} and {{x,y},{w,h}} as sprite-sheet property lists store them.
//
// The types are literal, so the zero constants are constant-initialised and usable from
// any static initialiser.

namespace engine {

class CCSize;

class CCPoint {
public:
    float x;
    float y;

    constexpr CCPoint() : x(0.0f), y(0.0f) {}
    constexpr CCPoint(float px, float py) : x(px), y(py) {}
    constexpr CCPoint(const CCPoint& other) = default;
    // x = width, y = height.
    constexpr explicit CCPoint(const CCSize& size);
    CCPoint& operator=(const CCPoint& other) = default;

    void setPoint(float px, float py) {
        x = px;
        y = py;
    }

    constexpr CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
    constexpr CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
    constexpr CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    constexpr CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }

    // Both components differ by less than the float epsilon.
    bool equals(const CCPoint& target) const;
    // sqrt(x^2 + y^2).
    float getLength() const;
    // The point divided by its length; (1, 0) for the zero point.
    CCPoint normalize() const;
    // This point rotated by `angle` radians about `pivot`.
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
};

class CCSize {
public:
    float width;
    float height;

    constexpr CCSize() : width(0.0f), height(0.0f) {}
    constexpr CCSize(float w, float h) : width(w), height(h) {}
    constexpr CCSize(const CCSize& other) = default;
    CCSize& operator=(const CCSize& other) = default;

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    // Both members within the float epsilon.
    bool equals(const CCSize& target) const;
};

constexpr CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    constexpr CCRect() : origin(), size() {}
    constexpr CCRect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr CCRect(const CCRect& other) = default;
    CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float width, float height) {
        origin.setPoint(x, y);
        size.setSize(width, height);
    }
    // All four members within the float epsilon.
    bool equals(const CCRect& rect) const;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    bool containsPoint(const CCPoint& point) const;
    // Rectangles that only touch intersect.
    bool intersectsRect(const CCRect& rect) const;
};

inline constexpr CCPoint CCPointZero(0.0f, 0.0f);
inline constexpr CCSize CCSizeZero(0.0f, 0.0f);
inline constexpr CCRect CCRectZero(0.0f, 0.0f, 0.0f, 0.0f);

// Text forms.  Malformed text (including null) gives the zero constant of the type; a
// well-formed number field that is not numeric reads as 0, as C atof would.
CCPoint CCPointFromString(const char* content);  // {x,y}
CCSize CCSizeFromString(const char* content);    // {w,h}
CCRect CCRectFromString(const char* content);    // {{x,y},{w,h}}

}  // namespace engine
