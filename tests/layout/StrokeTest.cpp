// Japanese text keeps every stroke in the smallest window (405 x 720): a character and its
// twin that differs by one small mark (ダ and タ, the dot of 太 and 大, the small ッ and ツ)
// draw differently at every label size a screen may ask for, in every font style, and the
// voiced mark of ダ leaves ink where タ has none. The labels are made by the game's font
// factory for that window and drawn by the software renderer, as the screens draw them.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/ui/BMFontFactory.h"
#include "tests/screens/ScreenFixture.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

constexpr int kWidth = 405;
constexpr int kHeight = 720;
// A pixel counts as ink when it is this bright (white text on black).
constexpr int kInk = 96;

// Twins that differ only by a small mark.
struct Twin
{
    const char* marked;
    const char* plain;
    bool addsInk; // the marked one has more ink (the voiced mark)
};
const Twin kTwins[] = {
    {"ダ", "タ", true}, {"ガ", "カ", true}, {"ぷ", "ぶ", false}, {"ば", "は", true},
    {"パ", "バ", false}, {"太", "大", false}, {"玉", "王", false}, {"鳥", "烏", false},
    {"未", "末", false}, {"ッ", "ツ", false}, {"ょ", "よ", false}, {"績", "積", false},
};

class StrokeTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        engine.getScreenLayout().setPolicy(ScreenLayout::Policy::ShowAll);
        engine.getScreenLayout().setPixelSize(kWidth, kHeight);
        window_ = Renderer::createOffscreen(kWidth, kHeight, RenderBackend::Software);
        ASSERT_NE(window_, nullptr);
        window_->setLayout(&engine.getScreenLayout());
        engine.setClearColor(Color4B(0, 0, 0, 255));
    }
    void TearDown() override
    {
        engine.setRenderer(nullptr);
        window_.reset();
        engine.getScreenLayout().setPolicy(ScreenLayout::Policy::FillAndCrop);
        ScreenFixture::TearDown();
    }

    // The ink of the text drawn alone, as a mask cut to its box (empty when nothing drew).
    // shift moves the label by a fraction of a screen pixel, as positions fall.
    std::vector<std::string> ink(int style, float size, const std::string& text, float shift,
                                 float scale = 1)
    {
        LabelPtr label = BMFontFactory::createBMFont(style, size, text);
        if (!label) {
            return {};
        }
        label->setScale(scale);
        ScenePtr scene = Scene::create();
        Rect visible = engine.getVisibleRect();
        float pixel = 1.0f / engine.getScreenLayout().getScale();
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(Vec2(visible.getMidX() + shift * pixel, visible.getMidY() + shift * pixel));
        scene->addChild(label);
        engine.runWithScene(scene);
        engine.setRenderer(window_.get());
        engine.stepFrame(kFrame);
        Image image = window_->readPixels();
        engine.setRenderer(nullptr);
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (bright(image, x, y)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        std::vector<std::string> rows;
        for (int y = y0; y <= y1; ++y) {
            std::string row;
            for (int x = x0; x <= x1; ++x) {
                row += bright(image, x, y) ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static bool bright(const Image& image, int x, int y)
    {
        Color4B p = image.getPixel(x, y);
        return (p.r + p.g + p.b) / 3 >= kInk;
    }
    static std::string picture(const std::vector<std::string>& rows)
    {
        std::ostringstream out;
        for (const std::string& row : rows) {
            out << "  " << row << "\n";
        }
        return out.str();
    }
    static int inkCount(const std::vector<std::string>& rows)
    {
        int count = 0;
        for (const std::string& row : rows) {
            count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        return count;
    }

    std::unique_ptr<Renderer> window_;
};

TEST_F(StrokeTest, TwinsDifferingByOneMarkDrawDifferentlyAtEverySize)
{
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        // The first few in full; the count says how far it goes.
        if (++failures <= 8) {
            ADD_FAILURE() << what;
        }
    };
    // The screens' styles: the two pixel fonts (drawn at a whole multiple, or in the smooth
    // font when that is too small).
    for (int style : {0, 1}) {
        for (float size = 14; size <= 40; size += 2) {
            for (float shift : {0.0f, 0.5f}) {
                for (const Twin& twin : kTwins) {
                    std::string where = std::string(twin.marked) + " / " + twin.plain +
                                        ", style " + std::to_string(style) + ", size " +
                                        std::to_string(static_cast<int>(size)) + ", shift " +
                                        std::to_string(shift).substr(0, 3) + ": ";
                    std::vector<std::string> marked = ink(style, size, twin.marked, shift);
                    std::vector<std::string> plain = ink(style, size, twin.plain, shift);
                    if (marked.empty()) {
                        fail(where + "nothing drawn");
                    } else if (marked == plain) {
                        fail(where + "both read the same:\n" + picture(marked));
                    } else if (twin.addsInk && inkCount(marked) <= inkCount(plain)) {
                        fail(where + "the voiced mark is lost:\n" + picture(marked) +
                             "against\n" + picture(plain));
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "cases where a mark is lost";
}

} // namespace
