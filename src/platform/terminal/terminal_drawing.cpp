// The terminal back end's drawing: the grid cell for cell, the pictures
// over it in half blocks and the title's lettering in text, and only what
// changed sent to the terminal.

#include <algorithm>

#include "platform/cp437.h"
#include "platform/terminal/terminal_back_end.h"

namespace platform::terminal {

namespace {

constexpr wchar_t UPPER_HALF_BLOCK = 0x2580, LOWER_HALF_BLOCK = 0x2584, FULL_BLOCK = 0x2588;

}  // namespace

void TerminalPlatform::present_frame(const Frame& frame) {
    const CellGrid& grid = frame.grid;
    const bool same_cells = grid.count() == static_cast<int>(cells_.size()) && grid.columns == columns_ &&
                            std::equal(cells_.begin(), cells_.end(), grid.cells);
    if (!same_cells) {
        cells_.assign(grid.cells, grid.cells + grid.count());
        columns_ = grid.count() > 0 ? grid.columns : 0;
        rows_ = grid.count() > 0 ? grid.rows : 0;
        cells_unshown_ = true;
    }
    if (frame.palette) use_palette(*frame.palette);
    if (!frame.show) return;
    const bool same_pictures =
        !take_pictures(frame) && frame.viewport_width == shown_width_ && frame.viewport_height == shown_height_;
    shown_width_ = frame.viewport_width;
    shown_height_ = frame.viewport_height;
    // A frame exactly like the one on the terminal costs nothing.
    if (!cells_unshown_ && same_pictures && !sent_.empty()) return;
    if (!active_ || too_small_ || !window_open_) return;
    present();
    cells_unshown_ = false;
}

bool TerminalPlatform::take_pictures(const Frame& frame) {
    std::vector<ShownPicture> shown;
    for (int i = 0; i < frame.picture_count; ++i) {
        const FramePicture& picture = frame.pictures[i];
        // The terminal shows its own pointer.
        if (picture.pointer || picture.image.empty()) continue;
        const ImageView& image = picture.image;
        KeptImage& kept = images_[image.id];
        if (kept.rgba.empty() || kept.version != image.version) {
            kept.version = image.version;
            kept.width = image.width;
            kept.height = image.height;
            kept.rgba.assign(image.rgba, image.rgba + static_cast<size_t>(image.width) * image.height * 4);
        }
        shown.push_back({image.id, image.version, picture.x, picture.y});
    }
    const bool changed = shown != pictures_;
    pictures_ = std::move(shown);
    return changed;
}

void TerminalPlatform::use_palette(const Palette& palette) {
    std::array<Rgb, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = {colour_byte(palette[i].red), colour_byte(palette[i].green), colour_byte(palette[i].blue)};
    if (colours == palette_) return;
    palette_ = colours;
    pairs_.clear();
    next_pair_ = 1;
    sent_.clear();
}

int TerminalPlatform::pair_for(int foreground, int background) {
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(foreground)) << 32) | static_cast<uint32_t>(background);
    auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    // A terminal with few pairs runs out on busy pictures; what does not fit
    // shows in the terminal's own colours rather than wrong ones.
    int pair = 0;
    if (next_pair_ < COLOR_PAIRS && init_extended_pair(next_pair_, foreground, background) == OK) pair = next_pair_++;
    pairs_.emplace(key, pair);
    return pair;
}

void TerminalPlatform::present() {
    if (cells_.empty() || columns_ <= 0 || rows_ <= 0) return;
    Shown wanted;
    wanted.columns = std::min(columns_, GRID_COLUMNS);
    wanted.rows = std::min(rows_, GRID_ROWS);
    const size_t count = static_cast<size_t>(wanted.columns) * static_cast<size_t>(wanted.rows);
    wanted.cells.assign(count, SentCell{});
    if (foreground_.size() != count) {
        foreground_.assign(count, 0);
        background_.assign(count, 0);
    }
    lay_grid(wanted);
    // The pictures of the frame, over the grid; lettering on them is shown
    // as the window's title in text, which reads without colours too.
    for (const ShownPicture& shown : pictures_) {
        const KeptImage& kept = images_[shown.id];
        const ImageView image{shown.id, kept.version, kept.width, kept.height, kept.rgba.data()};
        const TitledPicture titled = lay_out_titled_picture(image, shown.x, shown.y, width_, height_,
                                                            CellGrid{cells_.data(), columns_, rows_}, title_);
        lay_lettering(titled, wanted);
        // Without colours the rest of a picture would be noise.
        if (depth_ != ColourDepth::None) lay_half_blocks(titled.picture, wanted);
    }
    send(wanted);
}

void TerminalPlatform::lay_grid(Shown& wanted) {
    for (int column = 0; column < wanted.columns; ++column) {
        for (int row = 0; row < wanted.rows; ++row) {
            const Cell& cell = cells_[static_cast<size_t>(column) * rows_ + row];
            const size_t index = wanted.index(column, row);
            SentCell& out = wanted.cells[index];
            out.glyph = utf8_ ? static_cast<wchar_t>(CP437_TO_UNICODE[cell.glyph])
                              : static_cast<wchar_t>(static_cast<unsigned char>(CP437_TO_ASCII[cell.glyph]));
            // Colour numbers as the window reads them: a number outside the
            // palette leaves the cell's colour as it was.
            const CellColours entries = cell_colours(cell);
            if (is_palette_entry(entries.fg)) foreground_[index] = static_cast<uint8_t>(entries.fg);
            if (is_palette_entry(entries.bg)) background_[index] = static_cast<uint8_t>(entries.bg);
            const int foreground = foreground_[index], background = background_[index];
            if (depth_ == ColourDepth::None) {
                // No colours: brightness as bold, a coloured background reversed.
                out.pair = 0;
                out.attributes = (cell.bright != 0 ? A_BOLD : 0) | (background != 0 ? A_REVERSE : 0);
                continue;
            }
            const TerminalColour fg = terminal_colour(palette_colour(foreground), depth_, false);
            const TerminalColour bg = terminal_colour(palette_colour(background), depth_, true);
            out.pair = pair_for(fg.number, bg.number);
            out.attributes = fg.bold ? A_BOLD : 0;
        }
    }
}

void TerminalPlatform::lay_lettering(const TitledPicture& titled, Shown& wanted) {
    for (size_t r = 0; r < titled.name.size(); ++r) {
        const int row = titled.name_row + static_cast<int>(r);
        const std::string& text = titled.name[r];
        for (size_t c = 0; c < text.size(); ++c) {
            const int column = titled.name_column + static_cast<int>(c);
            if (column >= wanted.columns || row >= wanted.rows || (titled.block && text[c] == ' ')) continue;
            const size_t index = wanted.index(column, row);
            SentCell& out = wanted.cells[index];
            out.glyph = !titled.block ? static_cast<wchar_t>(static_cast<unsigned char>(text[c]))
                        : utf8_       ? FULL_BLOCK
                                      : L'#';
            if (depth_ == ColourDepth::None) {
                out.pair = 0;
                out.attributes = A_BOLD;
                continue;
            }
            const Rgb under = palette_colour(background_[index]);
            const TerminalColour fg = terminal_colour(titled.name_colours[r], depth_, false);
            out.pair = pair_for(fg.number, terminal_colour(under, depth_, true).number);
            out.attributes = fg.bold ? A_BOLD : 0;
        }
    }
}

void TerminalPlatform::lay_half_blocks(const HalfBlockPicture& picture, Shown& wanted) {
    for (int r = 0; r < picture.rows; ++r) {
        for (int c = 0; c < picture.columns; ++c) {
            const HalfBlock& half = picture.at(c, r);
            const int column = picture.column + c, row = picture.row + r;
            if ((!half.has_top && !half.has_bottom) || column >= wanted.columns || row >= wanted.rows) continue;
            const size_t index = wanted.index(column, row);
            SentCell& out = wanted.cells[index];
            const Rgb under = palette_colour(background_[index]);
            Rgb foreground, background;
            if (!utf8_) {
                // No half blocks: one colour a cell.
                out.glyph = L' ';
                foreground = under;
                background = half.has_top ? half.top : half.bottom;
            } else if (half.has_top) {
                out.glyph = UPPER_HALF_BLOCK;
                foreground = half.top;
                background = half.has_bottom ? half.bottom : under;
            } else {
                out.glyph = LOWER_HALF_BLOCK;
                foreground = half.bottom;
                background = under;
            }
            out.pair = pair_for(terminal_colour(foreground, depth_, false).number,
                                terminal_colour(background, depth_, true).number);
            out.attributes = 0;
        }
    }
}

void TerminalPlatform::send(Shown& wanted) {
    // Only cells that changed go to ncurses, which in turn sends only what
    // differs from the screen.
    const bool everything = sent_.size() != wanted.cells.size();
    for (int column = 0; column < wanted.columns; ++column) {
        for (int row = 0; row < wanted.rows; ++row) {
            const size_t i = wanted.index(column, row);
            if (!everything && sent_[i] == wanted.cells[i]) continue;
            const wchar_t text[2] = {wanted.cells[i].glyph, L'\0'};
            cchar_t character;
            int pair = wanted.cells[i].pair;
            setcchar(&character, text, wanted.cells[i].attributes, 0, &pair);
            // The bottom-right cell cannot move the cursor on: ncurses says
            // so with an error, but the cell is written.
            mvadd_wch(row, column, &character);
        }
    }
    sent_ = std::move(wanted.cells);
    refresh();
}

}  // namespace platform::terminal
