#include "engine/render/painted_cache.h"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <link.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "engine/core/file_safety.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'R', 'V', 'N', 'P', 'N', 'T', '0', '1'};

struct Header {
  char magic[8];
  uint64_t key;
  uint64_t length;  // bytes after the header
  uint64_t hash;    // of those bytes, as Hash over each written piece
};

constexpr int kMaxSide = 4096;
constexpr uint32_t kMaxLevels = 13;

size_t LevelBytes(int width, int height, int channels, uint32_t level) {
  const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
  return static_cast<size_t>(w) * h * channels;
}

#ifndef __EMSCRIPTEN__
// The main program's GNU build id, found among its loaded segments' notes.
struct BuildId {
  uint64_t hash = 0;
  bool found = false;
};

int FindBuildId(dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<BuildId*>(data);
  // The first object reported is the main program.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = at + ph.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
      const char* name = at + sizeof(ElfW(Nhdr));
      const char* desc = name + ((note->n_namesz + 3) & ~3u);
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          desc + note->n_descsz <= end) {
        out->hash = PaintedCache::Hash(desc, note->n_descsz);
        out->found = true;
        return 1;
      }
      at = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;
}
#endif

}  // namespace

std::filesystem::path PaintedCache::folder;

uint64_t PaintedCache::Hash(const void* data, size_t size, uint64_t seed) {
  constexpr uint64_t kPrime = 1099511628211ull;
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed ^ (size * 0x9E3779B97F4A7C15ull);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * kPrime;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
  return h ^ (h >> 32);
}

uint64_t PaintedCache::CodeKey() {
  static const uint64_t key = [] {
#ifdef __EMSCRIPTEN__
    // A page has no program file to key on; the browser build keeps no painted cache.
    return uint64_t{0};
#else
    BuildId id;
    dl_iterate_phdr(FindBuildId, &id);
    if (id.found) return id.hash;
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return uint64_t{0};
    const uint64_t parts[2] = {static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_mtime)};
    return Hash(parts, sizeof parts);
#endif
  }();
  return key;
}

PaintedCache::Writer::Writer(const std::string& name, uint64_t key) : key_(key) {
  if (folder.empty()) return;
  // The folder and its files are the user's alone, like the rest of the data folder.
  if (!MakeUserOnlyFolder(folder)) return;
  path_ = folder / name;
  temp_ = path_;
  temp_ += ".tmp-" + std::to_string(getpid());
  const int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    return;
  }
  Header h{};
  ok_ = std::fwrite(&h, sizeof h, 1, file_) == 1;
  hash_ = Hash(nullptr, 0);
}

PaintedCache::Writer::~Writer() {
  if (file_) {
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

void PaintedCache::Writer::Bytes(const void* data, size_t size) {
  if (!ok_) return;
  hash_ = Hash(data, size, hash_);
  length_ += size;
  ok_ = size == 0 || std::fwrite(data, size, 1, file_) == 1;
}

void PaintedCache::Writer::Image(Texture& t) {
  const int32_t w = t.width(), h = t.height();
  const uint8_t format = t.format() == Texture::Format::R8 ? 1 : 0;
  const uint8_t filter = t.filter == Texture::Filter::Nearest ? 1 : 0;
  const uint8_t wrap = t.wrap == Texture::Wrap::Repeat ? 1 : 0;
  const uint8_t mipmaps = t.mipmaps ? 1 : 0;
  Pod(w);
  Pod(h);
  Pod(format);
  Pod(filter);
  Pod(wrap);
  Pod(mipmaps);
  Bytes(t.pixels().data(), t.pixels().size());
  // The chain as the texture holds it (made now if it is to have mipmaps).
  const std::vector<std::vector<uint8_t>>* chain = nullptr;
  static const std::vector<std::vector<uint8_t>> kNone;
  chain = t.mipmaps && t.powerOfTwo() ? &t.MipChain() : &kNone;
  const uint32_t levels = static_cast<uint32_t>(chain->size());
  Pod(levels);
  for (const std::vector<uint8_t>& level : *chain) Bytes(level.data(), level.size());
}

bool PaintedCache::Writer::Commit() {
  if (!file_) return false;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key_;
  h.length = length_;
  h.hash = hash_;
  ok_ = ok_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(&h, sizeof h, 1, file_) == 1;
  ok_ = std::fclose(file_) == 0 && ok_;
  file_ = nullptr;
  std::error_code ec;
  if (ok_) std::filesystem::rename(temp_, path_, ec);
  if (!ok_ || ec) {
    LogWarning("painted cache: cannot write {}", path_.string());
    std::filesystem::remove(temp_, ec);
    return false;
  }
  return true;
}

PaintedCache::Reader::Reader(const std::string& name, uint64_t key) {
  if (folder.empty()) return;
  const std::filesystem::path path = folder / name;
  // Only a regular file is read, and finding out never blocks (a FIFO in its place would).
  const int fd = OpenRegularForReading(path);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(file_ = fdopen(fd, "rb"))) {
    close(fd);
    return;
  }
  Header h{};
  if (std::fread(&h, sizeof h, 1, file_) != 1 || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
      h.key != key || h.length != static_cast<uint64_t>(st.st_size) - sizeof h) {
    return;
  }
  expectedHash_ = h.hash;
  left_ = h.length;
  hash_ = Hash(nullptr, 0);
  ok_ = true;
}

PaintedCache::Reader::~Reader() {
  if (file_) std::fclose(file_);
}

bool PaintedCache::Reader::Bytes(void* data, size_t size) {
  if (!ok_ || size > left_) return ok_ = false;
  if (size > 0 && std::fread(data, size, 1, file_) != 1) return ok_ = false;
  left_ -= size;
  hash_ = Hash(data, size, hash_);
  return true;
}

TexturePtr PaintedCache::Reader::Image() {
  int32_t w = 0, h = 0;
  uint8_t format = 0, filter = 0, wrap = 0, mipmaps = 0;
  if (!Pod(w) || !Pod(h) || !Pod(format) || !Pod(filter) || !Pod(wrap) || !Pod(mipmaps)) return nullptr;
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || format > 1 || filter > 1 || wrap > 1 || mipmaps > 1) {
    ok_ = false;
    return nullptr;
  }
  const int channels = format == 1 ? 1 : 4;
  // No allocation beyond what the file still holds.
  if (LevelBytes(w, h, channels, 0) > left_) {
    ok_ = false;
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h, format == 1 ? Texture::Format::R8 : Texture::Format::Rgba8);
  t->filter = filter == 1 ? Texture::Filter::Nearest : Texture::Filter::Linear;
  t->wrap = wrap == 1 ? Texture::Wrap::Repeat : Texture::Wrap::Clamp;
  t->mipmaps = mipmaps == 1;
  if (!Bytes(t->pixels().data(), t->pixels().size())) return nullptr;
  uint32_t levels = 0;
  if (!Pod(levels)) return nullptr;
  const uint32_t expected = t->mipmaps && t->powerOfTwo() ? static_cast<uint32_t>(t->ExpectedMipLevels()) : 0;
  if (levels != expected || levels > kMaxLevels) {
    ok_ = false;
    return nullptr;
  }
  std::vector<std::vector<uint8_t>> chain(levels);
  for (uint32_t i = 0; i < levels; ++i) {
    const size_t bytes = LevelBytes(w, h, channels, i + 1);
    if (bytes > left_) {
      ok_ = false;
      return nullptr;
    }
    chain[i].resize(bytes);
    if (!Bytes(chain[i].data(), bytes)) return nullptr;
  }
  if (levels > 0) t->SetMipChain(std::move(chain));
  return t;
}

bool PaintedCache::Reader::Finish() { return ok_ && left_ == 0 && hash_ == expectedHash_; }

}  // namespace engine
