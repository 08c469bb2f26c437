/*
 * Picks sprite frames by name with fallbacks, switches a button and its caption between an active
 * and a grey look, swaps label text for digit sprites and evicts cached textures. The frame
 * setters and setActionable go through firstFrame, which filters names before asking the shared
 * frame cache; when it finds nothing, the old image stays. TextureLease stands apart: it keeps a
 * list of file names and drops them from the shared texture cache, at the latest in its
 * destructor.
 */
#include "Classes/ui/kit/Views.h"

#include <set>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/support/CCLog.h"

namespace screenkit {

namespace {

// Logs `what` once per name for the process (a screen refreshes often; one line says enough).
void logOncePerName(const char* what, const std::string& name) {
    static std::set<std::string> logged;
    // The line break keeps the two parts of the key apart, so the same name under another `what`
    // still gets its own line.
    if (logged.insert(std::string(what) + '\n' + name).second) CCLog("screen kit: %s %s", what, name.c_str());
}

bool isSafeFrameName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    // The byte is unsigned so that values of 0x80 and above, as in UTF-8 names, pass; as a signed
    // char they would be negative and fall under 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

template <class Names>
engine::CCSpriteFrame* firstFrame(const Names& names) {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& name : names) {
        if (!isSafeFrameName(name)) {
            // The name itself may hold the bytes that made it unsafe: it is not printed.
            static bool logged = false;
            // An empty name is skipped without a line. The flag exists once per instantiation, so
            // the list form and the vector form can each log once.
            if (!logged && !name.empty()) {
                logged = true;
                CCLog("screen kit: a frame name with a path or control byte was passed over");
            }
            continue;
        }
        if (engine::CCSpriteFrame* frame = cache->spriteFrameByName(name.c_str())) return frame;
    }
    return nullptr;
}

// The named frame, or null with one line per missing name.
engine::CCSpriteFrame* lookFrame(const std::string& name) {
    engine::CCSpriteFrame* frame = firstFrame(std::initializer_list<std::string>{name});
    if (frame == nullptr) logOncePerName("no button frame", name);
    return frame;
}

// Ends the grey look of a caption by giving it the ordinary textured program back: the same
// picture that re-initialising it from its frame gives, without resetting its anchor, colour
// or flip, which the screen's layout set.
void ungrey(engine::CCSprite* sprite) {
    engine::CCShaderCache* cache = engine::CCShaderCache::sharedShaderCache();
    engine::CCGLProgram* grey = cache->programForKey(kShaderSpriteGrey);
    // A sprite drawn with some other program keeps it; without a grey program in the cache there
    // is nothing to compare with.
    if (grey == nullptr || sprite->getShaderProgram() != grey) return;
    sprite->setShaderProgram(cache->programForKey(engine::kCCShader_PositionTextureColor));
}

}  // namespace

engine::CCNode* setDigits(engine::CCLabelTTF* holder, const std::string& number, int font, bool tenThousands,
                          float spacing) {
    if (holder == nullptr) {
        CCLog("screen kit: no label to hold the digits %s", number.c_str());
        return nullptr;
    }
    holder->setString(" ");
    // The old digits go before the new node is made, so when createNumberNode answers null the
    // holder stays blank.
    holder->removeAllChildrenWithCleanup(true);
    engine::CCNode* digits = GameHelper::createNumberNode(number, font, 0, tenThousands, spacing);
    if (digits == nullptr) return nullptr;
    GameHelper::placeLeftMiddle(holder, digits);
    holder->addChild(digits, 0, kDigitNodeTag);
    return digits;
}

engine::CCSpriteFrame* firstFrameOf(std::initializer_list<std::string> names) { return firstFrame(names); }

engine::CCSpriteFrame* firstFrameOf(const std::vector<std::string>& names) { return firstFrame(names); }

bool setFrameFirstOf(engine::CCSprite* sprite, const std::vector<std::string>& names) {
    engine::CCSpriteFrame* frame = sprite != nullptr ? firstFrame(names) : nullptr;
    if (frame != nullptr) sprite->setDisplayFrame(frame);
    return frame != nullptr;
}

bool setFrameFirstOf(engine::CCSprite* sprite, std::initializer_list<std::string> names) {
    // The explicit vector picks the other overload; passing `names` on as it is would call this
    // function again without end.
    return setFrameFirstOf(sprite, std::vector<std::string>(names));
}

bool setNormalFrameFirstOf(engine::CCMenuItemImage* button, const std::vector<std::string>& names) {
    engine::CCSpriteFrame* frame = button != nullptr ? firstFrame(names) : nullptr;
    if (frame != nullptr) button->setNormalSpriteFrame(frame);
    return frame != nullptr;
}

bool setNormalFrameFirstOf(engine::CCMenuItemImage* button, std::initializer_list<std::string> names) {
    return setNormalFrameFirstOf(button, std::vector<std::string>(names));
}

ButtonLook ButtonLook::numbered(const std::string& number) {
    ButtonLook look;
    look.normal = "bt_normal_" + number + ".png";
    look.pressed = "bt_down_" + number + ".png";
    look.disabled = "bt_disable_" + number + ".png";
    return look;
}

bool setActionable(engine::CCMenuItemImage* button, engine::CCNode* caption, bool on, const ButtonLook& look) {
    bool complete = true;
    if (button != nullptr) {
        // When off, both lookups use the disabled frame: with numbered("005"), normal and pressed
        // both become bt_disable_005.png. The log set keeps a missing one to a single line.
        engine::CCSpriteFrame* normal = lookFrame(on ? look.normal : look.disabled);
        engine::CCSpriteFrame* pressed = lookFrame(on ? look.pressed : look.disabled);
        if (normal != nullptr) button->setNormalSpriteFrame(normal);
        if (pressed != nullptr) button->setSelectedSpriteFrame(pressed);
        complete = normal != nullptr && pressed != nullptr;
    }
    // The cast gives null for a null caption as well, so neither case reaches the shader calls.
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(caption)) {
        if (on) {
            ungrey(sprite);
        } else {
            greySprite(sprite);
        }
    }
    return complete;
}

TextureLease::~TextureLease() { releaseAll(); }

void TextureLease::replace(const std::string& file) {
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    for (const std::string& held : m_files) {
        // Files added by hold go too. Holding "a" and "b", replace("a") evicts "b" and leaves just
        // "a" in the list.
        if (held != file) cache->removeTextureForKey(held.c_str());
    }
    m_files.clear();
    if (!file.empty()) m_files.push_back(file);
}

void TextureLease::hold(const std::string& file) {
    if (file.empty()) return;
    for (const std::string& held : m_files) {
        if (held == file) return;
    }
    m_files.push_back(file);
}

void TextureLease::releaseAll() {
    // A lease that holds nothing returns before asking for the shared cache, also when the
    // destructor calls it.
    if (m_files.empty()) return;
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    for (const std::string& held : m_files) cache->removeTextureForKey(held.c_str());
    m_files.clear();
}

}  // namespace screenkit
