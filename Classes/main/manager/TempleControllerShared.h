#pragma once
// What the temple controller's two files share: posts and feedback on the shared centre and
// message boxes, decimal texts, and the current player.
#include <cstdint>
#include <string>

namespace engine {
class CCObject;
}
class Person;

namespace templecontroller {

void post(const char* name, engine::CCObject* object);
std::string decimal(int64_t value);
// A toast, or a box (mode 0, no target, dimmed, no close button), of a language text.
void toast(int textId);
void box(int textId);
Person* currentPerson();

}  // namespace templecontroller
