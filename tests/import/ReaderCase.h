// One row of a chart reader's table: the text, and either the error it must give or what the chart
// must hold (taps and spins in time order, tempo points).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/import/ImportedChart.h"

namespace import_test {

struct Expected {
  Expected(std::vector<double> t = {}, std::vector<std::pair<double, double>> s = {}, std::vector<std::pair<double, double>> m = {},
           std::string n = {})
      : taps(std::move(t)), spins(std::move(s)), tempo(std::move(m)), notice(std::move(n)) {}
  std::vector<double> taps;                       // seconds, sorted
  std::vector<std::pair<double, double>> spins;   // start, end seconds
  std::vector<std::pair<double, double>> tempo;   // seconds, bpm
  std::string notice;                             // a fragment of one notice, when given
};

struct ReaderCase {
  const char* label;
  std::string text;
  std::string error;  // a fragment; empty when the chart must read
  Expected expected;
};

inline void Check(const ReaderCase& c, const music::import::ReadResult& r) {
  SCOPED_TRACE(c.label);
  if (!c.error.empty()) {
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    return;
  }
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<double> taps;
  std::vector<std::pair<double, double>> spins;
  for (const auto& n : r.chart.notes) {
    if (n.kind == music::import::Note::spin) spins.push_back({n.seconds, n.endSeconds});
    else taps.push_back(n.seconds);
  }
  std::sort(taps.begin(), taps.end());
  ASSERT_EQ(taps.size(), c.expected.taps.size());
  for (size_t i = 0; i < taps.size(); ++i) EXPECT_NEAR(taps[i], c.expected.taps[i], 1e-6) << "tap " << i;
  ASSERT_EQ(spins.size(), c.expected.spins.size());
  for (size_t i = 0; i < spins.size(); ++i) {
    EXPECT_NEAR(spins[i].first, c.expected.spins[i].first, 1e-6);
    EXPECT_NEAR(spins[i].second, c.expected.spins[i].second, 1e-6);
  }
  ASSERT_EQ(r.chart.tempo.size(), c.expected.tempo.size());
  for (size_t i = 0; i < r.chart.tempo.size(); ++i) {
    EXPECT_NEAR(r.chart.tempo[i].seconds, c.expected.tempo[i].first, 1e-6) << "tempo " << i;
    EXPECT_NEAR(r.chart.tempo[i].bpm, c.expected.tempo[i].second, 1e-6) << "tempo " << i;
  }
  if (!c.expected.notice.empty()) {
    bool found = false;
    for (const auto& n : r.chart.notices) found = found || n.find(c.expected.notice) != std::string::npos;
    EXPECT_TRUE(found) << c.expected.notice;
  }
}

}  // namespace import_test
