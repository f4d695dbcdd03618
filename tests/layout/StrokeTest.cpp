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
#include <sstream>

namespace {

constexpr int kWidth = 405;
constexpr int kHeight = 720;
// A pixel counts as ink when it is this bright (white text on black).
constexpr int kInk = 96;
// The voiced mark ゛ is two ticks: at least this many pixels of ink where its twin has none
// (the pixel font's mark, a single dot, is 4 pixels at twice its pixels and 9 at three times).
constexpr int kMarkInk = 10;

// Twins that differ only by a small mark.
struct Twin
{
    const char* marked;
    const char* plain;
    bool voiced; // the mark is the voiced mark ゛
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

    // The ink of the text drawn alone, its lower left corner at the middle of the window (so
    // two texts of one width share their pixels' places), as rows of '#' and '.' over the
    // glyph's square and a little around it. shift moves the label by a fraction of a screen
    // pixel, as positions fall.
    std::vector<std::string> ink(int style, float size, const std::string& text, float shift)
    {
        LabelPtr label = BMFontFactory::createBMFont(style, size, text);
        if (!label) {
            return {};
        }
        ScenePtr scene = Scene::create();
        Rect visible = engine.getVisibleRect();
        const float scale = engine.getScreenLayout().getScale();
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(visible.getMidX() + shift / scale, visible.getMidY() + shift / scale));
        scene->addChild(label);
        engine.runWithScene(scene);
        engine.setRenderer(window_.get());
        engine.stepFrame(kFrame);
        Image image = window_->readPixels();
        engine.setRenderer(nullptr);
        const int side = static_cast<int>(label->getContentSize().height * scale) + 4;
        const int left = kWidth / 2 - 2, bottom = kHeight / 2 + 2;
        std::vector<std::string> rows;
        for (int y = bottom - side; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= left + side; ++x) {
                row += bright(image, x, y) ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static bool bright(const Image& image, int x, int y)
    {
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) {
            return false;
        }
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
    // Pixels inked in marked and blank in plain: the mark.
    static int markInk(const std::vector<std::string>& marked, const std::vector<std::string>& plain)
    {
        int count = 0;
        for (size_t y = 0; y < marked.size() && y < plain.size(); ++y) {
            for (size_t x = 0; x < marked[y].size() && x < plain[y].size(); ++x) {
                count += marked[y][x] == '#' && plain[y][x] == '.' ? 1 : 0;
            }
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
        for (float size = 14; size <= 48; size += 2) {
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
                    } else if (twin.voiced && markInk(marked, plain) < kMarkInk) {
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
