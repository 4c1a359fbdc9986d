// Where the UI's fonts come from: named fallback chains of font files. The default chain is
// DejaVu Sans, then WenQuanYi Micro Hei (face 0) for CJK, at their system paths; the environment
// variable ROLLWORK_FONT_DIR (a folder holding files of the same names) or SetChain override it.
// Font files are never copied into the game's assets.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // for collections (.ttc)
};

class FontRegistry {
public:
    static FontRegistry& Get();

    // The chain used by texts that name no font (or a name that is not registered).
    const std::vector<FontFile>& DefaultChain() const { return _default; }
    void SetDefaultChain(std::vector<FontFile> chain);
    // A named chain, for texts whose `font` field names it.
    void Register(const std::string& name, std::vector<FontFile> chain);
    const std::vector<FontFile>& Chain(const std::string& name) const;
    // Back to the system fonts (tests).
    void Reset();

    // Bumped by every change, so that the font engine knows to reopen its faces.
    unsigned version() const { return _version; }

private:
    FontRegistry();
    std::vector<FontFile> _default;
    std::vector<std::pair<std::string, std::vector<FontFile>>> _named;
    unsigned _version = 1;
};

}  // namespace engine
