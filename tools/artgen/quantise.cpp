// Palette building (median cut refined by k-means) and selective error
// diffusion.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "image.h"

namespace fp::art {
namespace {

// Turns Cairo surfaces into true-colour frames and reduces those to indexed ones with 256 or 16
// colours. Both kinds of palette arise the same way: opaque pixels are counted in a coarse
// histogram, its filled bins become weighted points, and Cluster boils these down to the wanted
// number of colours. Diffuse then picks an index for each pixel through the nearest-colour
// function it is given. Index 0 belongs to transparent pixels, so colour searches start at 1 and
// opaque black is lifted to a dark grey. Working data is local to each call except the lookup
// cache of SharedPalette, which threads fill together.
constexpr int kMinLevel = 16;  // no opaque colour darker than this in every channel

// A histogram bin as a point: the colour at its centre and the summed weight of its pixels. Points
// leaves out empty bins, so w is positive and the means in Cluster can divide by it.
struct WPoint {
  float r, g, b, w;
};

// Squared distance with green counting most and blue least. No root is taken, as results are only
// compared. The largest value, 9 * 255 * 255 = 585225, stays below the 1 << 30 the searches start
// from.
inline int Dist(int r1, int g1, int b1, int r2, int g2, int b2) {
  int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Channels must already be within 0 to 255, since a larger value would spill into its neighbour.
// The alpha byte stays 0.
inline uint32_t Pack(int r, int g, int b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Adds the same amount to each channel until the brightest reaches kMinLevel, which keeps the
// differences between them: (5, 10, 2) becomes (11, 16, 8), and black becomes (16, 16, 16).
uint32_t LiftDark(uint32_t c) {
  int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  int m = std::max({r, g, b});
  if (m < kMinLevel) {
    int add = kMinLevel - m;
    r += add, g += add, b += add;
  }
  return Pack(r, g, b);
}

// Histogram of 6-bit-per-channel bins over the opaque pixels.
void AddToHistogram(std::vector<double>& hist, const TrueImage& img, double weight) {
  for (uint32_t p : img.px) {
    if ((p >> 24) == 0) continue;
    int r = (p >> 18) & 63, g = (p >> 10) & 63, b = (p >> 2) & 63;
    hist[(r << 12) | (g << 6) | b] += weight;
  }
}

std::vector<WPoint> Points(const std::vector<double>& hist) {
  std::vector<WPoint> pts;
  for (int i = 0; i < 64 * 64 * 64; ++i) {
    if (hist[i] <= 0) continue;
    // Bin number back to the middle of the four levels it covers: a channel value of 200 falls
    // into bin 50 and comes back as 202.
    float r = ((i >> 12) & 63) * 4 + 2, g = ((i >> 6) & 63) * 4 + 2, b = (i & 63) * 4 + 2;
    pts.push_back({r, g, b, float(hist[i])});
  }
  return pts;
}

// k colours from weighted points: median cut, then a few Lloyd steps.
std::vector<uint32_t> Cluster(std::vector<WPoint> pts, int k) {
  std::vector<uint32_t> out;
  // Callers fill their table with the dark grey beforehand, so a picture without opaque pixels, or
  // with fewer colours than asked for, still leaves usable entries.
  if (pts.empty()) return out;
  struct Box {
    int begin, end;
  };
  // Boxes are half-open ranges of pts that together cover it without overlap. Sorting within one
  // box therefore leaves the others intact.
  std::vector<Box> boxes{{0, int(pts.size())}};
  auto spread = [&](const Box& b, int& axis) {
    float lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    double w = 0;
    for (int i = b.begin; i < b.end; ++i) {
      const float v[3] = {pts[i].r, pts[i].g, pts[i].b};
      for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
      w += pts[i].w;
    }
    // Close to the square roots of the weights 3, 4 and 2 in Dist, so a box side is measured much
    // as the colour distance is.
    const float scale[3] = {1.7f, 2.0f, 1.4f};
    axis = 0;
    float best = -1;
    for (int c = 0; c < 3; ++c) {
      float s = (hi[c] - lo[c]) * scale[c];
      if (s > best) best = s, axis = c;
    }
    return best * std::sqrt(w);
  };
  while (int(boxes.size()) < k) {
    int pick = -1, axis = 0;
    double best = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      int a;
      double s = spread(boxes[i], a);
      if (s > best) best = s, pick = i, axis = a;
    }
    // No box can be split further, because each holds a single bin. A picture with three filled
    // bins thus yields three colours, whatever k is.
    if (pick < 0) break;
    Box b = boxes[pick];
    auto key = [axis](const WPoint& p) { return axis == 0 ? p.r : axis == 1 ? p.g : p.b; };
    std::sort(pts.begin() + b.begin, pts.begin() + b.end, [&](const WPoint& x, const WPoint& y) {
      float kx = key(x), ky = key(y);
      // Ties are settled by the other channels. Each bin gives one point, so the order is complete
      // and the cut comes out the same on each run, though std::sort is not stable.
      if (kx != ky) return kx < ky;
      if (x.r != y.r) return x.r < y.r;
      if (x.g != y.g) return x.g < y.g;
      return x.b < y.b;
    });
    double total = 0;
    for (int i = b.begin; i < b.end; ++i) total += pts[i].w;
    double acc = 0;
    int mid = b.begin + 1;
    // Cuts after the point at which half the weight is reached. Weights 5, 1, 1, 1 (total 8) cut
    // after the first. With 1, 1, 1, 5 the half is not reached inside the loop, mid runs to the
    // end and the clamp below brings it back by one.
    for (int i = b.begin; i < b.end - 1; ++i) {
      acc += pts[i].w;
      if (acc >= total / 2) {
        mid = i + 1;
        break;
      }
      mid = i + 2;
    }
    // Both halves must keep at least one point; the picked box has two or more, so the range of
    // the clamp is valid.
    mid = std::clamp(mid, b.begin + 1, b.end - 1);
    boxes[pick] = {b.begin, mid};
    boxes.push_back({mid, b.end});
  }
  std::vector<double> cr, cg, cb;
  for (const Box& b : boxes) {
    double r = 0, g = 0, bl = 0, w = 0;
    for (int i = b.begin; i < b.end; ++i)
      r += pts[i].r * pts[i].w, g += pts[i].g * pts[i].w, bl += pts[i].b * pts[i].w, w += pts[i].w;
    cr.push_back(r / w), cg.push_back(g / w), cb.push_back(bl / w);
  }
  const int n = int(cr.size());
  std::vector<int> assign(pts.size());
  // Each round assigns the points to their nearest centre and then moves the centres to the
  // weighted mean of their points. The count is fixed, with no test for having settled.
  for (int iter = 0; iter < 6; ++iter) {
    std::vector<double> sr(n), sg(n), sb(n), sw(n);
    for (size_t i = 0; i < pts.size(); ++i) {
      int best = 0;
      double bd = 1e18;
      for (int c = 0; c < n; ++c) {
        double dr = pts[i].r - cr[c], dg = pts[i].g - cg[c], db = pts[i].b - cb[c];
        double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bd) bd = d, best = c;
      }
      sr[best] += pts[i].r * pts[i].w, sg[best] += pts[i].g * pts[i].w;
      sb[best] += pts[i].b * pts[i].w, sw[best] += pts[i].w;
    }
    // A centre that won no points stays where it is instead of being divided by zero.
    for (int c = 0; c < n; ++c)
      if (sw[c] > 0) cr[c] = sr[c] / sw[c], cg[c] = sg[c] / sw[c], cb[c] = sb[c] / sw[c];
  }
  for (int c = 0; c < n; ++c) {
    int r = std::clamp(int(std::lround(cr[c])), 0, 255);
    int g = std::clamp(int(std::lround(cg[c])), 0, 255);
    int b = std::clamp(int(std::lround(cb[c])), 0, 255);
    // Lifting can make two dark colours equal, as (2, 2, 2) and (6, 6, 6) both become (16, 16,
    // 16). The searches then take the lower index.
    out.push_back(LiftDark(Pack(r, g, b)));
  }
  return out;
}

// Pixel classes for dithering.
enum : uint8_t { kFlat = 0, kGradient = 1, kEdge = 2 };

// An edge has a direct neighbour more than 40 levels away in some channel; a flat pixel matches
// all opaque pixels in the 5 x 5 square round it; the rest are gradients. Transparent pixels stay
// kFlat.
std::vector<uint8_t> Classify(const TrueImage& img) {
  const int w = img.w, h = img.h;
  std::vector<uint8_t> cls(size_t(w) * h, kFlat);
  auto at = [&](int x, int y) { return img.px[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = at(x, y);
      if ((c >> 24) == 0) continue;
      int maxStep = 0;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        uint32_t d = at(nx[k], ny[k]);
        // Transparent neighbours are stored as 0 and would look like a huge step, turning the
        // whole outline of a sprite into an edge.
        if ((d >> 24) == 0) continue;
        for (int s = 0; s < 24; s += 8)
          maxStep = std::max(maxStep, std::abs(int((c >> s) & 255) - int((d >> s) & 255)));
      }
      if (maxStep > 40) {
        cls[size_t(y) * w + x] = kEdge;
        continue;
      }
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          uint32_t d = at(xx, yy);
          if ((d >> 24) != 0 && d != c) {
            flat = false;
            break;
          }
        }
      cls[size_t(y) * w + x] = flat ? kFlat : kGradient;
    }
  }
  return cls;
}

// Floyd-Steinberg diffusion, left to right, restricted to gradient pixels. out.idx must already
// hold w * h entries, and nearest must return an index that exists in table and is not 0.
template <typename NearestFn>
void Diffuse(const TrueImage& img, IndexedImage& out, const std::vector<uint32_t>& table,
             NearestFn nearest, bool dither = true) {
  const int w = img.w, h = img.h;
  std::vector<uint8_t> cls = Classify(img);
  if (!dither) std::fill(cls.begin(), cls.end(), uint8_t(kFlat));
  // Three channels for each pixel and a spare slot on either side, hence the x + 1 in the
  // indexing. cur holds the error for this row, next for the one below.
  std::vector<float> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
  constexpr float kKeep = 0.85f;  // damping keeps the noise from wandering far
  for (int y = 0; y < h; ++y) {
    // After the swap next still holds the errors of the row just finished, which would be spread
    // again if not cleared.
    std::fill(next.begin(), next.end(), 0.f);
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      const uint32_t c = img.px[i];
      if ((c >> 24) == 0) {
        out.idx[i] = 0;
        continue;
      }
      int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      const bool grad = cls[i] == kGradient;
      float* e = &cur[size_t(x + 1) * 3];
      if (grad) {
        r = std::clamp(int(std::lround(r + e[0])), 0, 255);
        g = std::clamp(int(std::lround(g + e[1])), 0, 255);
        b = std::clamp(int(std::lround(b + e[2])), 0, 255);
      }
      const int k = nearest(r, g, b);
      out.idx[i] = uint8_t(k);
      if (!grad) continue;
      const uint32_t q = table[k];
      // r already includes the error received. If it is 100 and the chosen entry has 92, the error
      // is 8 * 0.85 = 6.8, of which the right neighbour gets 7/16, about 2.98.
      const float er = float(r - int((q >> 16) & 255)) * kKeep;
      const float eg = float(g - int((q >> 8) & 255)) * kKeep;
      const float eb = float(b - int(q & 255)) * kKeep;
      auto give = [&](std::vector<float>& row, int xx, int yy, float f) {
        if (xx < 0 || xx >= w || yy >= h) return;
        // The share of a flat or edge neighbour is dropped, not passed elsewhere, so noise does
        // not leak into plain areas or outlines.
        if (cls[size_t(yy) * w + xx] != kGradient) return;
        float* t = &row[size_t(xx + 1) * 3];
        t[0] += er * f, t[1] += eg * f, t[2] += eb * f;
      };
      give(cur, x + 1, y, 7.f / 16);
      give(next, x - 1, y + 1, 3.f / 16);
      give(next, x, y + 1, 5.f / 16);
      give(next, x + 1, y + 1, 1.f / 16);
    }
    std::swap(cur, next);
  }
}

}  // namespace

TrueImage FromSurface(cairo_surface_t* s) {
  // Drawing may still be pending in Cairo, and it has to reach memory before the pixels are read
  // directly.
  cairo_surface_flush(s);
  TrueImage img;
  img.w = cairo_image_surface_get_width(s);
  img.h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  img.px.resize(size_t(img.w) * img.h);
  for (int y = 0; y < img.h; ++y) {
    // Rows are stride bytes apart, which can be more than w * 4. The pixels must be 32-bit with
    // alpha on top, as in ARGB32.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.w; ++x) {
      uint32_t p = row[x];
      int a = p >> 24;
      if (a < 128) {
        img.px[size_t(y) * img.w + x] = 0;
        continue;
      }
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (a < 255) {
        // Undoes the premultiplication with rounding: at alpha 128 a stored 64 gives (64 * 255 +
        // 64) / 128 = 128. Alpha is at least 128 here, so there is no division by zero.
        r = std::min(255, (r * 255 + a / 2) / a);
        g = std::min(255, (g * 255 + a / 2) / a);
        b = std::min(255, (b * 255 + a / 2) / a);
      }
      img.px[size_t(y) * img.w + x] = 0xFF000000u | Pack(r, g, b);
    }
  }
  return img;
}

// images and weights run in parallel: weights needs an entry for each image.
Palette BuildSharedPalette(std::span<const TrueImage* const> images,
                           std::span<const double> weights) {
  std::vector<double> hist(64 * 64 * 64, 0.0);
  for (size_t i = 0; i < images.size(); ++i) AddToHistogram(hist, *images[i], weights[i]);
  // Two fixed entries: the near-black for opaque black and pure white.
  std::vector<uint32_t> colours = Cluster(Points(hist), 253);
  Palette pal{};
  pal.fill(Pack(kMinLevel, kMinLevel, kMinLevel));
  pal[0] = 0;
  pal[1] = Pack(kMinLevel, kMinLevel, kMinLevel);
  pal[2] = Pack(255, 255, 255);
  // Darkest first, with equal brightness settled by the colour value, so the same colours give the
  // same table.
  std::sort(colours.begin(), colours.end(), [](uint32_t a, uint32_t b) {
    auto lum = [](uint32_t c) {
      return 3 * int((c >> 16) & 255) + 6 * int((c >> 8) & 255) + int(c & 255);
    };
    return lum(a) != lum(b) ? lum(a) < lum(b) : a < b;
  });
  for (size_t i = 0; i < colours.size() && i < 253; ++i) pal[3 + i] = colours[i];
  return pal;
}

// One byte for each 24-bit colour, 16 MiB in all, zeroed by the trailing parentheses. Zero can
// mean "not looked up yet" because Nearest does not return entry 0.
SharedPalette::SharedPalette(const Palette& p)
    : m_pal(p), m_cache(new std::atomic<uint8_t>[1u << 24]()) {}

int SharedPalette::Nearest(int r, int g, int b) const {
  const uint32_t key = Pack(r, g, b);
  // Relaxed order is enough: m_pal does not change, so threads that miss on the same colour work
  // out and store the same byte, and no other data depends on it.
  uint8_t k = m_cache[key].load(std::memory_order_relaxed);
  if (k != 0) return k;
  int best = 1, bd = 1 << 30;
  for (int i = 1; i < 256; ++i) {
    const uint32_t c = m_pal[i];
    int d = Dist(r, g, b, (c >> 16) & 255, (c >> 8) & 255, c & 255);
    if (d < bd) bd = d, best = i;
  }
  m_cache[key].store(uint8_t(best), std::memory_order_relaxed);
  return best;
}

IndexedImage QuantiseShared(const TrueImage& img, const SharedPalette& pal, bool dither) {
  IndexedImage out;
  out.w = img.w, out.h = img.h, out.bpp = 8;
  out.idx.assign(size_t(img.w) * img.h, 0);
  out.table.assign(pal.Colours().begin(), pal.Colours().end());
  Diffuse(
      img, out, out.table, [&](int r, int g, int b) { return pal.Nearest(r, g, b); }, dither);
  return out;
}

IndexedImage Quantise16(const TrueImage& img) {
  IndexedImage out;
  out.w = img.w, out.h = img.h, out.bpp = 4;
  out.idx.assign(size_t(img.w) * img.h, 0);
  std::vector<double> hist(64 * 64 * 64, 0.0);
  AddToHistogram(hist, img, 1.0);
  // At most 15 colours come back, so 1 + i below stays within the 16 entries.
  std::vector<uint32_t> colours = Cluster(Points(hist), 15);
  std::sort(colours.begin(), colours.end());
  out.table.assign(16, Pack(kMinLevel, kMinLevel, kMinLevel));
  out.table[0] = 0;
  for (size_t i = 0; i < colours.size(); ++i) out.table[1 + i] = colours[i];
  // A reference to out.table, which must not be resized while Diffuse runs.
  const std::vector<uint32_t>& t = out.table;
  Diffuse(img, out, t, [&](int r, int g, int b) {
    int best = 1, bd = 1 << 30;
    for (int i = 1; i < 16; ++i) {
      int d = Dist(r, g, b, (t[i] >> 16) & 255, (t[i] >> 8) & 255, t[i] & 255);
      if (d < bd) bd = d, best = i;
    }
    return best;
  });
  return out;
}

}  // namespace fp::art
