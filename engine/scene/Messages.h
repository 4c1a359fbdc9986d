// Messages by name: SendMessage calls the handler of that name on every component of an object;
// BroadcastMessage does the same for the object and all its descendants, depth-first.
//
// Delivery rules:
//  - synchronous and re-entrant; the component list is walked by index, so handlers may add or
//    destroy components.
//  - a handler declared without a parameter is called and the value dropped; one with a parameter
//    only when the value fits its type exactly (an int does not fit a float); an "any value"
//    handler takes whatever comes. A null reference fits an object parameter.
//  - objects that are not active in the scene receive nothing (a broadcast skips inactive
//    subtrees); disabled components on active objects do receive, as in the engines the game was
//    written against.
//  - Required: when no component of any reached object handles it, one error line is logged.
#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine {

class GameObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Answers whether some handler was called.
bool SendMessage(GameObject* target, const std::string& method, const Value& value = Value(),
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);
bool BroadcastMessage(GameObject* target, const std::string& method, const Value& value = Value(),
                      SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine
