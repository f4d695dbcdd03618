#pragma once
// Runs every generator in turn and writes the manifest and the contact sheets.
#include <cstdint>
#include <string>

struct GeneratorOptions
{
    std::string resDir;
    std::string assetsDir;
    std::string masterJson; // may be empty or absent: then only the fixed sets are made
    std::string contactDir; // empty: no contact sheets
    uint32_t seed = 1;
    bool force = false; // regenerate even when the input stamp matches
};

struct GeneratorReport
{
    bool upToDate = false;
    bool masterLoaded = false;
    int files = 0;
    int failures = 0;
};

GeneratorReport runGenerator(const GeneratorOptions& options);
