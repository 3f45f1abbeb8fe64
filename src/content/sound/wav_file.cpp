/*
 * Converts between 16-bit samples and the bytes of a WAV file, and moves those bytes to and from
 * disk. write() passes its samples through encode(), and read() loads the whole file before
 * handing it to decode(), which makes every decision about the format. Numbers are assembled byte
 * by byte, so the header code does not depend on the machine's byte order.
 */
#include "content/sound/wav_file.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace content {
namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t get32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first, because shifting it as an int could reach the sign
  // bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t kRate = eng::AudioClip::kSampleRate;

}  // namespace

std::vector<std::uint8_t> WavFile::encode(std::span<const std::int16_t> samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples. Three samples give 36 + 6 = 42 in a 50-byte file.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);  // bytes per second
  put16(b, 2);          // bytes per frame
  put16(b, 16);         // bits per sample
  putTag(b, "data");
  put32(b, dataBytes);
  for (const std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
  return b;
}

std::optional<std::vector<std::int16_t>> WavFile::decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || bytes.size() > kMaxBytes) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
  bool haveFormat = false;
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = p + at;
    const std::size_t size = get32(chunk + 4);
    const std::size_t room = bytes.size() - at - 8;
    if (size > room) return std::nullopt;  // truncated
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // A longer fmt chunk is accepted, but only its first 16 bytes are looked at.
      if (size < 16) return std::nullopt;
      if (get16(body) != 1 || get16(body + 2) != 1 || get32(body + 4) != kRate || get16(body + 12) != 2 ||
          get16(body + 14) != 16)
        return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must come before the data, and empty data is refused, so encode() of no samples
      // does not survive a round trip.
      if (!haveFormat || size % 2 != 0 || size == 0) return std::nullopt;
      std::vector<std::int16_t> out(size / 2);
      // Copying bytes also avoids reading 16-bit values through a pointer that may not be aligned
      // for them.
      if constexpr (std::endian::native == std::endian::little)
        std::memcpy(out.data(), body, size);
      else
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(get16(body + 2 * i));
      return out;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

bool WavFile::write(const std::string& path, std::span<const std::int16_t> samples) {
  const std::vector<std::uint8_t> b = encode(samples);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // fclose comes first so that it runs even after a short write; its result counts because
  // buffered bytes may only reach the disk then.
  return std::fclose(f) == 0 && ok;
}

std::optional<std::vector<std::int16_t>> WavFile::read(const std::string& path) {
  // One read of the whole file: the menu music is 3.5 MB and is read while a scene is built.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> b;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  // The size limit is checked before the buffer is allocated. An empty file passes here and is
  // refused by decode(), which wants at least 12 bytes.
  ok = ok && size >= 0 && static_cast<unsigned long>(size) <= kMaxBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    b.resize(static_cast<std::size_t>(size));
    ok = std::fread(b.data(), 1, b.size(), f) == b.size();
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  return decode(b);
}

}  // namespace content
