/*
 * Builds the sound bank without music and measures the raw samples of its effects: length, peak,
 * onset, ends, mean and repeatability. The limits stand in one table that the tests walk through,
 * reaching each clip by a pointer to member, so a further effect needs just another row. The bank
 * is built once for the suite and handed out as const.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "content/sound/sound_bank.h"

namespace {

constexpr int kRate = eng::AudioClip::kSampleRate;

class SoundBankTest : public ::testing::Test {
 protected:
  // Built from seed 1, the seed that the repeatability test uses again.
  static void SetUpTestSuite() { bank_ = new content::SoundBank(content::makeSoundBank(1, /*withMusic=*/false)); }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  static const content::SoundBank& bank() { return *bank_; }

 private:
  static content::SoundBank* bank_;
};
content::SoundBank* SoundBankTest::bank_ = nullptr;

// Samples are widened to int before abs, since the magnitude of -32768 does not fit in 16 bits. An
// end beyond the clip is cut to its size.
int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int m = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::abs(static_cast<int>(s[i])));
  return m;
}

struct Expect {
  const char* name;
  eng::AudioClipRef content::SoundBank::*clip;
  float minSeconds, maxSeconds;
  float onsetSeconds;  // by when the clip must reach a tenth of its peak
};

const std::vector<Expect> kClips = {
    {"checkerClick", &content::SoundBank::checkerClick, 0.04f, 0.09f, 0.002f},
    {"checkerFlight", &content::SoundBank::checkerFlight, 0.25f, 0.45f, 0.060f},
    {"checkerHit", &content::SoundBank::checkerHit, 0.15f, 0.26f, 0.002f},
    {"pointClick", &content::SoundBank::pointClick, 0.03f, 0.07f, 0.002f},
    {"dialogOpen", &content::SoundBank::dialogOpen, 0.30f, 0.55f, 0.015f},
    {"diceRoll", &content::SoundBank::diceRoll, 0.75f, 1.05f, 0.010f},
};

TEST_F(SoundBankTest, EveryClipHasSaneLengthLevelsAndEnds) {
  for (const Expect& e : kClips) {
    SCOPED_TRACE(e.name);
    const eng::AudioClipRef& clip = bank().*(e.clip);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, e.name);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_GE(clip->seconds(), e.minSeconds);
    EXPECT_LE(clip->seconds(), e.maxSeconds);

    const auto& s = clip->samples;
    const int peak = peakOf(s);
    EXPECT_LT(peak, 32767) << "touches full scale";
    // 0.2512 is 10^(-12/20), so the peak has to exceed 8231.
    EXPECT_GT(peak, static_cast<int>(32767 * 0.2512)) << "quieter than -12 dBFS";

    // Starts promptly: a sound that lags its event feels broken.
    const auto onset = std::find_if(s.begin(), s.end(), [&](std::int16_t v) { return std::abs(v) * 10 >= peak; });
    EXPECT_LE(static_cast<float>(onset - s.begin()) / kRate, e.onsetSeconds);

    // Faded ends: no click when the sound starts or is cut at its end.
    EXPECT_LE(std::abs(static_cast<int>(s.front())), peak / 100);
    EXPECT_LE(std::abs(static_cast<int>(s.back())), peak / 100);

    // No DC offset.
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    EXPECT_LT(std::fabs(mean), 0.01 * peak);
  }
}

// The first half compares whole sample vectors for each clip; the second asks for a difference
// only in the dice and flight sounds.
TEST_F(SoundBankTest, SameSeedGivesTheSameSamplesAndOtherSeedsVaryTheNoisyParts) {
  const content::SoundBank again = content::makeSoundBank(1, false);
  const content::SoundBank other = content::makeSoundBank(2, false);
  for (const Expect& e : kClips) EXPECT_EQ((again.*(e.clip))->samples, (bank().*(e.clip))->samples) << e.name;
  EXPECT_NE(other.diceRoll->samples, bank().diceRoll->samples);
  EXPECT_NE(other.checkerFlight->samples, bank().checkerFlight->samples);
}

}  // namespace
