/*
 * Hands out initialised, autoreleased cells; a caller that keeps one must retain it.
 */
#include "extensions/scrollview/CCTableViewCell.h"

namespace engine {
namespace extension {

CCTableViewCell* CCTableViewCell::create() {
    auto* cell = new CCTableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

}  // namespace extension
}  // namespace engine
