/*
 * Turns a string into textured quads in two steps: breakLines picks glyphs and splits them into
 * lines measured in font pixels, then layout positions, scales and stores them in local space with
 * y pointing up. Changing text, font, scale or wrapping reruns layout at once, so draw and
 * getInkBox only read the stored quads. Texture coordinates stay in page pixels until draw divides
 * them by the page size, so layout needs no page picture.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf8.h"

namespace {

// One glyph on a line. The glyph pointer is borrowed from the font, so the font must outlive it.
struct Placed
{
    uint32_t cp;
    const BMFont::Glyph* glyph;
    int advance; // including kerning with the previous character of the line
};

// Sums advances rather than drawn pixels, so trailing spaces count.
int lineWidth(const std::vector<Placed>& line)
{
    int w = 0;
    for (const auto& p : line) {
        w += p.advance;
    }
    return w;
}

// Marks that may not begin a line in Japanese (closing brackets, stops, the long vowel mark,
// small kana): a break before one takes the character before it along.
bool mayNotStartLine(uint32_t cp)
{
    static const std::u32string marks = U"、。，．・：；？！ー」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return marks.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}

// Breaks the text into lines of glyphs (font pixels).
std::vector<std::vector<Placed>> breakLines(const BMFont& font, const std::string& text,
                                            float maxWidth, Label::LineBreak mode)
{
    // There is one line from the start, so lines.back() is valid throughout the loop.
    std::vector<std::vector<Placed>> lines(1);
    uint32_t previous = 0;
    for (uint32_t cp : Utf8::decode(text)) {
        if (cp == '\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        const BMFont::Glyph* g = font.getGlyph(cp);
        if (!g) {
            // previous stays as it is, so kerning applies between the neighbours that are really
            // drawn.
            continue;
        }
        auto& line = lines.back();
        int advance = g->xadvance + (line.empty() ? 0 : font.getKerning(previous, cp));
        // At width 30, three glyphs of advance 10 fit and a fourth starts a new line. The small
        // tolerance absorbs rounding from dividing the wrap width by the scale. A glyph wider than
        // the limit still goes on an empty line, so every glyph finds a place.
        if (maxWidth > 0 && !line.empty() &&
            static_cast<float>(lineWidth(line) + advance) > maxWidth + 0.001f) {
            std::vector<Placed> next;
            if (mode == Label::LineBreak::Words) {
                // With "ab cd" on the line and "e" arriving, "cd" moves to the next line, "ab"
                // stays and the space between them is dropped.
                auto space = std::find_if(line.rbegin(), line.rend(),
                                          [](const Placed& p) { return p.cp == ' '; });
                if (space != line.rend()) {
                    auto cut = space.base(); // one past the space
                    next.assign(cut, line.end());
                    line.erase(cut - 1, line.end());
                }
            }
            // Only one character is carried, and only if the line keeps another and the carried
            // one may itself start a line; otherwise the mark begins the new line.
            if (next.empty() && line.size() > 1 && mayNotStartLine(cp) &&
                !mayNotStartLine(line.back().cp)) {
                next.push_back(line.back());
                line.pop_back();
            }
            if (!next.empty()) {
                // The carried glyph is now first on its line, so its kerning with the old
                // neighbour goes.
                next.front().advance = next.front().glyph->xadvance;
            }
            // This may reallocate lines, so the reference line must not be used after it.
            lines.push_back(std::move(next));
            if (cp == ' ' && lines.back().empty()) {
                previous = 0;
                continue; // a break eats the space it happens at
            }
            // The first advance was kerned against the old line; the neighbour is now the last
            // carried glyph, or none.
            advance = g->xadvance +
                      (lines.back().empty() ? 0 : font.getKerning(lines.back().back().cp, cp));
        }
        lines.back().push_back({cp, g, advance});
        previous = cp;
    }
    // Text without any known glyph or line break yields no lines, hence height 0.
    if (lines.size() == 1 && lines[0].empty()) {
        lines.clear();
    }
    return lines;
}

} // namespace

std::shared_ptr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                               Alignment alignment, float wrapWidth)
{
    BMFontPtr font = BMFont::get(fntFile);
    if (!font) {
        return nullptr;
    }
    auto label = std::make_shared<Label>(font);
    // Set directly, so that setString lays the text out with both already in place.
    label->alignment_ = alignment;
    label->wrapWidth_ = wrapWidth;
    label->setString(text);
    return label;
}

std::shared_ptr<Label> Label::createWithFont(const BMFontPtr& font, const std::string& text)
{
    if (!font) {
        return nullptr;
    }
    auto label = std::make_shared<Label>(font);
    label->setString(text);
    return label;
}

Label::Label(BMFontPtr font) : font_(std::move(font))
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    layout();
}

void Label::setString(const std::string& text)
{
    if (text == text_ && !quads_.empty()) {
        return; // counters set every frame cost nothing while they do not change
    }
    text_ = text;
    layout();
}

void Label::setFontScale(float scale)
{
    // layout divides by the scale, so zero and negative values become 1.
    fontScale_ = scale > 0 ? scale : 1;
    layout();
}

void Label::setFont(const BMFontPtr& font, float scale)
{
    if (!font) {
        return;
    }
    // The stored quads hold page numbers and rectangles of the old font, so layout must run before
    // the next draw.
    font_ = font;
    fontScale_ = scale > 0 ? scale : 1;
    layout();
}

void Label::setAlignment(Alignment alignment)
{
    alignment_ = alignment;
    layout();
}

void Label::setWrapWidth(float width)
{
    wrapWidth_ = std::max(0.0f, width);
    layout();
}

void Label::setLineBreak(LineBreak mode)
{
    lineBreak_ = mode;
    layout();
}

void Label::setLineSpacing(float spacing)
{
    lineSpacing_ = spacing;
    layout();
}

float Label::measureWidth(const BMFontPtr& font, const std::string& text, float scale)
{
    if (!font) {
        return 0;
    }
    int widest = 0;
    // Width 0 turns wrapping off, but line breaks in the text still split it; the widest line
    // counts.
    for (const auto& line : breakLines(*font, text, 0, LineBreak::Anywhere)) {
        widest = std::max(widest, lineWidth(line));
    }
    return static_cast<float>(widest) * scale;
}

void Label::layout()
{
    quads_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    // Wrap width and spacing are divided by the scale to work in font pixels, and results are
    // multiplied back: at scale 3, a wrap width of 90 becomes 30.
    const float s = fontScale_;
    auto lines = breakLines(*font_, text_, wrapWidth_ / s, lineBreak_);
    lineCount_ = lines.size();
    int widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, lineWidth(line));
    }
    textWidth_ = static_cast<float>(widest) * s;
    float boxWidth = wrapWidth_ > 0 ? wrapWidth_ / s : static_cast<float>(widest);
    float lineHeight = static_cast<float>(font_->getLineHeight());
    float spacing = lineSpacing_ / s;
    // The empty case is separate because size() - 1 would wrap around at zero. Two lines of height
    // 16 with spacing 2 give 34; their tops lie at 34 and 16.
    float height = lines.empty() ? 0
                                 : static_cast<float>(lines.size()) * lineHeight +
                                       static_cast<float>(lines.size() - 1) * spacing;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lw = static_cast<float>(lineWidth(lines[i]));
        float x = 0;
        if (alignment_ == Alignment::Center) {
            x = (boxWidth - lw) / 2;
        } else if (alignment_ == Alignment::Right) {
            x = boxWidth - lw;
        }
        float lineTop = height - static_cast<float>(i) * (lineHeight + spacing);
        for (const Placed& p : lines[i]) {
            const BMFont::Glyph& g = *p.glyph;
            // Kerning shifts the pen before the glyph is placed: advance 9 with xadvance 10 moves
            // it back by 1, then the full 10 follows.
            x += static_cast<float>(p.advance - g.xadvance); // kerning
            // Glyphs without a picture, such as a typical space, only move the pen.
            if (g.width > 0 && g.height > 0) {
                float x0 = x + static_cast<float>(g.xoffset);
                float y1 = lineTop - static_cast<float>(g.yoffset);
                float y0 = y1 - static_cast<float>(g.height);
                quads_.push_back({x0 * s, y0 * s, (x0 + static_cast<float>(g.width)) * s, y1 * s,
                                  static_cast<float>(g.x), static_cast<float>(g.y),
                                  static_cast<float>(g.x + g.width),
                                  static_cast<float>(g.y + g.height), g.page});
            }
            x += static_cast<float>(g.xadvance);
        }
    }
    setContentSize(Size(boxWidth * s, height * s));
}

Rect Label::getInkBox() const
{
    if (quads_.empty()) {
        return Rect();
    }
    // Starts from a real quad, not from zero, so the box does not stretch to the origin.
    float x0 = quads_[0].x0, y0 = quads_[0].y0, x1 = quads_[0].x1, y1 = quads_[0].y1;
    for (const Quad& q : quads_) {
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Label::draw(Renderer& renderer, const DrawState& state)
{
    if (quads_.empty() || state.opacity == 0) {
        return;
    }
    Color4B color(state.color, state.opacity);
    const Transform& t = state.transform;
    for (const Quad& q : quads_) {
        // A negative page number counts as page 0. Glyphs of a page that cannot be loaded are
        // skipped while the others still draw.
        Texture* page = font_->getPage(static_cast<size_t>(std::max(0, q.page)));
        if (!page) {
            continue;
        }
        float tw = static_cast<float>(page->getWidth());
        float th = static_cast<float>(page->getHeight());
        // Corners run from bottom left through bottom right and top right to top left. Texture
        // rows count downwards, so the lower edge y0 takes the larger coordinate v1.
        Vertex quad[4] = {
            {t.apply(Vec2(q.x0, q.y0)), color, Vec2(q.u0 / tw, q.v1 / th)},
            {t.apply(Vec2(q.x1, q.y0)), color, Vec2(q.u1 / tw, q.v1 / th)},
            {t.apply(Vec2(q.x1, q.y1)), color, Vec2(q.u1 / tw, q.v0 / th)},
            {t.apply(Vec2(q.x0, q.y1)), color, Vec2(q.u0 / tw, q.v0 / th)},
        };
        renderer.drawQuad(page, quad, BlendMode::Alpha);
    }
}
