#pragma once
// Pictures the game makes on the CPU at start-up (the painted sprites, the font's glyph atlas)
// kept in the data folder's "painted-cache/" so later launches read them instead of making
// them again. Each file is keyed by a hash of everything it was made from (the program's own
// code, given by its build id, and for the atlas the font file's bytes) and carries a checksum
// of its contents: a stale, damaged or missing file is simply made again and written over.
// Safe to delete. Files are written beside their place and renamed over it, readable by the
// user only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class PaintedCache {
 public:
  // The cache folder; empty (the default, and headless runs) keeps nothing.
  static std::filesystem::path folder;

  // A hash of the running program's code: its GNU build id, or without one the executable's
  // size and modification time. Pictures made by other code are stale.
  static uint64_t CodeKey();
  // FNV-1a-style 64-bit hash of bytes, continuing from seed (8 bytes a step).
  static uint64_t Hash(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);

  // Writes one cache file: the values in order, then Commit renames it into place.
  class Writer {
   public:
    Writer(const std::string& name, uint64_t key);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void Bytes(const void* data, size_t size);
    template <class T>
    void Pod(const T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      Bytes(&value, sizeof value);
    }
    // A texture with its pixels and mipmap chain (an R8 or RGBA8 image).
    void Image(Texture& texture);
    // True when the whole file was written and is in place.
    bool Commit();

   private:
    std::filesystem::path path_, temp_;
    std::FILE* file_ = nullptr;
    uint64_t key_ = 0, hash_ = 0, length_ = 0;
    bool ok_ = false;
  };

  // Reads one cache file back in the order it was written; any failure (no file, another key,
  // a short or damaged file) makes ok() false, and Finish checks the checksum at the end.
  class Reader {
   public:
    Reader(const std::string& name, uint64_t key);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool ok() const { return ok_; }
    bool Bytes(void* data, size_t size);
    template <class T>
    bool Pod(T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      return Bytes(&value, sizeof value);
    }
    // A texture as Writer::Image wrote it; nullptr on failure.
    TexturePtr Image();
    // True when everything was read, nothing is left over and the checksum matches.
    bool Finish();

   private:
    std::FILE* file_ = nullptr;
    uint64_t hash_ = 0, expectedHash_ = 0, left_ = 0;
    bool ok_ = false;
  };
};

}  // namespace engine
