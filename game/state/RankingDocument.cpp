/*
 * Rebuilds a ranking document from a server answer by copying known members into fresh models, so
 * members not named here never reach the save. fromAnswer walks the list and hands each item to
 * cleanEntry, which checks the identifying values and passes the party's heroes to cleanHero. A
 * bad entry is dropped alone and does not spoil the rest of the list. Texts go through cutText and
 * numbers through readWhole, so the limits are applied in one place each.
 */
#include "game/state/RankingDocument.h"

#include <climits>
#include <cmath>
#include <iterator>

namespace {

// What a row draws of a ranked hero, as the server trims a submitted party.
constexpr const char* kHeroTexts[] = {"class", "image_info", "name", "level"};
constexpr const char* kWeaponTexts[] = {"image", "category"};

// In UTF-8 the second and later bytes of a character have 10 as their top two bits. ダ is E3 83 80:
// E3 starts it, 83 and 80 continue it.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A text member as the server sends it; numbers are accepted as their text, as the server
// turns them into text itself.
std::string textOf(const DataValuePtr& value)
{
    if (!value) {
        return "";
    }
    if (value->isString()) {
        return value->stringValue();
    }
    // A model, an array or any other kind becomes an empty text instead of rejecting the hero.
    return value->isDouble() || value->isInt() ? value->toString("") : "";
}

void copyTexts(const DataModelPtr& from, const DataModelPtr& to, const char* const* keys,
               size_t count)
{
    // Each key is written even when the source lacks it, as an empty text, so a stored hero or
    // weapon has all the listed members.
    for (size_t i = 0; i < count; ++i) {
        std::string text = textOf(from->get(keys[i], true));
        to->setString(RankingDocument::cutText(text, RankingDocument::kMaxTextBytes), keys[i]);
    }
}

} // namespace

// Steps back from the limit to the start of the character that straddles it. With a limit of 64
// and a three-byte character starting at offset 63, bytes 64 and 63 are looked at, and the result
// is 63 bytes long.
std::string RankingDocument::cutText(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes) {
        return text;
    }
    size_t end = bytes;
    // Reading text[end] is in range because the text is longer than the limit at this point.
    while (end > 0 && isContinuationByte(text[end])) {
        --end;
    }
    return text.substr(0, end);
}

bool RankingDocument::readWhole(const DataValuePtr& value, double low, double high, double& out)
{
    if (!value || !(value->isDouble() || value->isInt())) {
        return false;
    }
    double number = value->isInt() ? value->intValue() : value->doubleValue();
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high) {
        return false;
    }
    out = number;
    return true;
}

DataModelPtr RankingDocument::cleanHero(const DataModelPtr& hero)
{
    DataModelPtr kept = DataModel::create();
    copyTexts(hero, kept, kHeroTexts, std::size(kHeroTexts));
    // A hero without a weapon model gets no slot_0 at all, rather than one with empty texts.
    if (DataModelPtr weapon = hero->getData("slot_0")) {
        DataModelPtr slot = DataModel::create();
        copyTexts(weapon, slot, kWeaponTexts, std::size(kWeaponTexts));
        kept->setData(slot, "slot_0");
    }
    return kept;
}

DataModelPtr RankingDocument::cleanEntry(const DataValuePtr& entry)
{
    if (!entry || !entry->isModel()) {
        return nullptr;
    }
    const DataModelPtr& given = entry->modelValue();
    DataValuePtr uid = given->get("uid", true);
    double rank = 0.0;
    double score = 0.0;
    // Ranks start at 1 while a score may be 0. The upper bound on rank is what lets it be cast to
    // int32_t below without overflow.
    if (!uid || !uid->isString() || uid->stringValue().empty() ||
        !readWhole(given->get("rank", true), 1.0, INT32_MAX, rank) ||
        !readWhole(given->get("score", true), 0.0, INT32_MAX, score)) {
        return nullptr;
    }
    // A missing party is allowed and stored as an empty array; a party of another kind rejects the
    // whole entry.
    DataValuePtr party = given->get("party", true);
    if (party && !party->isArray()) {
        return nullptr;
    }
    DataModelPtr kept = DataModel::create();
    kept->setString(cutText(uid->stringValue(), kMaxTextBytes), "uid");
    kept->setInt(static_cast<int32_t>(rank), "rank");
    kept->setDouble(score, "score");
    DataArray heroes;
    if (party) {
        for (const DataValuePtr& hero : party->arrayValue()) {
            // The limit counts heroes kept, not items seen, so a null item in front of four heroes
            // does not push out the fourth.
            if (static_cast<int>(heroes.size()) == kPartySize) {
                break;
            }
            if (hero && hero->isModel()) {
                heroes.push_back(DataValue::createModel(cleanHero(hero->modelValue())));
            }
        }
    }
    kept->setArray(heroes, "party");
    return kept;
}

DataModelPtr RankingDocument::fromAnswer(const DataModelPtr& answered)
{
    if (!answered) {
        return nullptr;
    }
    DataModelPtr kept = DataModel::create();
    double created = 0.0;
    // The result is ignored on purpose: a missing or unusable date leaves created at 0.0, and the
    // ranking is still kept.
    readWhole(answered->get("create_date", true), INT32_MIN, INT32_MAX, created);
    kept->setInt(static_cast<int32_t>(created), "create_date");
    DataArray entries;
    DataValuePtr list = answered->get("ranking_data", true);
    if (list && list->isArray()) {
        for (const DataValuePtr& entry : list->arrayValue()) {
            // Rejected entries do not use up a place. The order is the server's; nothing is sorted
            // by rank here.
            if (static_cast<int>(entries.size()) == kShownEntries) {
                break;
            }
            if (DataModelPtr clean = cleanEntry(entry)) {
                entries.push_back(DataValue::createModel(clean));
            }
        }
    }
    // Written even when the list was missing or of the wrong kind, so such an answer yields a
    // document with an empty ranking, not null.
    kept->setArray(entries, "ranking_data");
    return kept;
}
