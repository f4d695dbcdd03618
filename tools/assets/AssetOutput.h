#pragma once
// Where generated files go. Every file is written under the resource folder through this class,
// which records it for the manifest and keeps a copy of each image for the contact sheets.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/assets/Image.h"

class AssetOutput
{
  public:
    AssetOutput(std::string resDir, uint32_t seed);

    // Paths are relative to the resource folder ("char/char_m01.png"). Each returns false when the
    // file could not be written; the failure is also counted. A path already written is skipped
    // (returns true), so the first generator to claim a name wins. A name that could leave the
    // resource folder (absolute, "..", empty parts) is refused and counted as a failure.
    bool png(const std::string& rel, const Image& image, const std::string& family);
    bool jpeg(const std::string& rel, const Image& image, const std::string& family);
    bool wav(const std::string& rel, const std::vector<float>& samples, int rate);
    bool text(const std::string& rel, const std::string& content);
    bool has(const std::string& rel) const { return written_.count(rel) != 0; }

    // A generator seeded from the global seed and the name, so one file's randomness does not
    // depend on which other files were generated before it.
    std::mt19937 rng(const std::string& name) const;

    const std::string& resDir() const { return resDir_; }
    const std::set<std::string>& written() const { return written_; }
    int failures() const { return failures_; }
    // Images by family, in the order written ("characters" -> [(path, image)...]).
    const std::map<std::string, std::vector<std::pair<std::string, Image>>>& families() const
    {
        return families_;
    }

  private:
    // The common path of png and jpeg: refuse unsafe paths, write each file once, remember its
    // family for the contact sheets.
    bool writeImage(const std::string& rel, const Image& picture, const std::string& family,
                    bool (*write)(const std::string&, const Image&));
    bool refuse(const std::string& rel);
    bool claim(const std::string& rel, bool ok);

    std::string resDir_;
    uint32_t seed_;
    std::set<std::string> written_;
    std::map<std::string, std::vector<std::pair<std::string, Image>>> families_;
    int failures_ = 0;
    std::set<std::string> failedFolders_; // reported once each
};

// True for "a/b.png"; false for absolute paths, "..", "." or empty parts, backslashes, colons.
bool isSafeRelativePath(const std::string& rel);

// 64-bit FNV-1a, used for seeds and for the input stamp.
uint64_t fnv1a(const std::string& bytes, uint64_t hash = 1469598103934665603ull);
