/*
 * Exercises two audio backends through the same play, stop and query calls: one that records what
 * it was asked to play, and a mixer that opens an SDL audio device. Generated sine clips go in and
 * voice ids come out, with -1 standing for a refused request. The mixer tests concentrate on how
 * long an id stays valid once its voice is stopped, its channel is reused or its clip is dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace {

// Builds a sine wave in memory, so no sound files are needed. The peak of 8000 stays well inside
// the 16-bit sample range.
eng::AudioClipRef tone(const char* name, float seconds, float freq = 440.0f) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  const int n = static_cast<int>(seconds * eng::AudioClip::kSampleRate);
  for (int i = 0; i < n; ++i)
    clip->samples.push_back(static_cast<std::int16_t>(
        8000 * std::sin(2 * 3.14159265 * freq * i / eng::AudioClip::kSampleRate)));
  return clip;
}

TEST(RecordingAudioBackend, RecordsPlaysAndTracksVoicesUntilStopped) {
  eng::RecordingAudioBackend audio;
  const auto click = tone("click", 0.05f), music = tone("music", 1.0f);
  const eng::VoiceId a = audio.play(click, 0.5f, false);
  const eng::VoiceId b = audio.play(music, 1.0f, true);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(audio.plays.size(), 2u);
  EXPECT_EQ(audio.plays[0].clip, "click");
  EXPECT_FLOAT_EQ(audio.plays[0].volume, 0.5f);
  EXPECT_FALSE(audio.plays[0].loop);
  EXPECT_EQ(audio.plays[1].clip, "music");
  EXPECT_TRUE(audio.plays[1].loop);
  // No clock here: a one-shot voice plays until it is stopped.
  EXPECT_TRUE(audio.isPlaying(a));
  audio.stop(a);
  EXPECT_FALSE(audio.isPlaying(a));
  EXPECT_TRUE(audio.isPlaying(b));
  audio.stop(a);  // stopping twice is harmless
  EXPECT_TRUE(audio.isPlaying(b));
  // Since play returns -1 on refusal, a caller may ask about that id without checking it first.
  EXPECT_FALSE(audio.isPlaying(-1));

  EXPECT_EQ(audio.play(nullptr, 1.0f, false), -1);
  EXPECT_EQ(audio.plays.size(), 2u) << "nothing to play, nothing recorded";
  audio.setListenerEnabled(false);
  EXPECT_FALSE(audio.listenerEnabled);
}

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the variable is set before a mixer opens its
  // device. The last argument, 0, keeps a driver already chosen in the environment.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(MixerAudioBackendTest, PlaysStopsAndMutesOnTheDummyDevice) {
  auto audio = eng::makeMixerAudioBackend();
  // Two seconds is long enough that the clip does not run out by itself during the checks.
  const auto clip = tone("tone", 2.0f);
  const eng::VoiceId v = audio->play(clip, 0.8f, false);
  ASSERT_GE(v, 0) << "the dummy device should open";
  EXPECT_TRUE(audio->isPlaying(v));
  audio->setVolume(v, 0.25f);
  audio->setListenerEnabled(false);
  EXPECT_TRUE(audio->isPlaying(v)) << "muting keeps voices running";
  audio->setListenerEnabled(true);
  audio->stop(v);
  EXPECT_FALSE(audio->isPlaying(v));
  EXPECT_FALSE(audio->isPlaying(-1));
  EXPECT_FALSE(audio->isPlaying(v + 1000));
  EXPECT_EQ(audio->play(nullptr, 1.0f, false), -1);
  EXPECT_EQ(audio->play(std::make_shared<eng::AudioClip>(), 1.0f, false), -1) << "empty clip";
}

TEST_F(MixerAudioBackendTest, ReusedChannelDoesNotReviveAnOldVoice) {
  auto audio = eng::makeMixerAudioBackend();
  const auto clip = tone("loop", 0.5f);
  std::vector<eng::VoiceId> voices;
  // Looping voices never finish alone, so all 16 channels stay taken and the next play has to be
  // refused.
  for (int i = 0; i < 16; ++i) voices.push_back(audio->play(clip, 1.0f, true));
  for (const auto v : voices) ASSERT_GE(v, 0);
  EXPECT_EQ(audio->play(clip, 1.0f, true), -1) << "all channels busy";
  audio->stop(voices[3]);
  // The only free channel is the one voices[3] gave up, so the new voice must land there. The ids
  // still have to differ, or the old one would control the new sound.
  const eng::VoiceId fresh = audio->play(clip, 1.0f, true);
  ASSERT_GE(fresh, 0);
  EXPECT_TRUE(audio->isPlaying(fresh));
  EXPECT_FALSE(audio->isPlaying(voices[3])) << "old id must not report the new sound";
  audio->stop(voices[3]);
  EXPECT_TRUE(audio->isPlaying(fresh)) << "old id must not stop the new sound";
}

TEST_F(MixerAudioBackendTest, DroppingAClipWhileItPlaysIsSafe) {
  auto audio = eng::makeMixerAudioBackend();
  auto first = tone("first", 1.0f);
  const eng::VoiceId v = audio->play(first, 1.0f, true);
  ASSERT_GE(v, 0);
  first.reset();  // the cached chunk outlives the clip until the next lookup
  // Starting another clip is what makes the backend look through its chunks and drop the one whose
  // clip is gone. This second clip is a temporary that dies with the statement, yet its voice goes
  // on, because no later lookup follows.
  const eng::VoiceId w = audio->play(tone("second", 1.0f, 660.0f), 1.0f, false);
  ASSERT_GE(w, 0);
  EXPECT_TRUE(audio->isPlaying(w));
  EXPECT_FALSE(audio->isPlaying(v)) << "a dropped clip's chunk is freed, which halts it";
}

}  // namespace
