#pragma once
// The one sound file format the game reads and its build tool writes: RIFF WAVE, PCM, mono,
// 16-bit little-endian, at the engine's clip rate. Anything else (another format, rate or
// channel count, a truncated or oversized file) is refused rather than guessed at.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace content {

class WavFile {
 public:
  static constexpr std::size_t kMaxBytes = 64u << 20;  // far above any clip the game ships

  // The bytes of a WAV file holding `samples`.
  static std::vector<std::uint8_t> encode(std::span<const std::int16_t> samples);
  // The samples of a WAV file's bytes, or empty when they are not the format above. Unknown
  // chunks (LIST, fact, ...) are skipped.
  static std::optional<std::vector<std::int16_t>> decode(std::span<const std::uint8_t> bytes);

  // Whole-file helpers; false / empty on any I/O error or a refused file.
  static bool write(const std::string& path, std::span<const std::int16_t> samples);
  static std::optional<std::vector<std::int16_t>> read(const std::string& path);
};

}  // namespace content
