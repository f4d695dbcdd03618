// The ranking state of the save document: what a ranking answer leaves behind, the season
// figures, the season rewards and the ranking map of the season.
#include "game/data/DataSerializer.h"
#include "tests/state/StateFixture.h"

namespace {

// Both helpers are static and keep no state; the pool the tests work on comes from StateFixture.
// One turns JSON text into the model handed to the pool, the other reduces a ranking to its uids
// for comparing.
class GameDataPoolRankingTest : public StateFixture
{
  protected:
    // EXPECT_NE is used because ASSERT macros can't stand in a function that returns a value. Text
    // that doesn't parse therefore fails the test with the text shown, but the null still goes on
    // to the caller.
    static DataModelPtr json(const std::string& text)
    {
        DataModelPtr m = DataModel::createWithJson(text);
        EXPECT_NE(m, nullptr) << text;
        return m;
    }
    // The order of the entries is kept, so comparing the result checks the order of a ranking as
    // well as its members. Entries must not be null.
    static std::vector<std::string> uids(const std::vector<DataModelPtr>& entries)
    {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            out.push_back(e->getString("uid"));
        }
        return out;
    }
};

// The document keys carry the numbers beside them: season 3 and period 2 lead to "ranking_3_2",
// the previous 3 and 1 to "prev_ranking_3_1". The bare 7 in the list stands for an entry that is
// not a model, and "score" is there to show that setRankingData leaves it alone.
constexpr const char* kFullAnswer = R"({
  "result_code": 0, "season": 3, "period": 2, "prev_season": 3, "prev_period": 1,
  "ranking_3_2": {"create_date": 1700000000,
                  "ranking_data": [{"uid": "a", "rank": 1, "score": 90}, 7,
                                   {"uid": "b", "rank": 2, "score": 80}]},
  "prev_ranking_3_1": {"create_date": 1690000000,
                       "ranking_data": [{"uid": "c", "rank": 1, "score": 50}]},
  "end_date": 1710000000, "score": 1234})";

TEST_F(GameDataPoolRankingTest, ARankingAnswerStoresBothRankings)
{
    pool.setRankingData(json(kFullAnswer));
    EXPECT_EQ(pool.getCurrentSeason(), 3);
    EXPECT_EQ(pool.getCurrentPeriod(), 2);
    EXPECT_EQ(pool.getPrevSeason(), 3);
    EXPECT_EQ(pool.getPrevPeriod(), 1);
    EXPECT_EQ(pool.getCurrentSeasonCreateDate(), 1700000000);
    EXPECT_EQ(uids(pool.getCurrentSeasonRanking()), (std::vector<std::string>{"a", "b"}))
        << "entries that are not models are skipped";
    EXPECT_EQ(uids(pool.getPrevSeasonRanking()), (std::vector<std::string>{"c"}));
    EXPECT_EQ(pool.getRankingScore(), 0) << "the season figures are setGAECommonInfo's";
}

// The cases run one after another on the same pool, with no reset between them. A case that
// overwrites something therefore fails itself and also the cases after it.
TEST_F(GameDataPoolRankingTest, PartsWithoutTheirDocumentKeepWhatWasStored)
{
    pool.setRankingData(json(kFullAnswer));
    struct Case
    {
        const char* name;
        const char* answer;
    };
    // In the first case period 3 asks for "ranking_3_3" and previous period 2 for
    // "prev_ranking_3_2", and neither is present. The periods must still read 2 and 1 afterwards,
    // so the numbers of an answer may only be stored together with their document.
    const Case cases[] = {
        {"documents named for other periods",
         R"({"season":3,"period":3,"prev_season":3,"prev_period":2,"ranking_3_2":{},"prev_ranking_3_1":{}})"},
        {"no season: the current part stops", R"({"period":3,"ranking_-1_3":{"ranking_data":[]}})"},
        {"negative previous period", R"({"prev_season":3,"prev_period":-1,"prev_ranking_3_-1":{}})"},
        {"document is not a model", R"({"season":3,"period":2,"ranking_3_2":[1,2]})"},
        {"empty answer", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool.setRankingData(json(c.answer));
        EXPECT_EQ(pool.getCurrentPeriod(), 2);
        EXPECT_EQ(pool.getPrevPeriod(), 1);
        EXPECT_EQ(uids(pool.getCurrentSeasonRanking()), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(uids(pool.getPrevSeasonRanking()), (std::vector<std::string>{"c"}));
    }
    // A null answer is accepted and leaves the stored season at 3.
    pool.setRankingData(nullptr);
    EXPECT_EQ(pool.getCurrentSeason(), 3);
}

// Season -1 rules out the current part, while the previous part with season 0 and period 0 is
// stored: zero is a valid number here and only negative ones are refused. The two parts of an
// answer are judged separately.
TEST_F(GameDataPoolRankingTest, OnlyThePreviousRankingMayArriveAlone)
{
    pool.setRankingData(json(R"({"season":-1,"prev_season":0,"prev_period":0,
                                 "prev_ranking_0_0":{"ranking_data":[{"uid":"z","rank":1,"score":0}]}})"));
    EXPECT_EQ(uids(pool.getPrevSeasonRanking()), (std::vector<std::string>{"z"}));
    EXPECT_TRUE(pool.getCurrentSeasonRanking().empty());
    // -1 means that no current ranking is stored, which differs from the 0 of a stored ranking
    // without a date.
    EXPECT_EQ(pool.getCurrentSeasonCreateDate(), -1);

    // A current document without "create_date" stores 0.
    pool.setRankingData(json(R"({"season":0,"period":0,"ranking_0_0":{"ranking_data":[]}})"));
    EXPECT_EQ(pool.getCurrentSeasonCreateDate(), 0);
}

// A ranking answer whose current ranking holds the one entry (JSON text).
std::string answerWithEntry(const std::string& entry)
{
    // The entry is pasted in unquoted, so a case can pass any JSON value, even a bare string.
    // Season and period match the key "ranking_1_1", so the document itself is accepted and the
    // entry alone decides the result.
    return R"({"season":1,"period":1,"ranking_1_1":{"ranking_data":[)" + entry + "]}}";
}

// Each answer replaces the list of the one before. After the second case one entry is stored, and
// the third expects 0, so an answer whose entries are all refused must still empty the list.
TEST_F(GameDataPoolRankingTest, EntriesOfTheWrongKindOrOutOfRangeAreLeftOut)
{
    struct Case
    {
        const char* entry;
        bool kept;
    };
    // A kept entry has a non-empty text as uid, a whole rank from 1 and a score that is not
    // negative, both numbers within int. "party" may be missing, but if present it has to be an
    // array. Numbers written as text, such as the rank "1", are refused and not converted.
    const Case cases[] = {
        {R"({"uid":"a","rank":1,"score":90})", true},
        {R"({"uid":"a","rank":2147483647,"score":2147483647,"party":[]})", true},
        {R"({"uid":"a","rank":1e300,"score":90})", false},
        {R"({"uid":"a","rank":0,"score":90})", false},
        {R"({"uid":"a","rank":1.5,"score":90})", false},
        {R"({"uid":"a","rank":"1","score":90})", false},
        {R"({"uid":"a","rank":1,"score":-1})", false},
        {R"({"uid":"a","rank":1,"score":[]})", false},
        {R"({"uid":"a","rank":1,"score":1e300})", false},
        {R"({"uid":"a","rank":1})", false},
        {R"({"uid":7,"rank":1,"score":90})", false},
        {R"({"uid":"","rank":1,"score":90})", false},
        {R"({"rank":1,"score":90})", false},
        {R"({"uid":"a","rank":1,"score":90,"party":{"name":"x"}})", false},
        {R"("a")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        pool.setRankingData(json(answerWithEntry(c.entry)));
        EXPECT_EQ(pool.getCurrentSeasonRanking().size(), c.kept ? 1u : 0u);
    }
}

// Each of the 150 entries carries the 10000-letter text four times: in "extra", the hero's name,
// "bag" and the slot's "extra". That makes 150 * 4 * 10000 = 6,000,000 bytes, the 6 MB named at
// the end of the test.
TEST_F(GameDataPoolRankingTest, StoredRankingsKeepWhatTheScreenShowsAndNoMore)
{
    const std::string longName(10000, 'n');
    // "é" is two bytes: a cut at 64 bytes of 63 "a" and "é" would split it.
    const std::string split = std::string(63, 'a') + "\xC3\xA9";
    std::string list;
    // Only the first entry gets the long uid. Entries arrive in rank order with scores falling
    // from 999 to 850, so the first hundred of the list are also the best hundred.
    for (int i = 1; i <= 150; ++i) {
        list += (i > 1 ? "," : "");
        list += R"({"uid":")" + (i == 1 ? longName : std::to_string(i)) + R"(","rank":)" +
                std::to_string(i) + R"(,"score":)" + std::to_string(1000 - i) +
                R"(,"extra":")" + longName + R"(","party":[)" +
                R"({"name":")" + longName + R"(","class":")" + split +
                R"(","level":12,"image_info":"hero","bag":")" + longName +
                R"(","slot_0":{"image":"w1","category":2,"extra":")" + longName + R"("}},)" +
                R"(5,{"name":"b"},{"name":"c"},{"name":"d"},{"name":"e"}]})";
    }
    pool.setRankingData(json(R"({"season":1,"period":1,"ranking_1_1":{"create_date":5,"ranking_data":[)" +
                             list + "]}}"));

    std::vector<DataModelPtr> entries = pool.getCurrentSeasonRanking();
    // The size is asserted, because the lines below index up to entry 99.
    ASSERT_EQ(entries.size(), 100u) << "the screen lists the top hundred";
    EXPECT_EQ(entries[99]->getInt("rank"), 100);
    EXPECT_EQ(entries[0]->getString("uid"), std::string(64, 'n'));
    EXPECT_FALSE(entries[0]->has("extra"));
    DataArray party = entries[0]->getArray("party");
    // Six elements were sent: the long-named hero, the 5, then b, c, d and e. The 5 has to go
    // before the limit of four is applied, otherwise only three heroes would remain and "d" would
    // not be the last.
    ASSERT_EQ(party.size(), 4u) << "non-models dropped, four heroes kept";
    DataModelPtr hero = party[0]->modelValue();
    EXPECT_EQ(hero->getString("name"), std::string(64, 'n'));
    EXPECT_EQ(hero->getString("class"), std::string(63, 'a')) << "a character is not split";
    // The answer sends the level and the slot's category as numbers, yet both can be read as text.
    EXPECT_EQ(hero->getString("level"), "12");
    EXPECT_EQ(hero->getString("image_info"), "hero");
    EXPECT_FALSE(hero->has("bag"));
    // A dot in the key leads into a nested model, here "image" inside "slot_0".
    EXPECT_EQ(hero->getString("slot_0.image"), "w1");
    EXPECT_EQ(hero->getString("slot_0.category"), "2");
    EXPECT_FALSE(hero->has("slot_0.extra"));
    EXPECT_EQ(party[3]->modelValue()->getString("name"), "d");
    // With 100 entries kept, the limit leaves each of them fewer than 1000 bytes on average.
    EXPECT_LT(pool.serialize().size(), 100000u) << "long texts do not grow the save (6 MB whole)";
}

TEST_F(GameDataPoolRankingTest, NothingStoredReadsAsDefaults)
{
    // 0 is also a season an answer can carry, so this getter alone does not tell an empty pool
    // from season 0.
    EXPECT_EQ(pool.getCurrentSeason(), 0);
    EXPECT_EQ(pool.getCurrentPeriod(), 0);
    EXPECT_EQ(pool.getPrevSeason(), 0);
    EXPECT_EQ(pool.getPrevPeriod(), 0);
    EXPECT_EQ(pool.getCurrentSeasonCreateDate(), -1);
    EXPECT_TRUE(pool.getCurrentSeasonRanking().empty());
    EXPECT_TRUE(pool.getPrevSeasonRanking().empty());
    // A ranking stored without its season and period is not shown.
    pool.setData(json(R"({"current_ranking":{"ranking_data":[{"uid":"a"}]}})"), "ranking_data");
    EXPECT_TRUE(pool.getCurrentSeasonRanking().empty());
}

TEST_F(GameDataPoolRankingTest, CommonInfoTakesTheSeasonFiguresOfAnAnswer)
{
    // The figures change their keys on the way in: "season" is stored as "current_season" and
    // "end_date" as "season_end_date".
    pool.setGAECommonInfo(json(R"({"season":4,"end_date":1710000000,"score":250})"));
    EXPECT_EQ(pool.getInt("current_season"), 4);
    EXPECT_EQ(pool.getInt("season_end_date"), 1710000000);
    EXPECT_EQ(pool.getRankingScore(), 250);
    pool.setGAECommonInfo(json(R"({"result_code":0})"));
    // The fallback -5 shows that the key exists and holds 0. Figures missing from an answer are
    // overwritten with 0, unlike in setRankingData, which keeps what it had.
    EXPECT_EQ(pool.getInt("current_season", -5), 0);
    EXPECT_EQ(pool.getRankingScore(), 0);
    pool.setGAECommonInfo(nullptr);
    EXPECT_EQ(pool.getInt("current_season", -5), 0);
}

// Each call looks up an amount in the master data, adds it to the purse and sets a flag for the
// given season.
TEST_F(GameDataPoolRankingTest, SeasonRewardsPayOnceFlagsPerSeason)
{
    GameContext::getInstance().setMasterData(json(R"({"BalanceData":{"Reward":{
        "RADAR":{"gold":5000,"dia":30}, "RADAR2":{"gold":10000,"dia":50}, "RADAR3":{"dia":100}}}})"));
    pool.setRankClearReward(2);
    EXPECT_EQ(pool.getGold(), 5000);
    EXPECT_EQ(pool.getDia(), 30);
    pool.setRankGetReward(2);
    pool.setRankInReward(2);
    // The two calls together add 10000 gold and 50 + 100 dia: 5000 + 10000 = 15000 and 30 + 150 =
    // 180. RADAR3 has no "gold", which counts as none.
    EXPECT_EQ(pool.getGold(), 15000);
    EXPECT_EQ(pool.getDia(), 180);
    EXPECT_TRUE(pool.isRankClearReward(2));
    EXPECT_TRUE(pool.isRankGetReward(2));
    EXPECT_TRUE(pool.isRankInReward(2));
    EXPECT_FALSE(pool.isRankInReward(3));
    // The season number is part of the key, so season 2 sets "rank_i2" and season 3 stays unpaid.
    EXPECT_EQ(pool.getInt("reward.rank_i2"), 1);

    // Without the reward in the master data nothing is paid and no flag is set.
    GameContext::getInstance().setMasterData(json(R"({"BalanceData":{}})"));
    pool.setRankInReward(3);
    EXPECT_FALSE(pool.isRankInReward(3));
    EXPECT_EQ(pool.getDia(), 180);
}

TEST_F(GameDataPoolRankingTest, TheRankingMapFollowsTheSeasonWhileLoggedIn)
{
    struct Case
    {
        int season;
        int map;
    };
    // The expected maps follow 100 + season % 4: 5 gives 101, 3 gives 103, 4 wraps round to 100.
    // Season -1 gives 99, because the remainder of a negative number is negative in C++.
    for (const Case& c : {Case{5, 101}, Case{0, 100}, Case{3, 103}, Case{4, 100}, Case{-1, 99}}) {
        SCOPED_TRACE(c.season);
        pool.setData(json("{\"season\":" + std::to_string(c.season) + "}"), "ranking_data");
        EXPECT_EQ(pool.getNowRankMapID(), c.map);
    }

    // A login answer tells the running season before any ranking was fetched; a ranking of
    // an earlier season does not take the map back.
    pool.remove("ranking_data");
    pool.setGAECommonInfo(json(R"({"season":5})"));
    EXPECT_EQ(pool.getCurrentSeason(), 5);
    EXPECT_EQ(pool.getNowRankMapID(), 101);
    pool.setData(json(R"({"season":4})"), "ranking_data");
    // The higher of the two seasons counts: the login's 5 wins over the ranking's 4, and the
    // ranking's 6 wins over the login's 5.
    EXPECT_EQ(pool.getCurrentSeason(), 5);
    pool.setData(json(R"({"season":6})"), "ranking_data");
    EXPECT_EQ(pool.getCurrentSeason(), 6) << "the ranking answer is newer than the login";
    // Without the login's season the ranking data alone sets the season for the map checks below.
    pool.remove("current_season");

    GameContext::getInstance().setMasterData(json(R"({"Stage":{"Map":{
        "1":{"id":1},"2":{"id":2},"100":{"id":100},"101":{"id":101}}}})"));
    pool.setData(json(R"({"season":5})"), "ranking_data");
    // Map 104 is not in this master data. The two reads below give different maps with no
    // setCurrentMap between them, so the replacement is chosen on reading, from the login state at
    // that moment, and is not stored.
    pool.setCurrentMap(104);
    EXPECT_EQ(pool.getCurrentMap()->getInt("id"), 1) << "not logged in";
    GameContext::getInstance().setLoggedIn(true);
    EXPECT_EQ(pool.getCurrentMap()->getInt("id"), 101);
    // An ordinary map that exists is returned as set, even while logged in with a season running.
    pool.setCurrentMap(2);
    EXPECT_EQ(pool.getCurrentMap()->getInt("id"), 2);
}

TEST_F(GameDataPoolRankingTest, RankingPlayOpensAfterTheSecondDungeonOnlyWhileLoggedIn)
{
    GameDataPool::RuleHooks hooks;
    // The flags stand for dungeons in order, so index 1 is the second one. It is already cleared
    // here, which leaves the missing login as the only reason for the first refusal.
    hooks.getClearState = [](int) { return std::vector<bool>{true, true, false}; };
    pool.setRuleHooks(hooks);
    EXPECT_FALSE(pool.isRadarUnlock());
    GameContext::getInstance().setLoggedIn(true);
    EXPECT_TRUE(pool.isRadarUnlock());
    // Now the second dungeon is open while the login remains, so each of the two conditions is
    // shown to block by itself.
    hooks.getClearState = [](int) { return std::vector<bool>{true, false}; };
    pool.setRuleHooks(hooks);
    EXPECT_FALSE(pool.isRadarUnlock());
}

} // namespace
