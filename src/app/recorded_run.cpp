/*
 * Converts the options that shape a run into named texts in a recording and back again for a
 * replay. Reading treats the recording as possibly damaged: a value must parse in full and lie in
 * its range before it reaches the config, except the feed address, which is copied as it stands.
 * The first problem is returned as a sentence, and an empty text means success. A separate check
 * decides whether a path may receive a new recording.
 */
#include "app/recorded_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "game/match_play.h"
#include "game/scene_index.h"
#include "platform/core/float_chars.h"
#include "platform/runtime/session_recorder.h"
#include "platform/runtime/session_recording.h"

namespace app {

namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12x" and an empty text
// fail. On failure the output keeps its old value.
template <typename T>
bool readNumber(const std::string& text, T& out) {
  T v{};
  const auto r = eng::fromChars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

// The conversion writes no terminating zero, so the string is built from the start of the buffer
// to the returned end.
std::string stepText(float step) {
  char buf[32];
  const auto r = eng::toChars(buf, buf + sizeof buf, step);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string thisProgram() { return std::string("backgammon ") + BG_VERSION; }

// The keys are the contract with readRunOptions: renaming one makes recordings unreadable there or
// loses the option. An undecided seed or scene is written as 0, so both must be settled
// beforehand.
void writeRunOptions(const AppConfig& c, bool drawn, eng::SessionRecorder& r) {
  r.option("program", thisProgram());
  r.option("seed", std::to_string(c.seed.value_or(0)));
  r.option("window", std::to_string(c.width) + "x" + std::to_string(c.height));
  r.option("headless", c.headless ? "1" : "0");
  r.option("step", stepText(c.step));
  r.option("mode", c.mode);
  r.option("scene", std::to_string(c.scene.value_or(0)));
  r.option("feed", c.feedUrl);
  r.option("autoplay", std::to_string(c.autoplayGames));
  r.option("player", c.autoplayPlayer);
  r.option("opponent", c.autoplayOpponent);
  r.option("rules", c.rules);
  r.option("match", std::to_string(c.match));
  r.option("drawn", drawn ? "1" : "0");
}

// Options are stored one by one as they pass, so after an error the config may be partly changed
// and should not be used. The recorded program, window size and headless flag are not read here.
std::string readRunOptions(const eng::SessionRecording& rec, AppConfig& c, bool& drawn) {
  auto need = [&](const char* key, std::string& out) -> std::string {
    const auto v = rec.option(key);
    if (!v) return std::string("damaged recording: it has no option '") + key + "'";
    out = *v;
    return {};
  };
  std::string seed, step, mode, scene, autoplay, player, opponent, drawnText;
  // These options are required, and the first one missing ends the reading. The feed address goes
  // straight into the config, the others into texts that are checked below.
  for (auto [key, out] : {std::pair{"seed", &seed}, std::pair{"step", &step}, std::pair{"mode", &mode},
                          std::pair{"scene", &scene}, std::pair{"feed", &c.feedUrl},
                          std::pair{"autoplay", &autoplay}, std::pair{"player", &player},
                          std::pair{"opponent", &opponent}, std::pair{"drawn", &drawnText}})
    if (std::string e = need(key, *out); !e.empty()) return e;

  std::uint64_t seedValue = 0;
  if (!readNumber(seed, seedValue)) return "damaged recording: its seed '" + seed + "' is not a whole number";
  c.seed = seedValue;
  float stepValue = 0;
  // The finite test is needed for NaN, which compares false with both limits and would otherwise
  // pass as in range.
  if (!readNumber(step, stepValue) || !std::isfinite(stepValue) || stepValue < 0.001f || stepValue > 0.5f)
    return "damaged recording: its step '" + step + "' is not from 0.001 to 0.5 seconds";
  c.step = stepValue;
  if (mode != "ai" && mode != "multi") return "damaged recording: its mode '" + mode + "' is neither ai nor multi";
  c.mode = mode;
  // Scenes count from 0, so Count itself is already out of range.
  int sceneValue = -1;
  if (!readNumber(scene, sceneValue) || sceneValue < 0 || sceneValue >= bg::SceneIndex::Count)
    return "damaged recording: its first scene '" + scene + "' is not a build index";
  c.scene = sceneValue;
  int games = -1;
  // No more than --autoplay itself takes.
  if (!readNumber(autoplay, games) || games < 0 || games > 100'000'000)
    return "damaged recording: its autoplay count '" + autoplay + "' is not a count from 0 to 100000000";
  c.autoplayGames = games;
  for (auto [text, target] : {std::pair{&player, &c.autoplayPlayer}, std::pair{&opponent, &c.autoplayOpponent}}) {
    if (*text != "casual" && *text != "strong")
      return "damaged recording: an autoplay player '" + *text + "' that is neither casual nor strong";
    *target = *text;
  }
  // Recordings made before the rules could be chosen have no such option: the stored one then.
  c.rules = rec.option("rules").value_or("");
  if (!c.rules.empty() && c.rules != "simplified" && c.rules != "standard")
    return "damaged recording: its rules '" + c.rules + "' are neither simplified nor standard";
  // Likewise the match length: recordings made before matches existed play the stored option.
  if (const auto match = rec.option("match")) {
    // Besides the lengths IsLength accepts, -1 is allowed; the starting -2 is only a placeholder
    // until a number is read.
    int length = -2;
    if (!readNumber(*match, length) || (length != -1 && !bg::MatchPlay::IsLength(length)))
      return "damaged recording: its match length '" + *match + "' is not one the game offers";
    c.match = length;
  }
  if (drawnText != "0" && drawnText != "1") return "damaged recording: its 'drawn' is neither 0 nor 1";
  drawn = drawnText == "1";
  return {};
}

std::string recordTargetProblem(const std::string& target,
                                const std::vector<std::pair<std::string, std::string>>& folders, bool replace) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both sides through every link of the folders above them, so that no second name slips by.
  const fs::path at = fs::absolute(target, ec);
  // Only the parent folder is resolved. The last name stays as given, so that a link there is
  // still seen as a link by the check below.
  const fs::path where = fs::weakly_canonical(at.parent_path(), ec) / at.filename();
  for (const auto& [what, dir] : folders) {
    if (dir.empty()) continue;
    const fs::path folder = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    // Compares whole path components, not characters. For the folder /a/records, the target
    // /a/records/x reaches the folder's end and is inside; /a/records2/x differs at the second
    // name and is not.
    const auto [f, w] = std::mismatch(folder.begin(), folder.end(), where.begin(), where.end());
    // An empty folder path would match any target at once, as it has no components to differ, so
    // it is excluded.
    if (!folder.empty() && f == folder.end()) return "it is inside the " + what;
  }
  struct stat st {};
  // lstat looks at a link itself, even one that points nowhere. A name that does not exist is free
  // to use; any other failure is returned as the reason.
  if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  // Reached only for a regular file, so --force cannot override the refusals above.
  if (!replace) return "it exists (--force replaces it)";
  return {};
}

std::string recordedProgram(const eng::SessionRecording& rec) { return rec.option("program").value_or("an unknown program"); }

}  // namespace app
