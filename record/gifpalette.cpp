// The clip's palette: boxes of the sample's 5-bit colours split at the
// median of their widest channel until there are 256, each box's weighted
// mean an entry; every 5-bit colour then maps to the nearest entry.
#include "record/gifpalette.h"

#include <algorithm>

namespace {

struct Bin {
  uint16_t key;  // r << 10 | g << 5 | b
  uint32_t count;
};

int channel(uint16_t key, int c) { return (key >> (10 - 5 * c)) & 31; }

struct Box {
  std::vector<Bin> bins;
  int widest = 0;  // the channel with the largest range
  int range = 0;
  uint64_t weight = 0;
};

Box makeBox(std::vector<Bin> bins) {
  Box box;
  box.bins = std::move(bins);
  for (int c = 0; c < 3; ++c) {
    int lo = 31, hi = 0;
    for (const Bin& bin : box.bins) {
      lo = std::min(lo, channel(bin.key, c));
      hi = std::max(hi, channel(bin.key, c));
    }
    if (hi - lo > box.range || c == 0) {
      box.range = std::max(0, hi - lo);
      box.widest = c;
    }
  }
  for (const Bin& bin : box.bins) box.weight += bin.count;
  return box;
}

// A 5-bit level as an 8-bit one.
uint32_t widen(double level) { return static_cast<uint32_t>(std::clamp(level * 255.0 / 31.0 + 0.5, 0.0, 255.0)); }

}  // namespace

GifPalette makeGifPalette(std::span<const uint8_t> rgba) {
  std::vector<uint32_t> histogram(32768, 0);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    histogram[(static_cast<size_t>(rgba[i] >> 3) << 10) | (static_cast<size_t>(rgba[i + 1] >> 3) << 5) |
              (rgba[i + 2] >> 3)] += 1;
  }
  std::vector<Bin> used;
  for (size_t key = 0; key < histogram.size(); ++key) {
    if (histogram[key] > 0) used.push_back(Bin{static_cast<uint16_t>(key), histogram[key]});
  }

  std::vector<Box> boxes;
  if (!used.empty()) boxes.push_back(makeBox(std::move(used)));
  while (boxes.size() < kGifPaletteSize) {
    // The box to split: the one spanning most, weighted by its pixels, so
    // large areas of near colours get their shades.
    auto pick = boxes.end();
    double best = 0.0;
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
      if (it->bins.size() < 2) continue;
      const double score = static_cast<double>(it->range + 1) * static_cast<double>(it->weight);
      if (score > best) {
        best = score;
        pick = it;
      }
    }
    if (pick == boxes.end()) break;
    std::vector<Bin> bins = std::move(pick->bins);
    const int c = pick->widest;
    std::sort(bins.begin(), bins.end(), [c](const Bin& a, const Bin& b) {
      return channel(a.key, c) != channel(b.key, c) ? channel(a.key, c) < channel(b.key, c) : a.key < b.key;
    });
    uint64_t total = 0;
    for (const Bin& bin : bins) total += bin.count;
    size_t cut = 0;
    uint64_t below = 0;
    while (cut + 1 < bins.size() && below + bins[cut].count <= total / 2) below += bins[cut++].count;
    cut = std::clamp<size_t>(cut, 1, bins.size() - 1);
    std::vector<Bin> upper(bins.begin() + static_cast<std::ptrdiff_t>(cut), bins.end());
    bins.resize(cut);
    *pick = makeBox(std::move(bins));
    boxes.push_back(makeBox(std::move(upper)));
  }

  GifPalette palette;
  std::vector<std::array<int, 3>> levels;  // each entry in 5-bit steps x 8, for the nearest search
  for (size_t i = 0; i < boxes.size(); ++i) {
    double sum[3] = {0, 0, 0};
    for (const Bin& bin : boxes[i].bins) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(channel(bin.key, c)) * bin.count;
    }
    const double w = static_cast<double>(boxes[i].weight);
    const uint32_t r = widen(sum[0] / w), g = widen(sum[1] / w), b = widen(sum[2] / w);
    palette.colours[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    levels.push_back({static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)});
  }
  if (levels.empty()) levels.push_back({0, 0, 0});

  palette.nearest.resize(32768);
  for (size_t key = 0; key < 32768; ++key) {
    const int k = static_cast<int>(key);
    const int r = static_cast<int>(widen((k >> 10) & 31)), g = static_cast<int>(widen((k >> 5) & 31)),
              b = static_cast<int>(widen(k & 31));
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < levels.size(); ++i) {
      const int dr = r - levels[i][0], dg = g - levels[i][1], db = b - levels[i][2];
      const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
    palette.nearest[key] = static_cast<uint8_t>(best);
  }
  return palette;
}
