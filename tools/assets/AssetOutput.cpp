/*
 * Writes generated files under the resource folder and keeps the books on them. Each write method
 * first refuses unsafe names, then skips paths already written, then writes and passes the outcome
 * to claim, which records the path or counts the failure. The hash here also gives each named file
 * its own random sequence.
 */
#include "tools/assets/AssetOutput.h"

#include <cstdio>

#include "tools/assets/FileWriters.h"

// Unsigned bytes matter: a signed char above 0x7f would extend its sign into the upper bits of the
// hash. The multiplication wraps modulo 2^64 by design.
uint64_t fnv1a(const std::string& bytes, uint64_t hash)
{
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

AssetOutput::AssetOutput(std::string resDir, uint32_t seed)
    : resDir_(std::move(resDir)), seed_(seed)
{
}

bool isSafeRelativePath(const std::string& rel)
{
    if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos ||
        rel.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The <= lets a trailing slash be caught: for "a/" start becomes 2, the size, and the empty
    // last part is refused.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        std::string part =
            rel.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

bool AssetOutput::refuse(const std::string& rel)
{
    if (isSafeRelativePath(rel)) {
        return false;
    }
    std::fprintf(stderr, "sablecrest-assets: refusing the file name \"%s\"\n", rel.c_str());
    ++failures_;
    return true;
}

// A failed path is not recorded, so a later call may try it again.
bool AssetOutput::claim(const std::string& rel, bool ok)
{
    if (!ok) {
        // A folder that cannot be written fails every file in it: say so once per folder.
        std::string folder = rel.substr(0, rel.find_last_of('/') + 1);
        if (failedFolders_.insert(folder).second) {
            std::fprintf(stderr, "sablecrest-assets: cannot write into %s/%s (first: %s)\n",
                         resDir_.c_str(), folder.c_str(), rel.c_str());
        }
        ++failures_;
        return false;
    }
    written_.insert(rel);
    return true;
}

bool AssetOutput::png(const std::string& rel, const Image& image, const std::string& family)
{
    return writeImage(rel, image, family, writePng);
}

bool AssetOutput::jpeg(const std::string& rel, const Image& image, const std::string& family)
{
    return writeImage(rel, image, family, writeJpeg);
}

bool AssetOutput::writeImage(const std::string& rel, const Image& picture,
                             const std::string& family,
                             bool (*write)(const std::string&, const Image&))
{
    if (refuse(rel)) {
        return false;
    }
    if (has(rel)) {
        return true;
    }
    if (!family.empty()) {
        // Stored before the write, so the contact sheet shows the picture even if the file fails.
        families_[family].emplace_back(rel, picture);
    }
    return claim(rel, write(resDir_ + "/" + rel, picture));
}

bool AssetOutput::wav(const std::string& rel, const std::vector<float>& samples, int rate)
{
    if (refuse(rel)) {
        return false;
    }
    if (has(rel)) {
        return true;
    }
    return claim(rel, writeWav(resDir_ + "/" + rel, samples, rate));
}

bool AssetOutput::text(const std::string& rel, const std::string& content)
{
    if (refuse(rel)) {
        return false;
    }
    if (has(rel)) {
        return true;
    }
    return claim(rel, writeBytes(resDir_ + "/" + rel, content));
}

std::mt19937 AssetOutput::rng(const std::string& name) const
{
    // The seed changes the starting value and the name is hashed on top. Both halves of the hash
    // are then folded into the 32 bits used as seed. Calling again with the same name restarts the
    // same sequence.
    uint64_t h = fnv1a(name, 1469598103934665603ull ^ seed_);
    return std::mt19937(static_cast<uint32_t>(h ^ (h >> 32)));
}
