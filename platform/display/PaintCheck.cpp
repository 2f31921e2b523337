/*
 * Finds where two screen pictures differ and reports it. Differing pixels are first counted per
 * 8x8 tile. Tiles with any difference that touch on a side or a corner are flood-filled into
 * groups. Each group's tile rectangle is then narrowed to the exact pixel bounds. Reports are
 * serialised by one mutex and go to standard error, and also to a file when the environment
 * variable names one.
 */
#include "platform/display/PaintCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tw::display {

namespace {

// Differences are gathered per tile; neighbouring tiles form one area.
constexpr int kTile = 8;

// Counts are row-major, columns x rows. At does no bounds check, so callers keep column below
// columns and row below rows.
struct TileGrid {
    int columns = 0;
    int rows = 0;
    std::vector<int> counts;  // differing pixels per tile
    int& At(int column, int row) { return counts[size_t(row) * columns + column]; }
};

TileGrid CountDifferingPixels(const std::vector<uint32_t>& built, const std::vector<uint32_t>& fresh, int width,
                              int height)
{
    TileGrid grid;
    // Ceiling division, so a partial tile at the edge still gets a cell: width 20 gives (20+7)/8 =
    // 3 columns, and the last one covers only pixels 16-19.
    grid.columns = (width + kTile - 1) / kTile;
    grid.rows = (height + kTile - 1) / kTile;
    grid.counts.assign(size_t(grid.columns) * grid.rows, 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* a = built.data() + size_t(y) * width;
        const uint32_t* b = fresh.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // Masking the XOR ignores the top byte: 0xFF102030 and 0x00102030 count as equal.
            if ((a[x] ^ b[x]) & 0xFFFFFF)
                ++grid.At(x / kTile, y / kTile);
        }
    }
    return grid;
}

// The exact bounds of the differing pixels inside a group's tile bounds.
RECT TightBounds(const std::vector<uint32_t>& built, const std::vector<uint32_t>& fresh, int width, int height,
                 const RECT& tiles)
{
    // Starts inverted so that the first differing pixel sets all four sides. A group only holds
    // tiles with nonzero counts, so at least one pixel is found and the result is never left
    // inverted.
    RECT bounds{width, height, 0, 0};
    // Tile units become pixels, clipped to the picture because the last tile may overrun it:
    // tiles.right 3 with width 20 gives min(20, 24) = 20.
    const int bottom = std::min(height, int(tiles.bottom) * kTile);
    const int right = std::min(width, int(tiles.right) * kTile);
    for (int y = tiles.top * kTile; y < bottom; ++y) {
        for (int x = tiles.left * kTile; x < right; ++x) {
            const size_t i = size_t(y) * width + x;
            if (!((built[i] ^ fresh[i]) & 0xFFFFFF))
                continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

// Keeps lines from two threads from interleaving on standard error and in the file.
std::mutex g_reportMutex;

}  // namespace

std::vector<ScreenDifference> CompareScreenPictures(const std::vector<uint32_t>& built,
                                                    const std::vector<uint32_t>& fresh, int width, int height)
{
    std::vector<ScreenDifference> found;
    if (width <= 0 || height <= 0)
        return found;
    const size_t size = size_t(width) * height;
    if (built.size() != size || fresh.size() != size) {
        // Mismatched buffers give one area covering the whole picture, with every pixel counted as
        // differing.
        found.push_back(ScreenDifference{RECT{0, 0, width, height}, width * height});
        return found;
    }
    TileGrid grid = CountDifferingPixels(built, fresh, width, height);
    // Flood fill over tiles touching on a side or a corner.
    std::vector<char> seen(grid.counts.size(), 0);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const size_t start = size_t(row) * grid.columns + column;
            if (!grid.counts[start] || seen[start])
                continue;
            RECT tiles{column, row, column + 1, row + 1};
            int pixels = 0;
            // Uses an explicit stack rather than recursion, so a screen-wide difference cannot
            // exhaust the call stack.
            std::vector<std::pair<int, int>> pending{{column, row}};
            seen[start] = 1;
            while (!pending.empty()) {
                const auto [c, r] = pending.back();
                pending.pop_back();
                pixels += grid.At(c, r);
                // The tile rectangle keeps exclusive right and bottom edges, matching the pixel
                // RECTs built from it.
                tiles = RECT{std::min<LONG>(tiles.left, c), std::min<LONG>(tiles.top, r),
                             std::max<LONG>(tiles.right, c + 1), std::max<LONG>(tiles.bottom, r + 1)};
                // Visits all eight neighbours plus the tile itself; the tile itself is already
                // marked seen and is skipped.
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nc = c + dc, nr = r + dr;
                        if (nc < 0 || nr < 0 || nc >= grid.columns || nr >= grid.rows)
                            continue;
                        const size_t n = size_t(nr) * grid.columns + nc;
                        if (grid.counts[n] && !seen[n]) {
                            seen[n] = 1;
                            pending.emplace_back(nc, nr);
                        }
                    }
                }
            }
            found.push_back(ScreenDifference{TightBounds(built, fresh, width, height, tiles), pixels});
        }
    }
    return found;
}

bool PaintCheckRequested()
{
    const char* wanted = std::getenv("TARNWICK_PAINT_CHECK");
    // The check is on when the variable is set, non-empty and not "0".
    return wanted && *wanted && std::strcmp(wanted, "0") != 0;
}

void ReportPaintDifference(const std::string& line)
{
    std::lock_guard lock(g_reportMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    const char* path = std::getenv("TARNWICK_PAINT_CHECK");
    // Unset, empty or "1" means standard error only. Otherwise the file is opened for append on
    // every line and closed again; a file that will not open is skipped silently.
    if (!path || !*path || std::strcmp(path, "1") == 0)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

}  // namespace tw::display
