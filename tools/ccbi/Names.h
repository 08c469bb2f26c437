#pragma once
// The names the JSON form uses for the numbers of the format: property types, units,
// targets, easings, GL blend factors and control events.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ccbi {

// Name of property type 0 to 27 ("Position" ... "FloatXY"); empty above.
std::string_view typeName(uint32_t type);
std::optional<uint32_t> typeByName(std::string_view name);

// The unit key of a property type ("positionType", "sizeType", "scaleType") or empty.
std::string_view unitKey(uint32_t type);
// Name of a unit of that type's key, or empty when the number has none.
std::string_view unitName(uint32_t type, uint32_t unit);
std::optional<uint32_t> unitByName(uint32_t type, std::string_view name);

// "none", "root", "owner" for 0, 1, 2.
std::string_view targetName(uint32_t target);
std::optional<uint32_t> targetByName(std::string_view name);

// "instant" ... "backInOut" for 0 to 13.
std::string_view easingName(uint32_t easing);
std::optional<uint32_t> easingByName(std::string_view name);

// "GL_ZERO", "GL_ONE", "GL_SRC_COLOR" ...; empty for other numbers.
std::string_view blendName(uint32_t factor);
std::optional<uint32_t> blendByName(std::string_view name);

// Control events: bit i (1 << i, i from 0 to 8) is "touchDown" ... "valueChanged".
constexpr int kEventCount = 9;
std::string_view eventName(int bit);
std::optional<uint32_t> eventByName(std::string_view name);

// Animatable property names and the type each implies (position Position, scale ScaleLock,
// rotation, rotationX and rotationY Degrees, opacity Byte, color Color3, visible Check,
// displayFrame SpriteFrame, skew FloatXY).
std::optional<uint32_t> animatableType(std::string_view name);

}  // namespace ccbi
