// Fills the "{0}", "{1}"... placeholders of a localised format text. The format texts come from
// the language file, so a missing or repeated placeholder is no error: missing ones are dropped,
// repeated ones all filled.
#pragma once

#include <string>
#include <vector>

namespace game {

std::string FormatText(const std::string& format, const std::vector<std::string>& values);
// The localised text `textId` filled with `values`.
std::string FormatWord(int textId, const std::vector<std::string>& values);

}  // namespace game
