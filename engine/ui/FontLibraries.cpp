// FreeType and HarfBuzz, loaded the first time a text is laid out: with their own dependencies
// (PNG, Brotli, GLib, Graphite...) they were a tenth of a headless run's start-up, and most
// headless runs lay out no text. See engine/core/LazyLibrary.h.
#include "engine/core/LazyLibrary.h"
#include "engine/ui/FontFaces.h"

namespace {

const engine::LazyLibrary& FreeType() {
    static const engine::LazyLibrary library("libfreetype.so.6");
    return library;
}

const engine::LazyLibrary& HarfBuzz() {
    static const engine::LazyLibrary library("libharfbuzz.so.0");
    return library;
}

}  // namespace

// Starting FreeType fails with an error code when the library cannot be loaded, as when FreeType
// itself cannot start: no face opens, so the fonts are missing and texts are laid out empty.
extern "C" FT_Error FT_Init_FreeType(FT_Library* library) {
    if (!FreeType().IsOpen()) return FT_Err_Cannot_Open_Resource;
    static const auto real = FreeType().Require(&FT_Init_FreeType, "FT_Init_FreeType");
    return real(library);
}

extern "C" FT_Error FT_Done_FreeType(FT_Library library) {
    if (!FreeType().IsOpen()) return FT_Err_Ok;
    static const auto real = FreeType().Require(&FT_Done_FreeType, "FT_Done_FreeType");
    return real(library);
}

extern "C" FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    if (!FreeType().IsOpen()) return FT_Err_Cannot_Open_Resource;
    static const auto real = FreeType().Require(&FT_New_Face, "FT_New_Face");
    return real(library, path, index, face);
}

RW_LAZY_FORWARD(FreeType(), FT_Error, FT_Done_Face, (FT_Face face), (face))
RW_LAZY_FORWARD(FreeType(), FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt width, FT_UInt height),
                (face, width, height))
RW_LAZY_FORWARD(FreeType(), FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong code), (face, code))
RW_LAZY_FORWARD(FreeType(), FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph, FT_Int32 flags),
                (face, glyph, flags))

RW_LAZY_FORWARD(HarfBuzz(), hb_font_t*, hb_ft_font_create_referenced, (FT_Face face), (face))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_ft_font_set_load_flags, (hb_font_t * font, int flags), (font, flags))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_ft_font_changed, (hb_font_t * font), (font))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_font_destroy, (hb_font_t * font), (font))
RW_LAZY_FORWARD(HarfBuzz(), hb_buffer_t*, hb_buffer_create, (void), ())
RW_LAZY_FORWARD(HarfBuzz(), void, hb_buffer_destroy, (hb_buffer_t * buffer), (buffer))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_buffer_clear_contents, (hb_buffer_t * buffer), (buffer))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_buffer_add_utf8,
                (hb_buffer_t * buffer, const char* text, int length, unsigned int offset, int itemLength),
                (buffer, text, length, offset, itemLength))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_buffer_set_direction, (hb_buffer_t * buffer, hb_direction_t direction),
                (buffer, direction))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_buffer_guess_segment_properties, (hb_buffer_t * buffer), (buffer))
RW_LAZY_FORWARD(HarfBuzz(), hb_glyph_info_t*, hb_buffer_get_glyph_infos,
                (hb_buffer_t * buffer, unsigned int* length), (buffer, length))
RW_LAZY_FORWARD(HarfBuzz(), hb_glyph_position_t*, hb_buffer_get_glyph_positions,
                (hb_buffer_t * buffer, unsigned int* length), (buffer, length))
RW_LAZY_FORWARD(HarfBuzz(), void, hb_shape,
                (hb_font_t * font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int count),
                (font, buffer, features, count))
