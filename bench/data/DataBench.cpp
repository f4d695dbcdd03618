// Prints each measurement and then the ratios to the peers measured in the same run:
//   parse ratio   = value tree parse time / rapidjson in place on a copy   (goal <= 1.5),
//                   warm (a loop in one process) and cold (a fresh process per parse);
//                   the ratio to rapidjson's plain parse is printed for information
//   lookup        = ns per three-segment getInt                            (goal < 100 ns)
//   decipher ratio = OpenSSL raw EVP time / DataEncryption::decrypt time   (goal >= 0.9)
//
// Every figure is the median of kRepetitions repetitions, and the repetitions of all the
// benchmarks run interleaved in random order (unless the command line says otherwise), so a
// burst of load on a shared machine falls on both sides of a ratio instead of on one.
#include "engine/base/Random.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kKey = "Bench-Key-16byte";
constexpr size_t kDocumentSize = 2 * 1024 * 1024;
constexpr int kRepetitions = 11;

// A document shaped like the game's own: many item and hero records with short keys, whole
// and fractional numbers, texts (some Japanese), nested effect lists.
std::string makeDocument()
{
    Random& random = Random::getInstance();
    random.seed(2024);
    const char* names[] = {"Iron Sword", "勇者の剣", "Leather Armor", "Silver Helm", "Boots"};
    DataModelPtr root = DataModel::create();
    DataModelPtr items = DataModel::create();
    root->setData(items, "item_list");
    root->setInt(123456, "gold");
    for (int uid = 1; root->serialize(false).size() < kDocumentSize; ++uid) {
        for (int batch = 0; batch < 500; ++batch, ++uid) {
            DataModelPtr item = DataModel::create();
            item->setInt(uid, "uid");
            item->setString(names[random.nextInt(0, 4)], "name");
            item->setString("res/icon/item_" + std::to_string(random.nextInt(1, 300)) + ".png",
                            "image");
            item->setInt(random.nextInt(0, 3), "rarity");
            item->setInt(random.nextInt(0, 6), "type");
            item->setInt(random.nextInt(1, 99), "require_level");
            item->setInt(random.nextInt(1, 40), "mainEffect");
            item->setDouble(random.nextInt(1, 100000) / 100.0, "mainValue");
            DataArray subs;
            for (int i = random.nextInt(0, 4); i > 0; --i) {
                DataModelPtr sub = DataModel::create();
                sub->setInt(random.nextInt(1, 60), "effect");
                sub->setDouble(random.nextReal() * 50.0, "value");
                subs.push_back(DataValue::createModel(sub));
            }
            item->setArray(subs, "sub_effect");
            item->setInt(random.nextInt(0, 50000), "score");
            items->setData(item, std::to_string(uid));
        }
    }
    return root->serialize(false);
}

const std::string& document()
{
    static const std::string text = makeDocument();
    return text;
}

// A document shaped like the master data's message table: keys with a Japanese and an English
// text each, most of them a sentence long.
std::string makeTextDocument()
{
    Random& random = Random::getInstance();
    random.seed(2025);
    const char* jp[] = {"ダンジョンに挑戦しますか？", "装備を売却しました。", "勇者は力を得た！",
                        "所持金が足りません。通常より多くのゴールドが必要です。"};
    const char* en[] = {"Do you want to enter the dungeon?", "The equipment was sold.",
                        "The hero grew stronger!", "Not enough gold. You need more than usual."};
    DataModelPtr root = DataModel::create();
    DataModelPtr japanese = DataModel::create();
    DataModelPtr english = DataModel::create();
    for (int id = 0; root->serialize(false).size() < kDocumentSize; id += 200) {
        for (int i = id; i < id + 200; ++i) {
            std::string key = "DL_MESSAGE_" + std::to_string(i);
            int pick = random.nextInt(0, 3);
            japanese->setString(std::string(jp[pick]) + " (" + std::to_string(i) + ")", key);
            english->setString(std::string(en[pick]) + " (" + std::to_string(i) + ")", key);
        }
        DataModelPtr data = DataModel::create();
        data->setData(japanese, "jp");
        data->setData(english, "en");
        root->setData(data, "Language");
    }
    return root->serialize(false);
}

const std::string& textDocument()
{
    static const std::string text = makeTextDocument();
    return text;
}

const std::string& documentNamed(const std::string& name)
{
    return name == "texts" ? textDocument() : document();
}

// All parse benchmarks time what a caller gets, a usable tree, and its release: the model
// and the document are made and destroyed inside each iteration. Every side reads the same
// text with the same strictness (rapidjson's default grammar, no comments, no trailing commas,
// no NaN) into correctly rounded numbers.
//
// Our reader works in place on a copy of the text; the copy is made inside parseJson and so is
// timed. Its peer is rapidjson's own document parsed in place on a copy made in the loop (the
// same work: copy, in-place reading, a tree, its release). rapidjson's plain parse, which reads
// the text where it is and copies each string out, is printed beside them for information.
void ParseIntoValueTree(benchmark::State& state, const std::string& name)
{
    const std::string& text = documentNamed(name);
    for (auto _ : state) {
        DataModelPtr model = DataSerializer::parseJson(text);
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseIntoValueTree, records, std::string("records"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(ParseIntoValueTree, texts, std::string("texts"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

// rapidjson in place on a copy of the text, the copy timed: the fair peer of ours.
bool parseRapidjsonInPlace(const std::string& text)
{
    std::string copy(text);
    rapidjson::Document doc;
    doc.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(copy.data());
    return doc.IsObject();
}

// rapidjson reading the text where it is (for information).
bool parseRapidjsonPlain(const std::string& text)
{
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
    return doc.IsObject();
}

void ParseRapidjsonInPlace(benchmark::State& state, const std::string& name)
{
    const std::string& text = documentNamed(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseRapidjsonInPlace(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseRapidjsonInPlace, records, std::string("records"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(ParseRapidjsonInPlace, texts, std::string("texts"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

void ParseRapidjsonPlain(benchmark::State& state, const std::string& name)
{
    const std::string& text = documentNamed(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseRapidjsonPlain(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseRapidjsonPlain, records, std::string("records"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(ParseRapidjsonPlain, texts, std::string("texts"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

void PathLookupThreeSegments(benchmark::State& state)
{
    DataModelPtr root = DataModel::create();
    for (int i = 0; i < 30; ++i) {
        root->setInt(i, "key_" + std::to_string(i));
    }
    DataModelPtr heros = DataModel::create();
    for (int i = 0; i < 30; ++i) {
        DataModelPtr hero = DataModel::create();
        for (int k = 0; k < 25; ++k) {
            hero->setInt(k, "stat_" + std::to_string(k));
        }
        hero->setInt(42, "level");
        heros->setData(hero, std::to_string(1000 + i));
    }
    root->setData(heros, "heros");
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->getInt("heros.1017.level"));
    }
}
BENCHMARK(PathLookupThreeSegments)->Repetitions(kRepetitions)->ReportAggregatesOnly();

const std::string& cipherText()
{
    static const std::string bytes =
        DataEncryption::encrypt(document().substr(0, kDocumentSize), kKey);
    return bytes;
}

void DecipherWithDataEncryption(benchmark::State& state)
{
    const std::string& bytes = cipherText();
    for (auto _ : state) {
        std::string plain = DataEncryption::decrypt(bytes, kKey);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecipherWithDataEncryption)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

// The save file's path: the same enciphered bytes as Base64 text, decoded and deciphered.
// Not a goal figure (the peer has no Base64 step); printed to show what decoding adds.
void DecipherSaveTextWithBase64(benchmark::State& state)
{
    static const std::string text = DataEncryption::encodeBase64(cipherText());
    for (auto _ : state) {
        std::string plain = DataEncryption::decryptWithBase64(text, kKey);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cipherText().size()));
}
BENCHMARK(DecipherSaveTextWithBase64)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

// OpenSSL alone: one EVP pass over the same bytes into a buffer made beforehand. Our decrypt
// does what its contract adds on top: it makes the result string and cuts it at the first
// zero byte, so the ratio counts that work against us.
void DecipherWithRawEvp(benchmark::State& state)
{
    const std::string& bytes = cipherText();
    std::vector<unsigned char> out(bytes.size());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        EVP_DecryptInit_ex(context, EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(kKey.data()), nullptr);
        EVP_CIPHER_CTX_set_padding(context, 0);
        int written = 0;
        EVP_DecryptUpdate(context, out.data(), &written,
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecipherWithRawEvp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

// The first parse in a fresh process, as the game does at boot: the node pool and the heap
// start empty, so what the warm loop hides (fresh pages, new slabs, the heap growing) is timed
// too. The parent writes both documents to files and starts one process per parse, all sides
// of a round in random order; each child reads its file, times one parse and the release of
// its result, and prints the nanoseconds.
constexpr int kColdRounds = 21;
const char* const kColdSides[] = {"ours", "in_place", "plain"};
const char* const kColdChildFlag = "--cold-child=";

int runColdChild(const std::string& spec)
{
    size_t colon = spec.find(':');
    std::string side = spec.substr(0, colon);
    std::ifstream file(spec.substr(colon + 1), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto start = std::chrono::steady_clock::now();
    bool ok = false;
    if (side == "ours") {
        DataModelPtr model = DataSerializer::parseJson(text);
        ok = model != nullptr;
    } else if (side == "in_place") {
        ok = parseRapidjsonInPlace(text);
    } else {
        ok = parseRapidjsonPlain(text);
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    return ok ? 0 : 1;
}

// Nanoseconds of one cold parse by a child process, or a negative number when it failed.
double coldParse(const std::string& self, const std::string& side, const std::string& path)
{
    std::string command = "'" + self + "' " + kColdChildFlag + side + ":'" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    long long ns = -1;
    if (std::fscanf(pipe, "%lld", &ns) != 1) {
        ns = -1;
    }
    return pclose(pipe) == 0 ? static_cast<double>(ns) : -1;
}

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {};
    }
    return {values[values.size() / 2], values.front(), values.back()};
}

// Runs the cold rounds and prints each side's time and the ratios, round by round paired.
void runColdParses(const std::string& self)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("sablecrest_bench_data_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::map<std::string, std::string> paths;
    for (const char* name : {"records", "texts"}) {
        paths[name] = (dir / (std::string(name) + ".json")).string();
        std::ofstream(paths[name], std::ios::binary) << documentNamed(name);
    }
    std::map<std::string, std::vector<double>> times; // "side/document" -> ns per round
    std::map<std::string, std::vector<double>> ratios;
    std::mt19937 shuffle(7);
    for (int round = 0; round < kColdRounds; ++round) {
        std::vector<std::pair<std::string, std::string>> order;
        for (const char* side : kColdSides) {
            for (const char* name : {"records", "texts"}) {
                order.emplace_back(side, name);
            }
        }
        std::shuffle(order.begin(), order.end(), shuffle);
        std::map<std::string, double> now;
        for (const auto& [side, name] : order) {
            now[side + "/" + name] = coldParse(self, side, paths[name]);
        }
        for (const char* name : {"records", "texts"}) {
            std::string doc(name);
            double ours = now["ours/" + doc];
            double inPlace = now["in_place/" + doc];
            double plain = now["plain/" + doc];
            if (ours <= 0 || inPlace <= 0 || plain <= 0) {
                continue;
            }
            times["ours/" + doc].push_back(ours);
            times["in_place/" + doc].push_back(inPlace);
            times["plain/" + doc].push_back(plain);
            ratios["in_place/" + doc].push_back(ours / inPlace);
            ratios["plain/" + doc].push_back(ours / plain);
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("\ncold: the first parse and release in a fresh process, %d rounds "
                "(median, range in brackets)\n",
                kColdRounds);
    for (const char* name : {"records", "texts"}) {
        std::string doc(name);
        if (times["ours/" + doc].empty()) {
            std::printf("cold %s: the child processes failed\n", name);
            continue;
        }
        for (const char* side : kColdSides) {
            Spread s = spreadOf(times[side + ("/" + doc)]);
            std::printf("cold %s, %-8s %7.2f ms [%.2f to %.2f]\n", name, side, s.median / 1e6,
                        s.low / 1e6, s.high / 1e6);
        }
    }
    for (const char* name : {"records", "texts"}) {
        std::string doc(name);
        Spread fair = spreadOf(ratios["in_place/" + doc]);
        Spread plain = spreadOf(ratios["plain/" + doc]);
        if (!ratios["in_place/" + doc].empty()) {
            std::printf("cold parse ratio, %s (value tree / rapidjson in place on a copy): %.2f "
                        "[%.2f to %.2f] (goal <= 1.5)\n",
                        name, fair.median, fair.low, fair.high);
            std::printf("cold parse ratio, %s (value tree / rapidjson plain parse): %.2f "
                        "[%.2f to %.2f] (for information)\n",
                        name, plain.median, plain.low, plain.high);
        }
    }
}

// Keeps each benchmark's time per iteration (in ns; the median of the repetitions) for the
// ratios printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && run.iterations > 0) {
                nanoseconds[run.run_name.function_name] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    bool runCold = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg(argv[i]);
        if (arg.starts_with(kColdChildFlag)) {
            return runColdChild(arg.substr(std::strlen(kColdChildFlag)));
        }
        runCold = runCold && arg != "--no-cold";
    }
    // Interleaved repetitions unless the command line chooses.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) != "--no-cold") {
            args.push_back(argv[i]);
        }
    }
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (char* arg : args) {
        chosen = chosen || std::string(arg).starts_with("--benchmark_enable_random_inter");
    }
    if (!chosen) {
        args.insert(args.begin() + 1, interleave.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    std::printf("documents: records %zu bytes, texts %zu bytes of JSON\n", document().size(),
                textDocument().size());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ns = reporter.nanoseconds;
    std::printf("\nwarm: the loop above, pool and heap kept between iterations (medians of "
                "%d repetitions)\n",
                kRepetitions);
    for (const char* name : {"records", "texts"}) {
        std::string ours = std::string("ParseIntoValueTree/") + name;
        std::string fair = std::string("ParseRapidjsonInPlace/") + name;
        std::string plain = std::string("ParseRapidjsonPlain/") + name;
        if (ns.count(ours) && ns.count(fair)) {
            std::printf("warm parse ratio, %s (value tree / rapidjson in place on a copy): %.2f "
                        "(goal <= 1.5)\n",
                        name, ns[ours] / ns[fair]);
        }
        if (ns.count(ours) && ns.count(plain)) {
            std::printf("warm parse ratio, %s (value tree / rapidjson plain parse): %.2f (for "
                        "information)\n",
                        name, ns[ours] / ns[plain]);
        }
    }
    if (ns.count("PathLookupThreeSegments")) {
        std::printf("three-segment lookup: %.1f ns (goal < 100 ns)\n",
                    ns["PathLookupThreeSegments"]);
    }
    if (ns.count("DecipherWithDataEncryption") && ns.count("DecipherWithRawEvp")) {
        std::printf("decipher ratio (raw OpenSSL / DataEncryption): %.2f (goal >= 0.9; peer "
                    "unchanged, one raw EVP pass into a ready buffer)\n",
                    ns["DecipherWithRawEvp"] / ns["DecipherWithDataEncryption"]);
    }
    if (ns.count("DecipherSaveTextWithBase64") && ns.count("DecipherWithRawEvp")) {
        std::printf("save text path, Base64 included (raw OpenSSL / decryptWithBase64): %.2f "
                    "(for information)\n",
                    ns["DecipherWithRawEvp"] / ns["DecipherSaveTextWithBase64"]);
    }
    if (runCold) {
        runColdParses(std::filesystem::read_symlink("/proc/self/exe").string());
    }
    benchmark::Shutdown();
    return 0;
}
