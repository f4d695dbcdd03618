#pragma once
// Loaded textures by file name, so every sprite of one picture shares it. Names are resolved
// through the file search path.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

class TextureCache
{
  public:
    static TextureCache& getInstance();

    // The texture of the file (loaded on first use); null when it cannot be loaded. Failed
    // loads are not remembered, so a file that appears later loads then.
    TexturePtr getTexture(const std::string& name);
    // Registers a texture made by code under a name.
    void addTexture(const std::string& name, const TexturePtr& texture);
    bool hasTexture(const std::string& name) const;
    // Forgets textures no sprite uses any more.
    void removeUnused();
    void clear();

  private:
    TextureCache() = default;
    std::unordered_map<std::string, TexturePtr> textures_;
};
