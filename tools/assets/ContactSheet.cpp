/*
 * Arranges images on a checkered sheet, either in wrapped rows or in a single column. Both methods
 * measure first and draw second, because the sheet is created at its final size before the checker
 * and then the images are painted on it. The gap is counted around the outside as well as between
 * images.
 */
#include "tools/assets/ContactSheet.h"

#include <algorithm>

namespace {
void checker(Image& img)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            bool light = ((x / 8) + (y / 8)) % 2 == 0;
            img.set(x, y, light ? Rgba{70, 70, 78, 255} : Rgba{54, 54, 60, 255});
        }
    }
}
} // namespace

Image ContactSheet::compose(const std::vector<std::pair<std::string, Image>>& images, int maxWidth,
                            int minSide)
{
    const int gap = 6;
    struct Placed
    {
        const Image* img;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const auto& entry : images) {
        const Image& img = entry.second;
        int side = std::max(1, std::min(img.width(), img.height()));
        // Rounds the enlargement up: a 24 x 32 image with minSide 64 gets (64 + 23) / 24 = 3 and
        // is placed at 72 x 96.
        int scale = std::clamp((minSide + side - 1) / side, 1, 4);
        int w = img.width() * scale, h = img.height() * scale;
        // Too wide for a row of its own: drop the enlargement and, if still needed, shrink in
        // proportion to fit between the gaps.
        if (w > maxWidth - 2 * gap) {
            scale = 1;
            w = std::min(img.width(), maxWidth - 2 * gap);
            h = img.height() * w / std::max(1, img.width());
        }
        if (x + w + gap > maxWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({&img, x, y, w, h});
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
    }
    Image sheet(std::max(width, 16), y + rowHeight + gap);
    checker(sheet);
    for (const Placed& p : placed) {
        sheet.blitScaled(*p.img, p.x, p.y, p.w, p.h);
    }
    return sheet;
}

Image ContactSheet::stack(const std::vector<Image>& parts, int gap)
{
    int w = 16, h = gap;
    for (const Image& p : parts) {
        w = std::max(w, p.width() + 2 * gap);
        h += p.height() + gap;
    }
    Image sheet(w, h);
    checker(sheet);
    int y = gap;
    for (const Image& p : parts) {
        sheet.blit(p, gap, y);
        y += p.height() + gap;
    }
    return sheet;
}
