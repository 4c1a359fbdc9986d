// TalkReveal: how a line of a talk is revealed a unit at a time. A unit is one character (one UTF-8
// code point, never half of one) or one piece of the text split at spaces, commas and periods.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class TalkReveal {
public:
    // Characters: each code point is a unit.
    static TalkReveal ByCharacters(const std::string& text);
    // Pieces: the text without its leading blanks is split at every space, comma and period; the
    // leading blanks stay in front of the first piece.
    static TalkReveal ByPieces(const std::string& text);

    std::size_t Units() const { return _ends.size(); }
    // The text shown once `units` units are revealed (all of it from Units() on).
    std::string Shown(std::size_t units) const;

private:
    std::string _text;
    std::vector<std::size_t> _ends;  // byte offset just after each unit
};

}  // namespace game
