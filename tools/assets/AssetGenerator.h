#pragma once
// Runs every generator in turn and writes the manifest and the contact sheets. The inputs and
// the output folders are checked first: a missing or broken input or a folder that cannot be
// written ends the run before anything is written, with one line in GeneratorReport::error.
#include <cstdint>
#include <functional>
#include <string>

struct GeneratorOptions
{
    std::string resDir;
    std::string assetsDir;
    std::string masterJson; // empty: only the fixed sets are made; named, it must be JSON
    std::string contactDir; // empty: no contact sheets
    uint32_t seed = 1;
    bool force = false; // regenerate even when the input stamp matches
    // Told as each stage starts (index from 1 of count), for a progress line.
    std::function<void(int index, int count, const std::string& stage)> onStage;
};

struct GeneratorReport
{
    bool upToDate = false;
    bool masterLoaded = false;
    int files = 0;
    int failures = 0;
    std::string error; // why nothing was generated; empty when the run went ahead
};

GeneratorReport runGenerator(const GeneratorOptions& options);
