/*
 * Fills the numbered marks one index at a time over the whole text, and looks localised formats up
 * by id first.
 */
#include "game/ui/TextFormat.h"

#include "game/data/LanguageManager.h"

namespace game {

std::string FormatText(const std::string& format, const std::vector<std::string>& values) {
    std::string out = format;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted value, so a value "{0}" cannot loop forever.
        for (std::size_t at = out.find(mark); at != std::string::npos;
             at = out.find(mark, at + values[i].size()))
            out.replace(at, mark.size(), values[i]);
    }
    return out;
}

std::string FormatWord(int textId, const std::vector<std::string>& values) {
    return FormatText(LanguageManager::inst().GetText(textId), values);
}

}  // namespace game
