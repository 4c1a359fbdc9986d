// UTF-8 helpers for the UI: code point counts and substrings that never split a character.
// Invalid bytes read as U+FFFD, so text from outside never breaks the layout.
#pragma once

#include <string>
#include <string_view>

namespace engine::Utf8 {

// Code points in `text`.
int Length(std::string_view text);
// The code points [start, start + count) of `text`; clamped to the text, so any range is safe.
// count < 0 means "to the end".
std::string Substring(std::string_view text, int start, int count = -1);
// The code points of `text` (invalid bytes become U+FFFD).
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
// Byte offset of each code point, plus the text's length at the end (size Length + 1).
void CodePointOffsets(std::string_view text, std::u32string* codePoints, std::basic_string<int>* offsets);

}  // namespace engine::Utf8
