// Prints each measurement and then the ratios to the peers measured in the same run:
//   parse ratio   = value tree parse time / rapidjson document parse time (goal <= 1.5)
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

#include <cstdio>
#include <map>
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

// Both parse benchmarks time what a caller gets, a usable tree, and its release: the model
// and the document are made and destroyed inside each iteration. The peer is rapidjson's own
// document with its default allocator, reading the same text with the same strictness
// (rapidjson's default grammar, no comments, no trailing commas, no NaN) and correctly
// rounded numbers, as ours are. Our reader works in place on a copy of the text; the copy is
// made inside parseJson and so is timed, while the peer parses the text where it is.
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

// The same strict, full-precision reading into rapidjson's own document.
void ParseIntoRapidjsonDocument(benchmark::State& state, const std::string& name)
{
    const std::string& text = documentNamed(name);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseIntoRapidjsonDocument, records, std::string("records"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(ParseIntoRapidjsonDocument, texts, std::string("texts"))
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
    // Interleaved repetitions unless the command line chooses.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        chosen = chosen || std::string(argv[i]).starts_with("--benchmark_enable_random_inter");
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
    for (const char* name : {"records", "texts"}) {
        std::string ours = std::string("ParseIntoValueTree/") + name;
        std::string peer = std::string("ParseIntoRapidjsonDocument/") + name;
        if (ns.count(ours) && ns.count(peer)) {
            std::printf("parse ratio, %s (value tree / rapidjson document): %.2f (goal <= 1.5)\n",
                        name, ns[ours] / ns[peer]);
        }
    }
    if (ns.count("PathLookupThreeSegments")) {
        std::printf("three-segment lookup: %.1f ns (goal < 100 ns)\n",
                    ns["PathLookupThreeSegments"]);
    }
    if (ns.count("DecipherWithDataEncryption") && ns.count("DecipherWithRawEvp")) {
        std::printf("decipher ratio (raw OpenSSL / DataEncryption): %.2f (goal >= 0.9)\n",
                    ns["DecipherWithRawEvp"] / ns["DecipherWithDataEncryption"]);
    }
    if (ns.count("DecipherSaveTextWithBase64") && ns.count("DecipherWithRawEvp")) {
        std::printf("save text path, Base64 included (raw OpenSSL / decryptWithBase64): %.2f "
                    "(for information)\n",
                    ns["DecipherWithRawEvp"] / ns["DecipherSaveTextWithBase64"]);
    }
    benchmark::Shutdown();
    return 0;
}
