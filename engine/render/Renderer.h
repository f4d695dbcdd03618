#pragma once
// Draws the scene through an SDL renderer: the GL renderer (on a window, or on the offscreen
// video driver without a display) or the software renderer (into a memory surface; pixel-exact
// everywhere, used for picture tests). Nodes queue triangles in design units during a frame;
// endFrame sorts them by global z-order and sends them in as few batches as texture, blend
// mode and clipping allow.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Image.h"
#include "engine/render/Vertex.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
class Texture;
class Node;
class ScreenLayout;

enum class RenderBackend
{
    Auto,     // the GL renderer when available, else software
    Software, // SDL's software renderer
    OpenGL    // SDL's accelerated renderer (OpenGL / OpenGL ES)
};

class Renderer
{
  public:
    // A renderer drawing into the window. Null when SDL cannot make one.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, RenderBackend backend);
    // A renderer with no window on screen: software into a memory surface, or GL into a
    // hidden window of the offscreen video driver. Null when SDL cannot make one.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height, RenderBackend backend);
    ~Renderer();

    // The driver SDL chose ("software", "opengl", "opengles2" …).
    const std::string& getDriverName() const { return driverName_; }
    bool isSoftware() const { return software_; }
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    // Re-reads the output size (after a window resize).
    void updateOutputSize();

    // --- one frame ---------------------------------------------------------------------------
    // Clears the target and takes the mapping from design units to pixels from the layout.
    void beginFrame(const Color4B& clearColor);
    void setLayout(const ScreenLayout* layout) { layout_ = layout; }
    void drawTriangles(Texture* texture, const Vertex* vertices, size_t vertexCount,
                       const int* indices, size_t indexCount, BlendMode blend);
    // A quad given by its corners in order lower-left, lower-right, upper-right, upper-left.
    void drawQuad(Texture* texture, const Vertex corners[4], BlendMode blend);
    // Clipping to an axis-aligned rectangle in world design units; nested clips intersect.
    void pushClip(const Rect& worldRect);
    void popClip();
    void pushGlobalZ(float z);
    void popGlobalZ();
    // Sends everything queued to SDL.
    void endFrame();
    // Shows the frame on the window (nothing for offscreen renderers).
    void present();
    // Waits until the GPU has drawn everything sent (reads one pixel back).
    void finish();
    // The pixels of the last frame (call after endFrame, before present).
    Image readPixels();
    size_t getLastBatchCount() const { return lastBatches_; }

    // Draws node (with its children) into a render-target texture, the texture's lower-left
    // corner being the origin of the node's parent space, one unit per pixel; clears it first.
    // Call outside a frame's drawing. False when the texture is no render target or SDL fails.
    bool renderToTexture(Texture& target, Node& node, const Color4B& clearColor);
    // The pixels of a render-target texture (empty on failure).
    Image readTexturePixels(Texture& target);

  private:
    Renderer() = default;
    struct Command
    {
        Texture* texture;
        BlendMode blend;
        int clip;
        float globalZ;
        size_t firstIndex;
        size_t indexCount;
        size_t firstVertex;
        size_t vertexCount;
    };
    void flushCommands();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* ownedWindow_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    unsigned id_ = 0;
    std::string driverName_;
    bool software_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    const ScreenLayout* layout_ = nullptr;

    std::vector<float> xy_;
    std::vector<uint8_t> colors_; // r, g, b, a per vertex
    std::vector<float> uv_;
    std::vector<int> indices_;
    std::vector<Command> commands_;
    std::vector<Rect> clips_; // pixel rectangles; index 0 is "no clip"
    std::vector<int> clipStack_;
    std::vector<float> batchXy_;
    std::vector<uint8_t> batchColors_;
    std::vector<float> batchUv_;
    std::vector<int> batchIndices_;
    std::vector<float> zStack_;
    size_t lastBatches_ = 0;
};
