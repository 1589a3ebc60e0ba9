// Octave band energies of a picture's region through FFTW: one real 2-D
// transform per 48-pixel tile.
#include "tools/furbench/band_energy.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int kN = kBandTileSize;
// With kN = 48 this is 25: x runs 0..24, and the 23 columns left out are the conjugate mirrors of
// stored ones.
constexpr int kHalf = kN / 2 + 1;  // columns of the real transform's output

// Buffers from fftw_malloc must go back through fftw_free, so the unique_ptrs below use this in
// place of delete.
struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};
struct PlanDestroy {
  void operator()(fftw_plan_s* p) const { fftw_destroy_plan(p); }
};

// The octave of a wavelength in pixels; -1 outside 2..50.
int octaveOf(double wavelength) {
  // The first band whose half-open range holds the wavelength: 6 px is band 1 (4..8), while 50 px
  // or anything under 2 px gives -1.
  for (int b = 0; b < kOctaveCount; ++b) {
    if (wavelength >= kOctaves[b].shortest && wavelength < kOctaves[b].longest) return b;
  }
  return -1;
}

// Per output bin of the real transform: its band (-1: none) and how many
// bins of the full spectrum it stands for (the mirrored half is left out).
struct BinTable {
  std::array<int, kN * kHalf> band{};
  std::array<double, kN * kHalf> weight{};
};

BinTable makeBinTable() {
  BinTable table;
  for (int y = 0; y < kN; ++y) {
    // Rows past the middle are negative frequencies: y = 40 gives ky = -8.
    const int ky = y <= kN / 2 ? y : y - kN;
    for (int x = 0; x < kHalf; ++x) {
      // k is cycles per tile, and the wavelength is kN / k: x = 3, ky = 4 gives k = 5, 9.6 px,
      // band 2. The constant bin (k = 0) has no band.
      const double k = std::hypot(static_cast<double>(x), static_cast<double>(ky));
      const int i = y * kHalf + x;
      table.band[i] = k > 0.0 ? octaveOf(kN / k) : -1;
      // Columns 0 and kN/2 have no mirrored twin among the stored columns, so they count once;
      // every other stored bin also stands for its conjugate and counts twice.
      table.weight[i] = (x == 0 || x == kN / 2) ? 1.0 : 2.0;
    }
  }
  return table;
}

std::array<double, kN> hannWindow() {
  std::array<double, kN> w{};
  // Sampled at pixel centres (i + 0.5), so the window is symmetric and never exactly zero at
  // either end.
  for (int i = 0; i < kN; ++i) w[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / kN);
  return w;
}

// ITU-R BT.601 luma weights on 0..255 channels; the fourth byte (alpha) is not read.
double luminance(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

}  // namespace

std::vector<uint8_t> furRegion(const std::vector<uint8_t>& bare, const std::vector<std::vector<uint8_t>>& furred) {
  for (const std::vector<uint8_t>& picture : furred) {
    // An empty region does not match a non-empty picture's size, so bandEnergies then measures no
    // tiles.
    if (picture.size() != bare.size()) return {};
  }
  std::vector<uint8_t> region(bare.size() / 4, 0);
  for (size_t p = 0; p < region.size(); ++p) {
    const size_t i = p * 4;
    // With no furred pictures, no pixel is in the region.
    bool everywhere = !furred.empty();
    for (const std::vector<uint8_t>& picture : furred) {
      everywhere = everywhere && (picture[i] != bare[i] || picture[i + 1] != bare[i + 1] || picture[i + 2] != bare[i + 2]);
    }
    region[p] = everywhere ? 1 : 0;
  }
  return region;
}

BandEnergies bandEnergies(const std::vector<uint8_t>& rgba, int width, int height, const std::vector<uint8_t>& region) {
  BandEnergies out;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Any mismatch returns zero tiles, which compareBands reads as beyond the limits.
  if (width <= 0 || height <= 0 || rgba.size() != pixels * 4 || region.size() != pixels) return out;
  // Built once, on the first call, and shared by every later call.
  static const BinTable bins = makeBinTable();
  static const std::array<double, kN> window = hannWindow();
  std::unique_ptr<double, FftwFree> in(static_cast<double*>(fftw_malloc(sizeof(double) * kN * kN)));
  std::unique_ptr<fftw_complex, FftwFree> spectrum(
      static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * kN * kHalf)));
  // FFTW_ESTIMATE plans without trial runs on the buffers. The plan is bound to these two buffers,
  // so each call makes its own.
  std::unique_ptr<fftw_plan_s, PlanDestroy> plan(
      fftw_plan_dft_r2c_2d(kN, kN, in.get(), spectrum.get(), FFTW_ESTIMATE));
  // Parseval: a tile's variance is the spectrum's energy over N^4.
  const double scale = 1.0 / (static_cast<double>(kN) * kN * kN * kN);
  // For 48 px tiles: ceil(0.75 x 2304) = 1728 region pixels.
  const int needed = static_cast<int>(std::ceil(kBandTileCover * kN * kN));
  // Only whole tiles, 24 px apart: at a width of 1000, tx runs 0..936, which gives 40 columns of
  // tiles.
  for (int ty = 0; ty + kN <= height; ty += kBandTileStep) {
    for (int tx = 0; tx + kN <= width; tx += kBandTileStep) {
      int inside = 0;
      double sum = 0.0;
      for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
          const size_t p = static_cast<size_t>(ty + y) * width + (tx + x);
          if (region[p] == 0) continue;
          ++inside;
          sum += luminance(&rgba[p * 4]);
        }
      }
      // This first pass only counts region pixels and sums their luminance; tiles under the cover
      // threshold are skipped before any transform.
      if (inside < needed) continue;
      const double mean = sum / inside;
      for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
          const size_t p = static_cast<size_t>(ty + y) * width + (tx + x);
          // Pixels outside the region get the region's mean, which is 0 once the mean is taken
          // away, so they add no contrast of their own.
          const double value = region[p] != 0 ? luminance(&rgba[p * 4]) - mean : 0.0;
          in.get()[y * kN + x] = value * window[y] * window[x];
        }
      }
      fftw_execute(plan.get());
      for (int i = 0; i < kN * kHalf; ++i) {
        // The constant bin and wavelengths outside 2..50 px add nothing.
        if (bins.band[i] < 0) continue;
        const double re = spectrum.get()[i][0], im = spectrum.get()[i][1];
        out.energy[bins.band[i]] += bins.weight[i] * (re * re + im * im) * scale;
      }
      ++out.tiles;
    }
  }
  if (out.tiles > 0) {
    // A mean over tiles, so regions of different extent give comparable energies.
    for (double& e : out.energy) e /= out.tiles;
  }
  return out;
}

BandComparison compareBands(const BandEnergies& reference, const BandEnergies& compared) {
  BandComparison out;
  out.tiles = std::min(reference.tiles, compared.tiles);
  // Ratios are still filled in when the tile counts differ, but the result is then not within the
  // limits.
  bool within = out.tiles > 0 && reference.tiles == compared.tiles;
  for (int b = 0; b < kOctaveCount; ++b) {
    const double r = reference.energy[b], c = compared.energy[b];
    // No energy either way is the same texture; some against none is not.
    out.ratio[b] = r > 0.0 ? c / r : (c > 0.0 ? std::numeric_limits<double>::infinity() : 1.0);
    within = within && out.ratio[b] >= kBandRatioLow && out.ratio[b] <= kBandRatioHigh;
  }
  out.withinLimits = within;
  return out;
}
