// UTF-8 helpers on utfcpp, always through the checked, replacing paths.
#include "engine/ui/Utf8Text.h"

#include <utf8.h>

#include <algorithm>

namespace engine::Utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `it`, advancing it; invalid sequences give U+FFFD and skip one byte.
char32_t Next(std::string_view::const_iterator& it, std::string_view::const_iterator end) {
    auto start = it;
    std::uint32_t cp = 0;
    if (utf8::internal::validate_next(it, end, cp) != utf8::internal::UTF8_OK) {
        it = start + 1;
        return kReplacement;
    }
    return static_cast<char32_t>(cp);
}
}  // namespace

void CodePointOffsets(std::string_view text, std::u32string* codePoints, std::basic_string<int>* offsets) {
    auto it = text.begin();
    while (it != text.end()) {
        if (offsets) offsets->push_back(static_cast<int>(it - text.begin()));
        char32_t c = Next(it, text.end());
        if (codePoints) codePoints->push_back(c);
    }
    if (offsets) offsets->push_back(static_cast<int>(text.size()));
}

int Length(std::string_view text) {
    int n = 0;
    auto it = text.begin();
    while (it != text.end()) {
        Next(it, text.end());
        ++n;
    }
    return n;
}

std::string Substring(std::string_view text, int start, int count) {
    std::u32string cps;
    std::basic_string<int> offsets;
    CodePointOffsets(text, &cps, &offsets);
    int n = static_cast<int>(cps.size());
    start = std::clamp(start, 0, n);
    int end = count < 0 ? n : std::clamp(start + count, start, n);
    // Re-encode so that replaced bytes come out as valid UTF-8.
    return Encode(std::u32string_view(cps).substr(start, end - start));
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    CodePointOffsets(text, &out, nullptr);
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    for (char32_t c : codePoints) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
    }
    return out;
}

}  // namespace engine::Utf8
