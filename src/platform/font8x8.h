// The built-in fixed font of the graphics window: 8x8-pixel glyphs of the printable ASCII
// characters (origin named in font8x8.cpp).
#pragma once

#include <cstdint>

namespace zov::platform {

// Width and height of a character cell in pixels.
inline constexpr int Font_Cell = 8;

// The 8 rows of the glyph of c, top to bottom, the most significant bit the leftmost pixel;
// null for a character outside 32..126 (drawn as an empty cell).
const uint8_t* Glyph_8x8(char c);

}  // namespace zov::platform
