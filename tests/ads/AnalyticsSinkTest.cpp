/*
 * Checks both outputs of AnalyticsSink: a file with one JSON object per line, and a bounded list
 * in memory that drops its oldest events first.
 */
#include "platform/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

TEST(AnalyticsSinkTest, WritesOneEscapedJsonObjectPerLine)
{
    char pattern[] = "/tmp/sc_analytics_XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed, so the descriptor is closed before the sink uses the path.
    close(fd);
    AnalyticsSink sink;
    sink.setFile(pattern);
    sink.record({"Dg_3", "In", "pa\"la\\din\n", -2});
    sink.record({"Class_mage", "pri=a,sup=none", "", 7});
    std::ifstream in(pattern);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "{\"category\":\"Dg_3\",\"action\":\"In\",\"label\":\"pa\\\"la\\\\din\\n\","
              "\"value\":-2}\n"
              "{\"category\":\"Class_mage\",\"action\":\"pri=a,sup=none\",\"label\":\"\","
              "\"value\":7}\n");
    std::remove(pattern);
}

TEST(AnalyticsSinkTest, MemoryKeepsTheLatestEventsAndBadFilesAreSkipped)
{
    AnalyticsSink sink;
    sink.setFile("/nonexistent-dir/analytics.jsonl");
    // Five events over the limit push out values 0 to 4, leaving 5 in front, even though the file
    // cannot be opened.
    for (size_t i = 0; i < AnalyticsSink::kMaxEvents + 5; ++i) {
        sink.record({"c", "a", "", static_cast<int>(i)});
    }
    ASSERT_EQ(sink.events().size(), AnalyticsSink::kMaxEvents);
    EXPECT_EQ(sink.events().front().value, 5);
    EXPECT_EQ(AnalyticsSink::toJsonLine({"\x01", "", "", 0}),
              "{\"category\":\"\\u0001\",\"action\":\"\",\"label\":\"\",\"value\":0}");
}

} // namespace
