#pragma once
// The commands of sablecrest-data, the data inspector:
//
//   encipher-master <in.json> <out>   JSON file -> master data file (raw AES blocks)
//   decipher-master <in> [out.json]   master data file -> pretty JSON
//   decode-save <in> [out.json]       save file -> pretty JSON
//   encode-save <in.json> <out>       JSON file -> save file (Base64 of AES blocks)
//
// Keys come from the settings (master data key, save key) unless --key <16 characters> is
// given. Output without a path goes to standard output; files are replaced atomically. The
// enciphered forms hold the compact JSON of the parsed document, as the game writes them.
//
// Every failure (usage, missing or empty file, wrong key, not JSON, truncated file) writes one
// line to the error stream and gives a non-zero exit code: 2 for usage, 1 for the rest.
#include <iosfwd>
#include <string>
#include <vector>

class DataFileTool
{
  public:
    DataFileTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Runs one command line (without the program name); returns the exit code.
    int run(const std::vector<std::string>& args);

  private:
    int encipherMaster(const std::string& in, const std::string& out, const std::string& key);
    int decipherMaster(const std::string& in, const std::string& out, const std::string& key);
    int decodeSave(const std::string& in, const std::string& out, const std::string& key);
    int encodeSave(const std::string& in, const std::string& out, const std::string& key);

    // Reads a whole file; false (after reporting) when it is missing or empty.
    bool readInput(const std::string& path, std::string& bytes);
    int writeOutput(const std::string& path, const std::string& bytes);
    int fail(const std::string& message);

    std::ostream& out_;
    std::ostream& err_;
};
