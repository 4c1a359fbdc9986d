// Opens font files once per chain and keeps them for the run.
#include "engine/ui/FontFaces.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"

namespace engine::fontfaces {

namespace {
// Opens each font file and face index once and serves the faces as ordered fallback chains. Chain
// looks a name up and, on a miss, builds its list through Open. The files map owns the faces while
// chains holds plain pointers to them, so both must be emptied together.
struct Library {
    FT_Library ft = nullptr;
    std::map<std::string, std::vector<Face*>> chains;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> files;
    unsigned registryVersion = 0;
    Library() { FT_Init_FreeType(&ft); }
    ~Library() {
        // Faces belong to the FreeType library, so they have to be released before it shuts down.
        Close();
        FT_Done_FreeType(ft);
    }
    void Close() {
        chains.clear();
        for (auto& [key, f] : files) {
            if (!f) continue;  // a file that would not open
            // The HarfBuzz font holds its own reference to the FreeType face, so both releases are
            // needed to free it.
            if (f->hb) hb_font_destroy(f->hb);
            if (f->ft) FT_Done_Face(f->ft);
        }
        files.clear();
    }
};
Library& Lib() {
    static Library lib;
    return lib;
}

Face* Open(const FontFile& file) {
    Library& lib = Lib();
    auto key = std::make_pair(file.path, file.faceIndex);
    if (auto it = lib.files.find(key); it != lib.files.end()) return it->second.get();
    FT_Face ft = nullptr;
    if (FT_New_Face(lib.ft, file.path.c_str(), file.faceIndex, &ft) != 0) {
        Log::ErrorF("UI", "cannot open the font {} (face {})", file.path, file.faceIndex);
        // The null entry remembers the failure: later lookups return it without another try or log
        // line until CloseAll.
        lib.files[key] = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->ft = ft;
    face->hb = hb_ft_font_create_referenced(ft);
    // Unhinted advances: layout then scales exactly with the size.
    hb_ft_font_set_load_flags(face->hb, FT_LOAD_NO_HINTING);
    Face* raw = face.get();
    lib.files[key] = std::move(face);
    return raw;
}
}  // namespace

void Face::SetPixelSize(int size) {
    if (size == sizeSet) return;
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));
    // HarfBuzz keeps scale values taken from the face and would shape at the old size if not told.
    hb_ft_font_changed(hb);
    sizeSet = size;
}

std::vector<Face*>& Chain(const std::string& font) {
    Library& lib = Lib();
    if (lib.registryVersion != FontRegistry::Get().version()) {
        lib.chains.clear();  // files stay open; only the chains are rebuilt
        lib.registryVersion = FontRegistry::Get().version();
    }
    auto it = lib.chains.find(font);
    if (it != lib.chains.end()) return it->second;
    std::vector<Face*> faces;
    for (const FontFile& f : FontRegistry::Get().Chain(font))
        if (Face* face = Open(f)) faces.push_back(face);
    // Map nodes do not move, so the returned reference holds until the chains are cleared.
    return lib.chains.emplace(font, std::move(faces)).first->second;
}

void CloseAll() {
    Lib().Close();
}

}  // namespace engine::fontfaces
