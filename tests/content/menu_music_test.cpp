#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "content/sound/menu_music.h"
#include "content/sound/sound_bank.h"
#include "content/sound/wav_file.h"

namespace {

constexpr int kRate = eng::AudioClip::kSampleRate;
constexpr double kFull = 32768.0;

// One rendering shared by the suite: synthesis takes about a second.
class MenuMusic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clip_ = new eng::AudioClipRef(content::renderMenuMusic()); }
  static void TearDownTestSuite() {
    delete clip_;
    clip_ = nullptr;
  }
  static const std::vector<std::int16_t>& s() { return (*clip_)->samples; }
  static double at(long i) {  // the loop as it plays: index wraps both ways
    const long n = static_cast<long>(s().size());
    return s()[static_cast<std::size_t>(((i % n) + n) % n)];
  }
  static double rmsDb(std::size_t from, std::size_t count) {
    double acc = 0;
    for (std::size_t i = from; i < from + count; ++i) acc += at(static_cast<long>(i)) * at(static_cast<long>(i));
    return 20 * std::log10(std::max(1e-9, std::sqrt(acc / static_cast<double>(count)) / kFull));
  }
  static eng::AudioClipRef* clip_;
};
eng::AudioClipRef* MenuMusic::clip_ = nullptr;

TEST_F(MenuMusic, IsALoopOfAtLeastThirtySecondsNamedForTheScenes) {
  ASSERT_TRUE(*clip_);
  EXPECT_EQ((*clip_)->name, "menuMusic");
  EXPECT_GE((*clip_)->seconds(), 30.0f);
  EXPECT_LE((*clip_)->seconds(), 60.0f) << "longer costs memory for every menu";
}

TEST_F(MenuMusic, PeaksNearMinusThreeDecibelsWithoutClippingOrDc) {
  int peak = 0;
  long clipped = 0;
  for (const std::int16_t v : s()) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    if (v >= 32767 || v <= -32767) ++clipped;
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_GT(20 * std::log10(peak / kFull), -4.0);
  EXPECT_LT(20 * std::log10(peak / kFull), -2.0);
  const double mean = std::accumulate(s().begin(), s().end(), 0.0) / static_cast<double>(s().size());
  EXPECT_LT(std::fabs(mean), 1e-4 * kFull);
  // DC drifting inside the loop is as bad as an offset: every 2-second stretch is centred too.
  for (std::size_t from = 0; from + 2 * kRate <= s().size(); from += 2 * kRate) {
    const double m = std::accumulate(s().begin() + from, s().begin() + from + 2 * kRate, 0.0) / (2.0 * kRate);
    EXPECT_LT(std::fabs(m), 0.01 * kFull) << "at " << from / kRate << " s";
  }
}

TEST_F(MenuMusic, TheEndJoinsTheStartInLevelAndSlope) {
  // Across the join the loop must look like any other stretch of itself: the step and the change
  // of slope from the last sample to the first are no larger than those between neighbouring
  // samples around it. A cut-off reverb tail or note shows up as a step many times larger.
  const long n = static_cast<long>(s().size());
  auto step = [&](long i) { return std::fabs(at(i + 1) - at(i)); };
  auto bend = [&](long i) { return std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)); };
  double localStep = 0, localBend = 0;
  for (long i = n - kRate / 50; i < n + kRate / 50; ++i) {
    if (i == n - 1 || i == n - 2 || i == n) continue;
    localStep = std::max(localStep, step(i));
    localBend = std::max(localBend, bend(i));
  }
  EXPECT_LE(step(n - 1), std::max(localStep, 2.0)) << "level jumps at the loop point";
  EXPECT_LE(bend(n - 1), std::max(localBend, 2.0)) << "slope jumps at the loop point";
  EXPECT_LE(bend(n), std::max(localBend, 2.0)) << "slope jumps just after the loop point";
  EXPECT_LT(step(n - 1), 0.002 * kFull);
}

// How far the sharpest bend of the waveform stands out from its surroundings: for each 1 ms
// block, its largest second difference against the largest of the blocks 2 to 10 ms either
// side (plus 2 LSB, so that near-silence does not divide by nothing). Music changes smoothly;
// a click, a step or a cut is a lone spike. The loop wraps, so its end is checked too.
struct Spike {
  double ratio;
  double seconds;
};
Spike worstSpike(const std::vector<std::int16_t>& x) {
  const long n = static_cast<long>(x.size()), block = kRate / 1000, blocks = n / block;
  auto v = [&](long i) { return static_cast<double>(x[static_cast<std::size_t>(((i % n) + n) % n)]); };
  std::vector<double> peak(static_cast<std::size_t>(blocks), 0.0);
  for (long b = 0; b < blocks; ++b)
    for (long i = b * block; i < (b + 1) * block; ++i)
      peak[static_cast<std::size_t>(b)] = std::max(peak[static_cast<std::size_t>(b)], std::fabs(v(i + 1) - 2 * v(i) + v(i - 1)));
  Spike worst{0, 0};
  for (long b = 0; b < blocks; ++b) {
    double around = 0;
    for (long k = 2; k <= 10; ++k)
      around = std::max({around, peak[static_cast<std::size_t>((b + k) % blocks)],
                         peak[static_cast<std::size_t>((b - k + blocks) % blocks)]});
    const double r = peak[static_cast<std::size_t>(b)] / (around + 2.0);
    if (r > worst.ratio) worst = {r, static_cast<double>(b * block) / kRate};
  }
  return worst;
}

TEST_F(MenuMusic, HasNoClickAnywhereIncludingWhereItWraps) {
  const Spike spike = worstSpike(s());
  // The loop as rendered stays near 1.6; a loop whose room tail is not wrapped scores 7, and a
  // single 500-LSB click 12.
  EXPECT_LT(spike.ratio, 2.5) << "at " << spike.seconds << " s";
}

TEST_F(MenuMusic, StartsFromNearSilenceAndSoonPlays) {
  // The first play starts at sample 0 from silence: it must not click either.
  int peak = 0;
  for (const std::int16_t v : s()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(std::abs(static_cast<int>(s().front())), peak / 100);
  const auto onset = std::find_if(s().begin(), s().end(), [&](std::int16_t v) { return std::abs(v) * 10 >= peak; });
  EXPECT_LE(static_cast<double>(onset - s().begin()) / kRate, 0.6);
}

TEST_F(MenuMusic, IsMusicThroughoutWithSoftAttacksAndLittleTreble) {
  // Busy everywhere: no half second falls silent, and none is much louder than the rest.
  const std::size_t half = kRate / 2;
  for (std::size_t from = 0; from + half <= s().size(); from += half) {
    const double db = rmsDb(from, half);
    EXPECT_GT(db, -30.0) << "at " << static_cast<double>(from) / kRate << " s";
    EXPECT_LT(db, -9.0) << "at " << static_cast<double>(from) / kRate << " s";
  }
  // No harsh entry: a 20 ms stretch is never far louder than the 20 ms before it, loop point
  // included (the windows run around it). A note struck from silence jumps 30 dB or more.
  const std::size_t w = kRate / 50;
  double worstRise = 0;
  for (std::size_t from = 0; from < s().size(); from += w / 4)
    worstRise = std::max(worstRise, rmsDb(from, w) - std::max(rmsDb(from + s().size() - w, w), -60.0));
  EXPECT_LT(worstRise, 15.0) << "the level leaps within 20 ms";
  // Mellow, and no click anywhere: the energy above about 5 kHz (a second difference, which
  // passes little below that) is a sliver of the whole, and in no 5 ms stretch does it flare up.
  double total = 0, treble = 0, worstTreble = 0;
  const long n = static_cast<long>(s().size()), w5 = kRate / 200;
  for (long i = 0; i < n; ++i) total += at(i) * at(i);
  for (long from = 0; from < n; from += w5) {
    double local = 0;
    for (long i = from; i < from + w5; ++i) {
      const double d2 = at(i + 1) - 2 * at(i) + at(i - 1);
      local += d2 * d2 / 16.0;  // |H| of the second difference is 4 at Nyquist
    }
    treble += local;
    worstTreble = std::max(worstTreble, local / static_cast<double>(w5));
  }
  EXPECT_LT(treble / total, 0.001);
  EXPECT_LT(worstTreble / (total / static_cast<double>(n)), 0.002) << "a transient flares up";
}

TEST_F(MenuMusic, RendersTheSameSamplesEveryTime) {
  EXPECT_EQ(content::renderMenuMusic()->samples, s());
}

TEST_F(MenuMusic, TheBuildShipsExactlyTheRenderedLoop) {
  // The file the build wrote beside the game, which menuMusic() reads when the game runs.
  const std::string file =
      (std::filesystem::path(BG_BINARY).parent_path() / "share" / content::kMenuMusicFile).string();
  const eng::AudioClipRef loaded = content::loadMenuMusic(file);
  ASSERT_TRUE(loaded) << file;
  EXPECT_EQ(loaded->name, "menuMusic");
  EXPECT_EQ(loaded->samples, s());
}

TEST(MenuMusicFile, AMissingOrForeignFileGivesNoClip) {
  EXPECT_FALSE(content::loadMenuMusic("/nonexistent/menu-music.wav"));
  EXPECT_FALSE(content::loadMenuMusic(BG_SOURCE_DIR "/README.md"));
}

// ---- the WAV format ----

std::vector<std::uint8_t> le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

TEST(WavFile, RoundTripsSamplesAndSkipsUnknownChunks) {
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  const auto bytes = content::WavFile::encode(samples);
  EXPECT_EQ(bytes.size(), 44u + 2 * samples.size());
  EXPECT_EQ(content::WavFile::decode(bytes), samples);
  // A LIST chunk of odd length (padded) between fmt and data, as other tools write.
  std::vector<std::uint8_t> withList(bytes.begin(), bytes.begin() + 36);
  for (const char c : std::string("LIST")) withList.push_back(static_cast<std::uint8_t>(c));
  const auto size = le32(3);
  withList.insert(withList.end(), size.begin(), size.end());
  withList.insert(withList.end(), {'a', 'b', 'c', 0});
  withList.insert(withList.end(), bytes.begin() + 36, bytes.end());
  EXPECT_EQ(content::WavFile::decode(withList), samples);
}

struct Damage {
  const char* name;
  std::size_t offset;  // byte to overwrite (or, with truncate, the new length)
  std::vector<std::uint8_t> bytes;
  bool truncate;
  // Printed as its name, so the test's name in CTest stays the same from build to build.
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class WavFileRefuses : public ::testing::TestWithParam<Damage> {};

TEST_P(WavFileRefuses, AFileThatIsNotMonoSixteenBitPcmAtTheClipRate) {
  auto bytes = content::WavFile::encode(std::vector<std::int16_t>(100, 7));
  const Damage& d = GetParam();
  if (d.truncate)
    bytes.resize(d.offset);
  else
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.offset));
  EXPECT_EQ(content::WavFile::decode(bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, WavFileRefuses,
    ::testing::Values(Damage{"NotRiff", 0, {'R', 'I', 'F', 'X'}, false},
                      Damage{"NotWave", 8, {'A', 'V', 'I', ' '}, false},
                      Damage{"FloatSamples", 20, {3, 0}, false},
                      Damage{"Stereo", 22, {2, 0}, false},
                      Damage{"OtherRate", 24, le32(48000), false},
                      Damage{"EightBit", 34, {8, 0}, false},
                      Damage{"DataLongerThanTheFile", 40, le32(100000), false},
                      Damage{"DataOfOddLength", 40, le32(199), false},
                      Damage{"DataBeforeFormat", 12, {'d', 'a', 't', 'a'}, false},
                      Damage{"TruncatedHeader", 30, {}, true},
                      Damage{"TruncatedData", 100, {}, true}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
