#pragma once
// The commands of sablecrest-data, the data inspector:
//
//   encipher-master <in.json> <out>   JSON file -> master data file (raw AES blocks)
//   decipher-master <in> [out.json]   master data file -> pretty JSON
//   decode-save <in> [out.json]       save file -> pretty JSON
//   encode-save <in.json> <out>       JSON file -> save file (Base64 of AES blocks)
//   make-item [--slot ...] [--save FILE] [out.json]
//                                     a named test item (TestItemMaker) as JSON, and with --save
//                                     added to that save's bag
//
// Keys come from the settings (master data key, save key) unless --key <16 characters> is
// given. "-" as a file name is standard input or output, and output without a path goes to
// standard output; files are replaced atomically. The enciphered forms hold the compact JSON
// of the parsed document, as the game writes them. The JSON shown is indented, ends with a
// newline, and prints whole numbers as integers (the game keeps every number as a double, so
// 500 and 500.0 are the same value to it, and encoding the output again gives the same file).
//
// Every failure (a bad command line, a missing or empty file, a folder given as a file, a
// wrong key, a text that is not JSON (with its line and column), a truncated file, a file far
// larger than any save or master data, such as /dev/zero) writes one
// line to the error stream and gives a non-zero exit code: 2 for the command line, 1 for the
// rest. --help lists the commands.
#include "game/data/DataModel.h"
#include "tools/data/TestItemMaker.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

class DataFileTool
{
  public:
    // Standard input is std::cin.
    DataFileTool(std::ostream& out, std::ostream& err);
    DataFileTool(std::ostream& out, std::ostream& err, std::istream& in);

    // Runs one command line (without the program name); returns the exit code.
    int run(const std::vector<std::string>& args);

  private:
    int encipherMaster(const std::string& in, const std::string& out, const std::string& key);
    int decipherMaster(const std::string& in, const std::string& out, const std::string& key);
    int decodeSave(const std::string& in, const std::string& out, const std::string& key);
    int encodeSave(const std::string& in, const std::string& out, const std::string& key);
    static CLI::App* addMakeItem(CLI::App& app, TestItemRequest& item, std::string& master,
                                 std::string& save, std::string& out);
    int makeTestItem(const TestItemRequest& request, const std::string& master,
                     const std::string& save, const std::string& out, const std::string& saveKey);

    // Reads a whole file ("-": standard input); false (after reporting) when it is missing,
    // a folder, unreadable, empty or larger than maxBytes (read no further than that).
    bool readInput(const std::string& path, size_t maxBytes, std::string& bytes);
    // The JSON object in text; null (after reporting where the text stops being JSON, or that
    // it is not an object) otherwise.
    DataModelPtr parseInput(const std::string& path, const std::string& text);
    int writeOutput(const std::string& path, const std::string& bytes);
    int fail(const std::string& message);

    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
};
