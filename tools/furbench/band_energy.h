// The texture of the fur region by octave of wavelength: the picture's
// luminance cut into 48-pixel tiles, half overlapping, that lie mostly in
// the region, each tile's spectrum (Hann-windowed, its mean taken away)
// summed into octaves of wavelength from 2 to 50 pixels. Two pictures measured over one region
// compare band by band, so a coarser or streakier fur shows as energy moved
// between octaves even where its area and mean colour agree. Pure: no GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kBandTileSize = 48;
// Tiles overlap by half (Welch's way): the windows' edges, which weigh
// little, are seen again in the middle of the next tile.
inline constexpr int kBandTileStep = kBandTileSize / 2;
// A tile counts when at least this share of its pixels is in the region;
// the rest of it takes the mean of the region's pixels there.
inline constexpr double kBandTileCover = 0.75;

// The octaves, by wavelength in pixels: shortest (included) to longest
// (excluded; the last band ends at the tile's longest wavelength, 48).
struct OctaveBand {
  double shortest, longest;
};
inline constexpr int kOctaveCount = 5;
inline constexpr std::array<OctaveBand, kOctaveCount> kOctaves{
    {{2, 4}, {4, 8}, {8, 16}, {16, 32}, {32, 50}}};

// Each band's energy held to this range, the compared picture's over the
// reference's.
inline constexpr double kBandRatioLow = 0.8;
inline constexpr double kBandRatioHigh = 1.25;

struct BandEnergies {
  // Per band the tiles' mean variance of luminance (0..255 steps squared)
  // at those wavelengths.
  std::array<double, kOctaveCount> energy{};
  int tiles = 0;  // tiles measured
};

// The fur region: the pixels where each of the RGBA pictures differs from
// bare (all of one size; otherwise empty), 1 per pixel in it, 0 elsewhere.
std::vector<uint8_t> furRegion(const std::vector<uint8_t>& bare, const std::vector<std::vector<uint8_t>>& furred);

// The band energies of an RGBA picture (width x height) over the region
// (one byte per pixel, non-zero inside). A region of another size gives no
// tiles.
BandEnergies bandEnergies(const std::vector<uint8_t>& rgba, int width, int height, const std::vector<uint8_t>& region);

struct BandComparison {
  std::array<double, kOctaveCount> ratio{};  // compared / reference per band
  int tiles = 0;
  bool withinLimits = false;  // every ratio in range, over at least one tile
};

// The compared picture's bands against the reference's, measured over the
// same region. No tile (or a band without energy in the reference while
// the other has some) is not within the limits.
BandComparison compareBands(const BandEnergies& reference, const BandEnergies& compared);
