// Internal to the UI module: the opened FreeType faces and HarfBuzz fonts of each font chain.
// Include from engine/ui .cpp files only (it pulls in FreeType and HarfBuzz).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <vector>

namespace engine::fontfaces {

struct Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int sizeSet = -1;  // pixel size the FreeType face is set to now
    void SetPixelSize(int size);
};

// The faces of the chain `font` (a FontRegistry name); the files that cannot be opened are left
// out with one error line each. Empty when none opens.
std::vector<Face*>& Chain(const std::string& font);
// Closes everything (the glyph atlas clears with it).
void CloseAll();

}  // namespace engine::fontfaces
