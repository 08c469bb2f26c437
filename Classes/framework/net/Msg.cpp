/*
 * Starts a message empty and frees its owned body.
 */
#include "Classes/framework/net/Msg.h"

Msg::Msg() : name(nullptr), data(nullptr), length(0), generation(0), sequence(0) {}

Msg::~Msg() {
    delete[] data;
}
