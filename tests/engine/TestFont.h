#pragma once
// A tiny bitmap font written by the tests: two pages, solid glyph boxes, so that layout and
// drawing can be checked pixel by pixel.
//   'A' (page 0): 8 x 10, advance 10      'B' (page 1): 6 x 10, advance 8
//   ' ' advance 5                         'あ' and '。' (page 1): 10 x 10, advance 12
//   kerning A then B: -2                  line height 12, base 10, size 12
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/render/Image.h"

inline std::string writeTestFont(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    Image page0(32, 32, Color4B(0, 0, 0, 0));
    page0.fillRect(0, 0, 8, 10, Color4B(255, 255, 255, 255));
    page0.savePng(dir + "/test_0.png");
    Image page1(32, 32, Color4B(0, 0, 0, 0));
    page1.fillRect(0, 0, 6, 10, Color4B(255, 255, 255, 255));
    page1.fillRect(10, 0, 10, 10, Color4B(255, 255, 255, 255));
    page1.savePng(dir + "/test_1.png");
    std::ofstream fnt(dir + "/test.fnt");
    fnt << "info face=\"Test Font\" size=12 bold=0 italic=0 charset=\"\" unicode=1\n"
           "common lineHeight=12 base=10 scaleW=32 scaleH=32 pages=2 packed=0\n"
           "page id=0 file=\"test_0.png\"\n"
           "page id=1 file=\"test_1.png\"\n"
           "chars count=5\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
           "char id=66 x=0 y=0 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=1 chnl=15\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
           "char id=12354 x=10 y=0 width=10 height=10 xoffset=0 yoffset=2 xadvance=12 page=1 "
           "chnl=15\n"
           "char id=12290 x=10 y=0 width=10 height=10 xoffset=0 yoffset=2 xadvance=12 page=1 "
           "chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
    return dir + "/test.fnt";
}

// One folder per test process: CTest runs the cases of a file side by side, and two of them
// rewriting the same file would read each other's half-written bytes.
inline std::string testTempDir(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() /
               ("sablecrest_engine_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}
