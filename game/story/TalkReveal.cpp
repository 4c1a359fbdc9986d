#include "game/story/TalkReveal.h"

namespace game {

TalkReveal TalkReveal::ByCharacters(const std::string& text) {
    TalkReveal r;
    r._text = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A continuation byte (10xxxxxx) belongs to the character before it.
        bool continues = i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (!continues) r._ends.push_back(i + 1);
    }
    return r;
}

TalkReveal TalkReveal::ByPieces(const std::string& text) {
    TalkReveal r;
    r._text = text;
    std::size_t offset = 0;
    while (offset < text.size() && (text[offset] == ' ' || text[offset] == '\t')) ++offset;
    for (std::size_t i = offset; i < text.size(); ++i)
        if (text[i] == ' ' || text[i] == ',' || text[i] == '.') r._ends.push_back(i);
    r._ends.push_back(text.size());
    // A separator closes the piece before it; the piece after the last separator ends the text.
    return r;
}

std::string TalkReveal::Shown(std::size_t units) const {
    if (units == 0) return {};
    if (units >= _ends.size()) return _text;
    return _text.substr(0, _ends[units - 1]);
}

}  // namespace game
