#include "game/ui/BMFontFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace {

struct FontStyle
{
    const char* file;
    float baseSize;
    bool pixelArt;
};

// The index is the style number, so the order matters. Asked sizes are divided by baseSize, which
// must therefore stay above 0.
constexpr FontStyle kStyles[BMFontFactory::kStyleCount] = {
    {"res/basesystem/bmfont/misaki_g3.fnt", 12.0f, true},
    {"res/basesystem/bmfont/pixelm10.fnt", 10.0f, true},
    {"res/basesystem/bmfont/notor.fnt", 26.0f, false},
};

// The generated sizes of the smooth font (its em in font pixels). Two are drawn pixel for
// pixel with nearest filtering, so their strokes (the voiced mark of ダ, the dot of 太) stay as
// the rasteriser made them wherever the label falls instead of being blurred across two pixels
// at half a pixel's offset: 13, the smallest text (kMinScreenEm), and 16 and 24, Japanese text
// that a pixel font would draw at twice or three times its pixels.
struct SmoothSize
{
    const char* file;
    float em;
    bool aliased;
};
constexpr SmoothSize kSmoothSizes[] = {
    {"res/basesystem/bmfont/notor13.fnt", 13.0f, true},
    {"res/basesystem/bmfont/notor14.fnt", 14.0f, false},
    {"res/basesystem/bmfont/notor16.fnt", 16.0f, true},
    {"res/basesystem/bmfont/notor18.fnt", 18.0f, false},
    {"res/basesystem/bmfont/notor24.fnt", 24.0f, true},
    {"res/basesystem/bmfont/notor.fnt", 26.0f, false},
};

// How far a whole multiple may stray from the asked size (a quarter either way).
constexpr float kMaxStretch = 0.25f;

const FontStyle& styleOf(int style)
{
    bool known = style >= 0 && style < BMFontFactory::kStyleCount;
    return kStyles[known ? style : BMFontFactory::kDefaultStyle];
}

// How far above its em a size drawn pixel for pixel may be asked for (its pixels are then
// stretched a little, never dropped).
constexpr float kPixelForPixelSlack = 0.5f;

// The generated smooth size for an em of that many screen pixels: a size drawn pixel for
// pixel when the em is that size (or up to half a pixel above), else the filtered size
// nearest to it by ratio.
const SmoothSize& nearestSmooth(float screenEm)
{
    const SmoothSize* best = nullptr;
    float bestRatio = 1e9f;
    for (const SmoothSize& s : kSmoothSizes) {
        if (s.aliased) {
            if (screenEm >= s.em && screenEm < s.em + kPixelForPixelSlack) {
                return s;
            }
            continue;
        }
        float ratio = screenEm > s.em ? screenEm / s.em : s.em / screenEm;
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = &s;
        }
    }
    return *best;
}

LabelPtr makeLabel(const BMFontFactory::FontChoice& choice, const std::string& text)
{
    LabelPtr label = Label::createWithBMFont(choice.file, text);
    if (!label) {
        return nullptr;
    }
    label->getFont()->setAliased(choice.aliased);
    label->setFontScale(choice.scale);
    return label;
}

} // namespace

bool BMFontFactory::hasJapanese(const std::string& text)
{
    // UTF-8 lead bytes E3 (U+3000 ... U+3FFF: kana) and E4 ... E9 (U+4000 ... U+9FFF: kanji).
    // Full-width digits and signs (EF) and symbols such as ★ (E2) do not count.
    for (unsigned char c : text) {
        if (c >= 0xE3 && c <= 0xE9) {
            return true;
        }
    }
    return false;
}

BMFontFactory::FontChoice BMFontFactory::chooseFont(int style, float size, float screenScale,
                                                    bool japanese)
{
    const FontStyle& font = styleOf(style);
    const float screen = screenScale > 0 ? screenScale : 1.0f;
    float em = size;
    if (font.pixelArt) {
        const float exact = size / font.baseSize * screen;
        const float whole = std::round(exact);
        if (whole >= 2 && std::fabs(whole - exact) <= kMaxStretch * exact) {
            if (!japanese || whole >= kJapanesePixelMultiple) {
                return FontChoice{font.file, whole / screen, true};
            }
            // At two or three times its pixels the pixel font's voiced mark is a single dot
            // beside the stroke (ダ reads タ) and its dense kanji are blots: the smooth font at
            // the same em keeps every stroke.
            const SmoothSize& smooth = nearestSmooth(whole * kPixelEm);
            return FontChoice{smooth.file, whole * kPixelEm / screen / smooth.em, smooth.aliased};
        }
        em = size / font.baseSize * kPixelEm;
    }
    const float screenEm = std::max(em * screen, kMinScreenEm);
    const SmoothSize& smooth = nearestSmooth(screenEm);
    return FontChoice{smooth.file, screenEm / screen / smooth.em, smooth.aliased};
}

BMFontFactory::FontChoice BMFontFactory::chooseFont(int style, float size, bool japanese)
{
    return chooseFont(style, size, Director::getInstance().getScreenLayout().getScale(), japanese);
}

LabelPtr BMFontFactory::createBMFont(int style, float size, const std::string& text)
{
    FontChoice choice = chooseFont(style, size, hasJapanese(text));
    if (LabelPtr label = makeLabel(choice, text)) {
        return label;
    }
    // Without the smooth font (a partial resource folder) the style's own font still shows
    // the text, at the nearest whole multiple for pixel art.
    const FontStyle& font = styleOf(style);
    const float screen = std::max(Director::getInstance().getScreenLayout().getScale(), 0.01f);
    float scale = size / font.baseSize;
    if (font.pixelArt) {
        scale = std::max(1.0f, std::round(scale * screen)) / screen;
    }
    return makeLabel(FontChoice{font.file, scale, font.pixelArt}, text);
}

LabelPtr BMFontFactory::createBMFont(float size, const std::string& text)
{
    return createBMFont(kDefaultStyle, size, text);
}

bool BMFontFactory::resize(Label& label, float factor)
{
    for (int style = 0; style < kStyleCount; ++style) {
        const FontStyle& font = kStyles[style];
        if (!font.pixelArt || label.getFont() != BMFont::get(font.file)) {
            continue;
        }
        const float size = label.getFontScale() * font.baseSize * factor;
        FontChoice choice = chooseFont(style, size, hasJapanese(label.getString()));
        BMFontPtr chosen = BMFont::get(choice.file);
        if (!chosen) {
            return false;
        }
        chosen->setAliased(choice.aliased);
        label.setFont(chosen, choice.scale);
        return true;
    }
    return false;
}

std::string BMFontFactory::getFontFile(int style)
{
    return styleOf(style).file;
}

float BMFontFactory::getBaseSize(int style)
{
    return styleOf(style).baseSize;
}

bool BMFontFactory::isPixelArt(int style)
{
    return styleOf(style).pixelArt;
}

float BMFontFactory::getFontScale(int style, float size)
{
    return size / styleOf(style).baseSize;
}
