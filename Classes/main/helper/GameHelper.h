#pragma once
// The helpers every screen shares, as static operations of one class with no instances.
// Operations that build no node are defined in game_data; those that build nodes are defined
// in game_helpers_gl, so model-only code that calls one of them does not link.
//
// Numbers arrive as the model keeps them, mostly decimal text read the way C atoi reads it
// (text without a number reads 0, out-of-range text saturates); image-name arithmetic runs in
// 64 bits, so no quality number overflows it.
#include <cstdint>
#include <functional>
#include <string>

#include <google/protobuf/repeated_ptr_field.h>

#include "engine/base/ccTypes.h"

namespace engine {
class CCArray;
class CCNode;
class CCLabelTTF;
class CCNodeLoader;
class CCObject;
class CCSprite;
class CCTexture2D;
class CCPoint;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace Q7 {
namespace Protocol {
class Award;
}  // namespace Protocol
}  // namespace Q7
class AwardV;

using AwardList = google::protobuf::RepeatedPtrField<Q7::Protocol::Award>;

class GameHelper {
public:
    GameHelper() = delete;

    // True when `first` goes before `second`.
    using Compare = bool (*)(engine::CCObject* first, engine::CCObject* second);

    // ---- Screens from scene files (game_helpers_gl) ----

    // Reads directory + name + ".ccbi" with a fresh library of the standard loaders plus
    // `loader` under `name` and up to two more pairs (an empty name is no pair; a name with a
    // null loader is not registered, with one log line).  The owner receives the file's
    // members and callbacks and may be null.  The autoreleased root, or null when the file
    // cannot be read.  No registration outlives the call.
    static engine::CCNode* createNodeFromCCB(const std::string& directory, const std::string& name,
                                             engine::CCNodeLoader* loader, engine::CCObject* owner,
                                             const std::string& secondName = "",
                                             engine::CCNodeLoader* secondLoader = nullptr,
                                             const std::string& thirdName = "",
                                             engine::CCNodeLoader* thirdLoader = nullptr);
    // The same for the list cells of the known-cell table ("ccb/" + name + ".ccbi"); any other
    // name reads name + ".ccbi" at the top of the search paths.
    static engine::CCNode* createCellFromCCB(const std::string& name, engine::CCNodeLoader* loader,
                                             engine::CCObject* owner, const std::string& secondName = "",
                                             engine::CCNodeLoader* secondLoader = nullptr);
    // The file createCellFromCCB reads for `name`: "ccb/" + name + ".ccbi" for the known cells,
    // name + ".ccbi" for any other (GL-free; the resource check composes the same path).
    static std::string cellScenePath(const std::string& name);

    // ---- Shared sprites, digits and layout (game_helpers_gl) ----

    // Puts the shared shadow ("bg_086.png") behind `sprite`, centred, at z -1 and at its natural
    // size whatever the sprite's scale (a sprite of scale 0 leaves the shadow at scale 1).
    static void addShadowBg(engine::CCSprite* sprite);
    // Exclusive: moves the shared mark ("bg_0010.png") into `cell` at `position`, z 100.
    // Otherwise toggles the cell's own mark (tag 100).
    static void setSelectedMark(engine::CCNode* cell, const engine::CCPoint& position, bool exclusive);
    // A node of digit sprites "ft_<c>_<font>.png" with its content size set; negative numbers
    // draw 0; with tenThousands a number above 9999 draws its ten-thousands and the unit
    // sprite; align mode 1 shifts the node left.  A character without a frame is skipped
    // (logged once per frame name).
    static engine::CCNode* createNumberNode(const std::string& number, int font, int alignMode, bool tenThousands,
                                            float spacing);
    // The prefix sign "ft_12_<font>.png", then the digits.
    static engine::CCNode* createPrefixedNumber(const std::string& number, int font, float spacing);
    // The first number, the separator "ft_14_<font>.png", the second number; centred on the
    // separator when asked.
    static engine::CCNode* createFractionNode(const std::string& first, const std::string& second, int font,
                                              bool centreOnSeparator, float spacing);
    // Appends to `parent` the sign glyph and the digits of `number` from an 11-glyph strip;
    // nothing for a null parent or texture; a negative number draws 0.
    static void createDigitsFromTexture(engine::CCNode* parent, engine::CCTexture2D* strip, int number,
                                        int glyphOffset);
    // The label shows formatBigNumber of the number; nothing for a null label.
    static void setBigNumberText(engine::CCLabelTTF* label, const std::string& number, int mode);
    // Shows a text that came from a server (a name, a subject, a chat line) cut to what the
    // label can show (cutToLabel with its font size and dimensions): a 64 KiB text never
    // reaches the renderer whole.  Nothing for a null label.
    static void setServerText(engine::CCLabelTTF* label, const std::string& text);
    // The stat, and "+" bonus beside it when the bonus reads non-zero (hidden otherwise).
    static void setStatLabels(engine::CCLabelTTF* stat, engine::CCLabelTTF* bonus, const std::string& statText,
                              const std::string& bonusText);
    // Anchors the node at its left middle and puts it at the parent's vertical middle.
    static engine::CCNode* placeLeftMiddle(engine::CCNode* parent, engine::CCNode* node);
    // On: plays the glow on an empty holder node through the installed player; off: empties
    // the holder.  Nothing for a null node.
    static void setGlowEffect(engine::CCNode* node, bool on);
    // Installs the player of the glow effect (the UI toolkit installs it at start-up) and
    // returns the previous one.
    static std::function<void(engine::CCNode*)> setGlowEffectPlayer(std::function<void(engine::CCNode*)> player);
    // Fills a talent plate from the talent table: the label shows the talent's description in
    // its quality colour, the background takes the quality's strengthen frame (kept as it was
    // when the frame cache lacks it), and the plate becomes label width + 62 by 38 points,
    // anchored at its lower left.  A talent the table lacks changes nothing (logged).  A null
    // node is left out; the plate is sized only together with its label.
    static void showTalentInfo(const std::string& talentId, engine::CCLabelTTF* label, engine::CCSprite* background,
                               engine::extension::CCScale9Sprite* plate);

    // ---- Images, frames and colours (game_data) ----

    // The figure image of a character code ("0" and "" read as "friend160"): kind 0 the full
    // figure `directory` + code + "_a.png"; kinds 1 and 3 the icon frame code + "_b.png", or
    // "friend001_b.png" when the frame cache lacks it; kind 2 the "_c.png" file under the
    // character folder (the directory is not used); kind 4 code + "_e.png"; any other kind the
    // code itself.
    static std::string getCharacterImage(int kind, const std::string& code, const std::string& directory);
    // "bg_0" + N + ".png" with N = min(quality, 5) + 20; no lower clamp ("-1" gives bg_019.png).
    static std::string getQualityBg20(const std::string& quality);
    static std::string getQualityBgFromString(const std::string& quality);
    static std::string getQualityBg(int quality);
    // N = min(quality, 6) + 27.
    static std::string getQualityBg27(const std::string& quality);
    // N = min(quality, 5) + 47.
    static std::string getQualityBg47(const std::string& quality);
    // N = quality + 41, without a cap.
    static std::string getStrengthenBg(const std::string& quality);
    // The text colour of a quality 0 to 5; (37, 37, 37) for any other.
    static engine::ccColor3B getQualityColor(const std::string& quality);
    // The low 8 bits of each.
    static engine::ccColor3B makeColor3B(int red, int green, int blue);
    // min(quality + 2, 7).
    static int getStarCount(const std::string& quality);
    // Open line-up positions at a player level, and the level that opens the next one.
    static int getOpenPositionCount(int level);
    static int getNextPositionLevel(int level);
    // Type and attribute labels: null (or "") for a code without a label.
    static const char* getEquipAttrImage(int type);
    static const char* getEquipTypeImage(const std::string& type);
    static const char* getMagicCategoryImage(const std::string& category);
    static const char* getMagicScopeImage(const std::string& scope);
    // "" and a log line for a buff type outside 1 to 4.
    static const char* getMagicBufferCode(int type);

    // ---- Numbers, time, files and sorting (game_data) ----

    // Whether bit `bit` (0 to 30) of the value's integer is set; false for any other bit.
    static bool isBitSet(const std::string& value, int bit);
    // Seconds since the epoch from the game clock.
    static int64_t getCurrentTime();
    // The number shortened with the language's units: mode 1 from 1,000 up, other modes from
    // 100,000 up; quotients truncated; negative numbers read 0.
    static std::string formatBigNumber(const std::string& number, int mode);
    // Whether reading the file would succeed: a safe name that resolves to a regular, readable
    // file within the resource size limit (an empty file counts).  Nothing is read, and the
    // missing-file notice is on afterwards.
    static bool isFileExist(const std::string& path);
    // Sorts the array in place so that `first` goes before `second` whenever the comparison
    // says so.  Arrays of fewer than 2 objects are left alone.  The sort never reads outside
    // the array, whatever the comparison answers.
    static void sortArray(engine::CCArray* array, Compare compare);
    // Whether today (UTC, by the game clock) is in the first seven or from the 27th day of
    // January, February or March.
    static bool isSpecialDate();

    // ---- Award strings, notices and info pop-ups (game_data) ----
    //
    // An award string is "type:id:count"; empty fields do not count ("7::5" is 7 and 5), a
    // missing number is 0 and fields past the third are ignored.  Each field is read as C atof
    // reads it and truncated toward zero, saturating at the int limits ("nan" reads 0).  An
    // award list joins award strings with "|" (empty pieces skipped).

    // Stores up to three numbers of the award string into numbers[0..2] (the rest keep what
    // the caller preset).
    static void splitColonInts(const std::string& award, int numbers[3]);
    // Appends one display record for a recognised award type (2, 3, 5, 7, 8, 10, 101), none
    // otherwise.  The array holds the only reference.
    static void parseAward(engine::CCArray* array, const std::string& award);
    // parseAward for every piece of the list, in order.
    static void parseAwardList(engine::CCArray* array, const std::string& list);
    // A new view (one reference, the caller's) of an award string; null for "" and "0".
    static AwardV* createAwardV(const std::string& award);
    // "type:id:count": the type and count in decimal, the id unchanged.
    static std::string makeAwardString(int type, const std::string& id, int count);

    // Appends one display record per protocol award of a listed type, in order; returns the
    // array.  A soul whose companion the table lacks gives no record (logged).
    static engine::CCArray* getAward(const AwardList& awards, engine::CCArray* array);
    // Builds the notice list (into `array`, or a new one) and posts it: kind 0
    // "UIGetAwardRemind", 1 "UIReturnGiftTaken", any other kind nothing.  A new list lives on
    // only if an observer retained it; a given one is back at the caller's count.
    static void takeAwards(const AwardList& awards, engine::CCArray* array, int kind);

    // Asks for the info pop-up of an award type and template id (souls always in companion
    // info mode 3, companions in `npcInfoMode`); types without a pop-up do nothing.
    static void showTemplateInfo(int type, const std::string& id, int npcInfoMode);
    // The language text that names a quality grade, clamped to 0..5.
    static std::string getQualityText(const std::string& grade);

    // The first `count` UTF-8 characters of `text` (a character's length read from its lead
    // byte, never past the end).
    static std::string utf8Prefix(const std::string& text, size_t count);
    // What a label of this font size and box can show of a text, cut at characters.  No visible
    // glyph of the game's fonts is narrower than a quarter of the font size, and no line lower
    // than the font size: a line holds at most width / (size / 4) characters, a box at most
    // height / size lines and one more.  A box of width 0 does not wrap: each "\n"-separated
    // line is cut to what a line as long as the longest screen side (1136) holds; a height of 0
    // counts as that side too.  Never more than 65,536 characters; a font size below 1 (NaN
    // too) counts as 1.
    static std::string cutToLabel(const std::string& text, float fontSize, float boxWidth, float boxHeight);
};
