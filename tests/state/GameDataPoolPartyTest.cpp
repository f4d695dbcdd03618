/*
 * Checks the four party slots, which store hero uids as text and are resolved against the owned
 * heroes on each read. A hero stands in one slot at most, so placing it again moves, swaps or
 * removes it. Empty slots are filled by supporters "npc_0", "npc_1" and so on for the full party,
 * while the player's own party, its average level and its indexes leave supporters out.
 */
#include "tests/state/StateFixture.h"

namespace {

class PartyTest : public StateFixture
{
  protected:
    void addHeroes(int count)
    {
        for (int uid = 1; uid <= count; ++uid) {
            // The level is ten times the uid, which gives the average test known figures.
            pool.addHero(makeHero(uid, uid * 10));
        }
    }

    static std::vector<int> uids(const std::vector<DataModelPtr>& heroes)
    {
        std::vector<int> ids;
        for (const DataModelPtr& hero : heroes) {
            ids.push_back(hero->getInt("uid"));
        }
        return ids;
    }
};

struct SetPartyCase
{
    const char* name;
    std::vector<std::string> before;
    std::string uid;
    int slot;
    std::vector<std::string> after;
};

TEST_F(PartyTest, SetPartyHeroPlacesRemovesAndSwaps)
{
    const SetPartyCase cases[] = {
        {"place into empty slot", {"", "", "", ""}, "1", 0, {"1", "", "", ""}},
        {"same slot takes it out", {"1", "", "", ""}, "1", 0, {"", "", "", ""}},
        {"replacing drops the former hero", {"1", "", "", ""}, "2", 0, {"2", "", "", ""}},
        {"swap with occupied slot", {"1", "", "2", ""}, "1", 2, {"2", "", "1", ""}},
        {"move into empty slot", {"1", "", "", ""}, "1", 3, {"", "", "", "1"}},
        {"slot out of range is ignored", {"1", "", "", ""}, "2", 4, {"1", "", "", ""}},
        {"negative slot is ignored", {"1", "", "", ""}, "2", -1, {"1", "", "", ""}},
    };
    for (const SetPartyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No heroes are added here, so the slots change by id alone, without a check that the hero
        // is owned.
        setSlots(c.before);
        pool.setPartyHero(c.uid, c.slot);
        EXPECT_EQ(slots(), c.after);
    }
}

TEST_F(PartyTest, TogglingTheSameSlotPutsTheHeroBack)
{
    addHeroes(1);
    pool.setPartyHero("1", 0);
    pool.setPartyHero("1", 0);
    EXPECT_EQ(pool.getPartyHero(0), nullptr);
    pool.setPartyHero("1", 0);
    ASSERT_NE(pool.getPartyHero(0), nullptr);
    EXPECT_EQ(pool.getPartyHero(0)->getInt("uid"), 1);
}

TEST_F(PartyTest, SupportersFillEmptySlotsInOrder)
{
    addHeroes(2);
    setSlots({"1", "", "2", ""});
    DataModelPtr npc0 = makeHero(900);
    DataModelPtr npc1 = makeHero(901);
    pool.setData(npc0, "npc_0");
    pool.setData(npc1, "npc_1");

    // Supporters are numbered by empty slot, not by slot number: slot 1 takes npc_0 and slot 3
    // takes npc_1.
    EXPECT_EQ(uids(pool.getCurrentParty()), (std::vector<int>{1, 900, 2, 901}));
    EXPECT_EQ(uids(pool.getMyParty()), (std::vector<int>{1, 2}));
    // The index counts within the player's own party without gaps, so the hero in slot 2 has index
    // 1.
    EXPECT_EQ(pool.getPartyIndex(pool.getPartyHero(2)), 1);
    EXPECT_EQ(pool.getPartyIndex(makeHero(7)), -1);
    EXPECT_EQ(pool.getPartyIndex(nullptr), -1);
    EXPECT_EQ(pool.getSupporter(1), npc1);
    EXPECT_EQ(pool.getSupporter(2), nullptr);
}

TEST_F(PartyTest, MissingSupporterLeavesTheSlotOut)
{
    addHeroes(1);
    setSlots({"", "1", "", ""});
    pool.setData(makeHero(900), "npc_0");
    // Slot 2's supporter would be npc_1 and slot 3's npc_2: neither exists.
    EXPECT_EQ(uids(pool.getCurrentParty()), (std::vector<int>{900, 1}));
}

TEST_F(PartyTest, UnknownIdsInSlotsCountAsEmpty)
{
    addHeroes(1);
    setSlots({"1", "42", "", ""});
    EXPECT_EQ(pool.getPartyHero(1), nullptr);
    EXPECT_EQ(uids(pool.getMyParty()), (std::vector<int>{1}));
}

TEST_F(PartyTest, AverageLevelIsTruncatedAndOneWhenEmpty)
{
    // An empty party must not divide by zero.
    EXPECT_EQ(pool.getMyPartyAvgLevel(), 1);
    addHeroes(3); // levels 10, 20, 30
    pool.getData("heros.3")->setInt(31, "level");
    setSlots({"1", "2", "3", ""});
    EXPECT_EQ(pool.getMyPartyAvgLevel(), 20); // 61 / 3
}

TEST_F(PartyTest, AllHeroesListsThePartyFirst)
{
    addHeroes(4);
    setSlots({"", "3", "", "1"});
    // Slot order comes first (3, then 1), followed by the remaining heroes in stored order, with
    // nobody listed twice.
    EXPECT_EQ(uids(pool.getAllHero()), (std::vector<int>{3, 1, 2, 4}));
}

} // namespace
