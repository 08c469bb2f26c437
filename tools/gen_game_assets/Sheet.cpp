/*
 * Lays the pictures of one sprite sheet out on a texture and writes the property list that
 * describes the result. packSheet tries each allowed width in turn with shelfPack and fills the
 * Packing from the first that fits; sheetPlist then turns that Packing into text. The placed
 * frames keep pointers into the caller's pictures, so those must stay alive and unmoved until
 * sheetPlist has read their names.
 */
#include "tools/gen_game_assets/Sheet.h"

#include <algorithm>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlist.h"

namespace assetgen {

namespace {

// The packed height of `order` on shelves `width` wide, or -1 when a frame is wider.
int shelfPack(const std::vector<const Picture*>& order, int width, std::vector<PlacedFrame>* placed) {
    placed->clear();
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const Picture* picture : order) {
        if (picture->width > width) return -1;
        // The gap is not counted in the fit, so a frame may end flush with the right edge. At
        // width 256, three 100 x 50 frames land at x 0, x 102 and, since 204 + 100 is over 256, on
        // a second shelf at y 52; the result is 102.
        if (x > 0 && x + picture->width > width) {
            y += shelf + kSheetGap;
            x = 0;
            shelf = 0;
        }
        placed->push_back(PlacedFrame{picture, x, y, picture->width, picture->height});
        x += picture->width + kSheetGap;
        shelf = std::max(shelf, picture->height);
    }
    return y + shelf;
}

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

}  // namespace

bool packSheet(const std::string& sheetPath, const std::vector<Picture>& frames, Packing* out, std::string* error) {
    std::vector<const Picture*> order;
    for (const Picture& picture : frames) order.push_back(&picture);
    // The tie on name keeps the layout independent of the order the frames were listed in.
    std::sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->name < b->name;
    });
    for (int width : {256, 512, 1024, kMaxSheetSide}) {
        std::vector<PlacedFrame> placed;
        int height = shelfPack(order, width, &placed);
        if (height < 0 || height > width) continue;
        // Positions are fixed by now, so this sort only changes the listing order.
        std::sort(placed.begin(), placed.end(),
                  [](const PlacedFrame& a, const PlacedFrame& b) { return a.picture->name < b.picture->name; });
        out->width = width;
        // A height of 130 at width 256 becomes 256. Rounding cannot pass the width, as the height
        // is at most the width and every width tried is a power of two. No frames gives 256 x 1.
        out->height = powerOfTwoAtLeast(std::max(height, 1));
        out->frames = std::move(placed);
        return true;
    }
    *error = "sheet " + sheetPath + " does not fit " + std::to_string(kMaxSheetSide) + "x" +
             std::to_string(kMaxSheetSide);
    return false;
}

std::string sheetPlist(const Packing& packing, const std::string& textureFileName) {
    using engine::CCDictionary;
    using engine::CCString;
    // The containers live in a pool of their own, released before returning.
    engine::CCPoolManager::sharedPoolManager()->push();
    CCDictionary* root = CCDictionary::create();
    CCDictionary* frames = CCDictionary::create();
    for (const PlacedFrame& f : packing.frames) {
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create("{" + pair(f.x, f.y) + "," + pair(f.width, f.height) + "}"), "frame");
        entry->setObject(CCString::create("{0,0}"), "offset");
        entry->setObject(CCString::create("0"), "rotated");
        entry->setObject(CCString::create("{{0,0}," + pair(f.width, f.height) + "}"), "sourceColorRect");
        entry->setObject(CCString::create(pair(f.width, f.height)), "sourceSize");
        frames->setObject(entry, f.picture->name);
    }
    CCDictionary* metadata = CCDictionary::create();
    metadata->setObject(CCString::create("2"), "format");
    metadata->setObject(CCString::create(textureFileName), "textureFileName");
    metadata->setObject(CCString::create(pair(packing.width, packing.height)), "size");
    root->setObject(frames, "frames");
    root->setObject(metadata, "metadata");
    // The text is a string of its own, so it outlives the pool that is popped next.
    std::string text = engine::plist::write(root);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return text;
}

}  // namespace assetgen
