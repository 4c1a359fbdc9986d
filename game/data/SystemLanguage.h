// The device's language as a LanguageType. On Linux it is the locale that messages follow:
// LC_ALL, else LC_MESSAGES, else LANG (the first one set and not empty).
#pragma once

#include <string_view>

#include "game/data/LanguageType.h"

namespace game {

// "zh_CN.UTF-8" -> ChineseSimplified, "zh_TW" -> ChineseTraditional, bare "zh" -> Chinese,
// "fr_FR" -> French, "C"/"POSIX"/empty -> English, anything unknown -> Unknown.
LanguageType LanguageFromLocale(std::string_view locale);

// Read from the environment at each call.
LanguageType SystemLanguage();

}  // namespace game
