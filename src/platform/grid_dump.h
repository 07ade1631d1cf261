#pragma once
// The dumps of the character grid that scripted runs and replays write, byte
// for byte as the headless contract has them: a heading line, then the 25
// rows of the grid. A cell the grid does not have (no frame yet) is blank.

#include <cstdio>
#include <string>

#include "platform/cells.h"

namespace platform {

// `=== frame F ===`, then each row's 80 glyphs in UTF-8.
std::string glyph_dump(const CellGrid& grid, int frame);
// `=== attrs F ===`, then each row's 80 colour pairs as hexadecimal digits
// (`?` for an entry outside the palette).
std::string attrs_dump(const CellGrid& grid, int frame);
// Written and flushed at once: whoever reads the dumps may be watching.
void write_dump(std::FILE* out, const std::string& text);

}  // namespace platform
