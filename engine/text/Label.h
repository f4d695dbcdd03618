#pragma once
// A line or block of text in a bitmap font. The font scale maps font pixels to design units
// (a label of size 36 in a font made at 12 pixels has scale 3); the content size is the laid
// out text in design units: as wide as the widest line (or the wrap width when one is set) and
// as high as its lines. The anchor is the centre by default. The node's colour colours the text.
//
// Wrapping: with a wrap width above 0, a line breaks before the first character that would
// cross it; in Words mode at the last space of the line when there is one (long words still
// break anywhere). Japanese needs no spaces: Anywhere is the default. "\n" always breaks.
// Characters the font lacks are skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/text/BMFont.h"

class Label : public Node
{
  public:
    enum class Alignment
    {
        Left,
        Center,
        Right
    };
    enum class LineBreak
    {
        Anywhere,
        Words
    };

    // Null when the font file cannot be read.
    static std::shared_ptr<Label> createWithBMFont(const std::string& fntFile,
                                                   const std::string& text,
                                                   Alignment alignment = Alignment::Left,
                                                   float wrapWidth = 0);
    static std::shared_ptr<Label> createWithFont(const BMFontPtr& font, const std::string& text);

    explicit Label(BMFontPtr font);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontScale(float scale);
    // Draws the text in another font at that scale (a label made again for a smaller size
    // keeps its place in the tree). A null font is ignored.
    void setFont(const BMFontPtr& font, float scale);
    float getFontScale() const { return fontScale_; }
    void setAlignment(Alignment alignment);
    Alignment getAlignment() const { return alignment_; }
    // 0: no wrapping.
    void setWrapWidth(float width);
    float getWrapWidth() const { return wrapWidth_; }
    void setLineBreak(LineBreak mode);
    // Extra design units between lines.
    void setLineSpacing(float spacing);

    // The widest line in design units (the measured width of the text).
    float getTextWidth() const { return textWidth_; }
    size_t getLineCount() const { return lineCount_; }
    // Where the glyphs are drawn, in the label's own space (empty without visible glyphs): the
    // ink of the text, narrower than the content box when the wrap width or alignment leaves
    // room beside it.
    Rect getInkBox() const;
    const BMFontPtr& getFont() const { return font_; }
    // The width the text would have in this font at this scale, on one line.
    static float measureWidth(const BMFontPtr& font, const std::string& text, float scale);

    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    struct Quad
    {
        float x0, y0, x1, y1; // local design units
        float u0, v0, u1, v1;
        int page;
    };
    void layout();

    BMFontPtr font_;
    std::string text_;
    float fontScale_ = 1;
    Alignment alignment_ = Alignment::Left;
    LineBreak lineBreak_ = LineBreak::Anywhere;
    float wrapWidth_ = 0;
    float lineSpacing_ = 0;
    float textWidth_ = 0;
    size_t lineCount_ = 0;
    std::vector<Quad> quads_;
};
using LabelPtr = std::shared_ptr<Label>;
