#pragma once
// Small view helpers the feature screens share: digit labels, frame fallback chains, the
// look of a button that can or cannot act, and the texture files a screen evicts.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
class CCSprite;
class CCSpriteFrame;
}  // namespace engine

namespace screenkit {

// The tag of the digit node setDigits puts under its holder.
inline constexpr int kDigitNodeTag = 2;

// The holder shows `number` in digit sprites of `font` instead of text: its text becomes " ",
// every child goes, and one digit node (GameHelper::createNumberNode with these options) is
// added at its left middle under kDigitNodeTag.  Answers that node (null for a null holder,
// logged).  Refilling leaves exactly one digit node.
engine::CCNode* setDigits(engine::CCLabelTTF* holder, const std::string& number, int font, bool tenThousands = false,
                          float spacing = 0);

// The first of `names` present in the sprite-frame cache, or null.  A name that could leave
// the cache's namespace or carries control bytes ('/', '\\', "..", a byte below 0x20), which a
// code from the server could compose, is passed over (logged once) and the next one tried.
engine::CCSpriteFrame* firstFrameOf(std::initializer_list<std::string> names);
engine::CCSpriteFrame* firstFrameOf(const std::vector<std::string>& names);

// The sprite shows the first frame of `names` present in the cache.  None present (or a null
// sprite) keeps the sprite's previous image and answers false.
bool setFrameFirstOf(engine::CCSprite* sprite, std::initializer_list<std::string> names);
bool setFrameFirstOf(engine::CCSprite* sprite, const std::vector<std::string>& names);
// The same for a button's normal image.
bool setNormalFrameFirstOf(engine::CCMenuItemImage* button, std::initializer_list<std::string> names);
bool setNormalFrameFirstOf(engine::CCMenuItemImage* button, const std::vector<std::string>& names);

// The frames of a button that can act (normal, pressed) and of one that cannot (disabled).
struct ButtonLook {
    std::string normal = "bt_normal_001.png";
    std::string pressed = "bt_down_001.png";
    std::string disabled = "bt_disable_001.png";

    // The look of a numbered button set: "bt_normal_<n>.png", "bt_down_<n>.png",
    // "bt_disable_<n>.png" ("005" for the rows of award lists).
    static ButtonLook numbered(const std::string& number);
};

// A button that can act shows the normal and pressed frames and its caption in colour; one
// that cannot shows the disabled frame for both and its caption grey (greySprite).  The button
// stays enabled either way: its handler explains a refusal.  A frame missing from the cache
// keeps the image it replaces (logged once per name) and makes the answer false; a caption
// that is not a sprite is left as it is.
bool setActionable(engine::CCMenuItemImage* button, engine::CCNode* caption, bool on,
                   const ButtonLook& look = ButtonLook());

// The texture files a screen loaded for one image slot (a portrait, a sheet), taken out of
// the texture cache when the slot moves on and when the lease ends, so a screen does not keep
// every portrait the player ever looked at.  Sprites that still show a texture keep it alive;
// only the cache lets it go.
class TextureLease {
public:
    TextureLease() = default;
    // Removes every file the lease holds from the texture cache.
    ~TextureLease();
    TextureLease(const TextureLease&) = delete;
    TextureLease& operator=(const TextureLease&) = delete;

    // The slot now shows `file`: the files held before it leave the texture cache (the same
    // file stays).  An empty name only lets the previous ones go.
    void replace(const std::string& file);
    // Adds a file to the ones the lease lets go at its end (a sheet loaded beside the slot).
    void hold(const std::string& file);
    // Lets every held file go now.
    void releaseAll();
    const std::vector<std::string>& files() const { return m_files; }

private:
    std::vector<std::string> m_files;
};

}  // namespace screenkit
