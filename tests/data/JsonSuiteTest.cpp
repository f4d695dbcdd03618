// Runs the parser over the third-party JSON conformance files: every file prefixed y_ must be
// accepted (whatever the root becomes), every n_ file rejected, and no file may crash it.
#include "game/data/DataSerializer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The strict parse itself, before the root is checked for being an object: wrapping the
// text as a member value makes any accepted root reach parseJson as an object.
bool strictParseAccepts(const std::string& text)
{
    if (DataSerializer::parseJson(text)) {
        return true;
    }
    return DataSerializer::parseJson("{\"root\":" + text + "}") != nullptr;
}

TEST(JsonSuite, AcceptsValidRejectsInvalidNeverCrashes)
{
    fs::path dir = fs::path(SABLECREST_TESTDATA_DIR) / "json-suite";
    if (!fs::is_directory(dir)) {
        GTEST_SKIP() << "JSON test suite not found at " << dir;
    }
    int accepted = 0;
    int rejected = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::string text = readBytes(entry.path());
        bool accepts = strictParseAccepts(text);
        if (name.starts_with("y_")) {
            EXPECT_TRUE(accepts) << name;
            ++accepted;
        } else if (name.starts_with("n_")) {
            EXPECT_FALSE(accepts) << name;
            ++rejected;
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
}

} // namespace
