#pragma once
// Pixels in memory: RGBA, 8 bits per channel, rows from the top. Used for screenshots and for
// textures made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color4B.h"

class Image
{
  public:
    Image() = default;
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    // Transparent black outside the image.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    void fillRect(int x, int y, int w, int h, Color4B color);
    std::vector<uint8_t>& getData() { return data_; }
    const std::vector<uint8_t>& getData() const { return data_; }

    // False when the file cannot be written (the old file, if any, stays).
    bool savePng(const std::string& path) const;
    // An empty image when the file is missing or not a picture.
    static Image loadFile(const std::string& path);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};
