// Start-up work of the UI pass done on the CPU: painting the procedural sprites and turning
// glyphs into distance fields (both happen on first use, inside the first frame).

#include <benchmark/benchmark.h>

#include "engine/render/font_atlas.h"
#include "engine/render/sprite_registry.h"

namespace {

void BM_PaintAllProceduralSprites(benchmark::State& state) {
  const auto ids = engine::SpriteRegistry::ProceduralIds();
  for (auto _ : state) {
    for (const std::string& id : ids) {
      engine::Sprite s;
      engine::SpriteRegistry::Paint(id, s);
      benchmark::DoNotOptimize(s.texture);
    }
  }
  state.counters["sprites"] = static_cast<double>(ids.size());
}

void BM_RasteriseGlyphs(benchmark::State& state) {
  // The characters a HUD shows: digits, letters of the labels, a few signs.
  const std::string text = "0123456789.:/+-KMBTabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!";
  for (auto _ : state) {
    engine::FontAtlas font;
    font.Load(engine::FontAtlas::DefaultFontPath(), nullptr);
    for (char c : text) benchmark::DoNotOptimize(font.GetGlyph(static_cast<unsigned char>(c)));
  }
  state.counters["glyphs"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_PaintAllProceduralSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasteriseGlyphs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
