/*
 * Clones through field lists, so a new field reaches the copy only once its list names it.
 */
#include "Classes/main/model/Item.h"

namespace sClient {

Item* Item::clone() {
    Item* copy = new Item();
    SCLIENT_ITEM_CLONED(RECORD_COPY_FIELD)
    return copy;
}

}  // namespace sClient

Equipe* Equipe::clone() {
    Equipe* copy = new Equipe();
    EQUIPE_CLONED(RECORD_COPY_FIELD)
    return copy;
}
