/*
 * Keeps added pictures as small copies and lays them out in a grid. add() shrinks each one right
 * away, so the full-size picture need not live until save(), which measures the stored cells,
 * makes a sheet filled with the gap colour and copies each cell to its place in the order of
 * adding.
 */
#include "tests/layout/ContactSheet.h"

#include <algorithm>

namespace {
constexpr int kGap = 8;
const Color4B kGapColour(20, 20, 28, 255);
} // namespace

Image ContactSheet::shrink(const Image& picture, int height)
{
    // Never enlarges: a picture no taller than the cell keeps its size, and gap colour shows below
    // it.
    if (picture.isEmpty() || picture.getHeight() <= height) {
        return picture;
    }
    // One factor for both directions keeps the shape: 405x720 at height 640 gives k = 1.125 and
    // width 360.
    float k = static_cast<float>(picture.getHeight()) / static_cast<float>(height);
    int width = std::max(1, static_cast<int>(static_cast<float>(picture.getWidth()) / k));
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        // With k = 1.125, row 7 averages source rows 7 and 8, row 0 only row 0.
        int y0 = static_cast<int>(static_cast<float>(y) * k);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(y + 1) * k));
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(static_cast<float>(x) * k);
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * k));
            int r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1 && sy < picture.getHeight(); ++sy) {
                for (int sx = x0; sx < x1 && sx < picture.getWidth(); ++sx) {
                    Color4B c = picture.getPixel(sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            }
            n = std::max(n, 1);
            out.setPixel(x, y, Color4B(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                       static_cast<uint8_t>(b / n), 255));
        }
    }
    return out;
}

void ContactSheet::add(const Image& picture) { cells_.push_back(shrink(picture, cellHeight_)); }

bool ContactSheet::save(const std::string& path) const
{
    // Without cells, columns would be 0 and the row count below would divide by it.
    if (cells_.empty()) {
        return false;
    }
    int cellWidth = 0;
    for (const Image& cell : cells_) {
        cellWidth = std::max(cellWidth, cell.getWidth());
    }
    int columns = std::min(columns_, static_cast<int>(cells_.size()));
    // Rounds up: 9 cells in 8 columns need (9 + 7) / 8 = 2 rows.
    int rows = (static_cast<int>(cells_.size()) + columns - 1) / columns;
    Image sheet(kGap + columns * (cellWidth + kGap), kGap + rows * (cellHeight_ + kGap),
                kGapColour);
    for (size_t i = 0; i < cells_.size(); ++i) {
        int left = kGap + static_cast<int>(i) % columns * (cellWidth + kGap);
        int top = kGap + static_cast<int>(i) / columns * (cellHeight_ + kGap);
        const Image& cell = cells_[i];
        for (int y = 0; y < cell.getHeight(); ++y) {
            for (int x = 0; x < cell.getWidth(); ++x) {
                sheet.setPixel(left + x, top + y, cell.getPixel(x, y));
            }
        }
    }
    return sheet.savePng(path);
}
