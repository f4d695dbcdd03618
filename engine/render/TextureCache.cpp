/*
 * Maps names to shared textures, loading through the search path on a miss. The key is the name as
 * given, so two names for one file give two textures.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/FileUtil.h"

TextureCache& TextureCache::getInstance()
{
    // Never deleted, so no texture is released from here during static destruction.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

TexturePtr TextureCache::getTexture(const std::string& name)
{
    if (name.empty()) {
        return nullptr;
    }
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        return it->second;
    }
    std::string path = FileUtil::getInstance().fullPathForFilename(name);
    TexturePtr texture = Texture::createFromFile(path);
    if (texture) {
        textures_[name] = texture;
    }
    return texture;
}

void TextureCache::addTexture(const std::string& name, const TexturePtr& texture)
{
    if (texture) {
        textures_[name] = texture;
    }
}

bool TextureCache::hasTexture(const std::string& name) const
{
    return textures_.count(name) != 0;
}

void TextureCache::removeUnused()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the map holds the only share.
        if (it->second.use_count() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::clear()
{
    // Holders keep their textures; the next getTexture loads a separate copy.
    textures_.clear();
}
