#pragma once
// What the shop, recruiting and bag screens share: the shop sheet held while a screen needs
// it, numbers of the model read as the screens read them, records handed between cells and
// panels, the money-shortage prompt a purchase hands its shortage to, and the item pictures.
//
// Main thread only.
#include <cstdint>
#include <string>

namespace engine {
class CCMenuItemImage;
class CCNode;
class CCObject;
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient
class CCPanel;
class Person;

namespace shopui {

// The shop and bag screens' sprite sheet and its texture.
inline constexpr const char* kShopSheet = "image/ui/shop/shop.plist";
inline constexpr const char* kShopTexture = "image/ui/shop/shop.png";
// Where the item and companion pictures are.
inline constexpr const char* kPictureFolder = "image/element/character/renwu/";
// The full figure shown when a companion has no picture of its own.
inline constexpr const char* kDefaultFigure = "image/element/character/renwu/friend010_a.png";

// The sheet is loaded by the first holder and leaves the caches with the last one, so a
// panel destroyed after the next one was built (a switch from inside a handler keeps the old
// panel to the end of the frame) does not take the sheet from its successor.
void holdSheet();
void releaseSheet();
int sheetHolders();

// A decimal text of the model as a number: leading blanks, a sign and digits, clamped to the
// 64-bit range; 0 without a number.
int64_t number(const std::string& text);
// The same clamped to the int range.
int smallNumber(const std::string& text);

// The current player, or null.
Person* player();

// A cell hands its panel a record through CCPanel::cellCallBack's void*: always as a CCObject.
void* asCallbackArgument(engine::CCObject* record);
// The item a panel was handed, or null (logged) for a null or foreign record.
sClient::Item* itemOfArgument(void* argument, const char* who);

// The item's icon frame (its code's "_b.png", or the fallback the helper names) on the
// sprite; the quality frame as the button's normal image or the sprite's frame.
void showItemIcon(engine::CCSprite* sprite, const std::string& code);
void showQualityButton(engine::CCMenuItemImage* button, const std::string& quality);
void showQualityFrame(engine::CCSprite* sprite, const std::string& quality);

// The count badge's background: 13 points wider than the label, 21 high.
void sizeBadge(engine::extension::CCScale9Sprite* badge, engine::CCLabelTTF* label);

// Removes `node` from its parent with clean-up, keeping it alive to the end of the frame so
// the handler that closes it may return through it.
void closeNode(engine::CCNode* node);

// The screen that opened a purchase hands its money shortage here: 0 gold, 1 coins.
class ShortagePrompt {
public:
    virtual void showLackOfMoney(int currency) = 0;

protected:
    ~ShortagePrompt() = default;
};

}  // namespace shopui
