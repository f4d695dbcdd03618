#pragma once
// The look of one character: a body family, five colours and optional features. Looks come from
// assets/characters/looks.txt by id; an unlisted id gets a look guessed from the words in it.
#include <map>
#include <set>
#include <string>

#include "tools/assets/Image.h"

struct CharacterLook
{
    std::string family = "human";
    Rgba main, second, skin, hair, accent;
    std::set<std::string> flags;
    bool has(const char* flag) const { return flags.count(flag) != 0; }
};

class CharacterLooks
{
  public:
    explicit CharacterLooks(const std::string& assetsDir);
    // The listed look, or one guessed from the id.
    CharacterLook lookFor(const std::string& id) const;

  private:
    std::map<std::string, CharacterLook> looks_;
};
