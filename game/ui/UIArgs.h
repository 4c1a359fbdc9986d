// The loosely typed arguments a screen is opened with (texts, numbers, flags, callbacks, records),
// and readers that answer a default when an entry is missing or of another type.
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

using UIArgs = std::vector<std::any>;

namespace uiargs {

template <class T>
const T* Get(const UIArgs& args, std::size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}
inline bool Has(const UIArgs& args, std::size_t i) {
    return i < args.size() && args[i].has_value();
}
// Numbers read across int, float and double.
inline std::optional<float> Number(const UIArgs& args, std::size_t i) {
    if (auto* f = Get<float>(args, i)) return *f;
    if (auto* d = Get<double>(args, i)) return static_cast<float>(*d);
    if (auto* n = Get<int>(args, i)) return static_cast<float>(*n);
    if (auto* s = Get<std::string>(args, i)) {
        try {
            std::size_t used = 0;
            float v = std::stof(*s, &used);
            if (used == s->size()) return v;
        } catch (...) {
        }
    }
    return std::nullopt;
}
inline bool Bool(const UIArgs& args, std::size_t i, bool fallback = false) {
    if (auto* b = Get<bool>(args, i)) return *b;
    return fallback;
}
// Texts: std::string or a C string; none reads as the empty text.
inline std::string Text(const UIArgs& args, std::size_t i) {
    if (auto* s = Get<std::string>(args, i)) return *s;
    if (auto* c = Get<const char*>(args, i)) return *c ? *c : "";
    if (auto* o = Get<std::optional<std::string>>(args, i)) return o->value_or("");
    return {};
}

}  // namespace uiargs
}  // namespace game
