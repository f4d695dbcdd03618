#pragma once
// The resource files the master data names, as paths below the resource folder ("char/...",
// "icon/...", "map/...", "bgm/...", "se/..."), each with the document path that names it.
#include "game/data/DataModel.h"

#include <string>
#include <vector>

struct NamedResource
{
    std::string file;    // path below res/, e.g. "char/char_m01.png"
    std::string namedAt; // dotted path of the document member that names it
};

class ContentResources
{
  public:
    // Every file named by character looks, catalogue icons, icon entries, dungeon backgrounds,
    // music and sound entries; in document order, without repeats.
    static std::vector<NamedResource> list(const DataModel& document);
    // The entries of list() whose file is not below resourceFolder.
    static std::vector<NamedResource> missing(const DataModel& document,
                                              const std::string& resourceFolder);
};
