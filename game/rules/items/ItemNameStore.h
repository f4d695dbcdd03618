#pragma once
// The name table of catalogue-free items (the developer tools' test items): 157 rows of name,
// slot type, category and rarity compiled into the program.
#include "game/data/DataModel.h"

#include <string_view>

class ItemNameStore
{
  public:
    struct NameRow
    {
        std::string_view name;
        int type;
        int category;
        int rarity;
        int sub;
        int ex1;
        int ex2;
        int ex3;
    };

    // A record with "name", "sub", "ex1", "ex2", "ex3" of one row drawn uniformly among those of
    // the type, category and rarity; null when no row matches.
    static DataModelPtr generateNameData(int type, int category, int rarity);

    static int getRowCount();
    // The row at index (0 .. getRowCount() - 1), or null.
    static const NameRow* getRow(int index);
};
