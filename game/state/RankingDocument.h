#pragma once
// A ranking document as the save keeps it, made from the one a server answer carries. The
// answer is not trusted: an entry whose uid, rank or score is missing, of the wrong kind or out
// of range is left out; texts are cut to the server's 64 bytes; a party keeps the four heroes
// a row shows, each trimmed to what the row draws; the list keeps the rows the screen lists.
#include "game/data/DataModel.h"

#include <string>

class RankingDocument
{
  public:
    // Rows the ranking screen lists (the server's ranking size).
    static constexpr int kShownEntries = 100;
    // Bytes the server allows in a text of a ranked party (name, class, ...).
    static constexpr size_t kMaxTextBytes = 64;
    static constexpr int kPartySize = 4;

    // The document to store; null when `answered` is not a model.
    static DataModelPtr fromAnswer(const DataModelPtr& answered);
    // The entry to store, or null when it is to be left out.
    static DataModelPtr cleanEntry(const DataValuePtr& entry);
    // `text` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
    static std::string cutText(const std::string& text, size_t bytes);

  private:
    static DataModelPtr cleanHero(const DataModelPtr& hero);
    static bool readWhole(const DataValuePtr& value, double low, double high, double& out);
};
