#include "platform/Compositing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quarn::compositing {

namespace {

// Both byte pairs of 0x00XX00YY times a (0..255), each divided by 255 with exact rounding.
inline std::uint32_t mulPairs(std::uint32_t pairs, std::uint32_t a) {
    std::uint32_t t = pairs * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t a) {
    return mulPairs(p & 0x00FF00FFu, a) | (mulPairs((p >> 8) & 0x00FF00FFu, a) << 8);
}

inline std::uint32_t overPixel(std::uint32_t d, std::uint32_t s) {
    return s + scalePixel(d, 255u - (s >> 24));
}

} // namespace

void overRowPlain(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha) {
    if (alpha == 255) {
        for (int i = 0; i < n; ++i) {
            dst[i] = overPixel(dst[i], src[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            dst[i] = overPixel(dst[i], scalePixel(src[i], alpha));
        }
    }
}

#if defined(__x86_64__)

namespace {

// Every byte of eight pixels times the 16-bit factor of its byte pair (the two pairs of a pixel
// carry the same factor), divided by 255 with the same rounding as mulPairs.
__attribute__((target("avx2"))) inline __m256i scale8(__m256i px, __m256i factor) {
    const __m256i mask = _mm256_set1_epi32(0x00FF00FF);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i rb = _mm256_and_si256(px, mask);
    __m256i ag = _mm256_and_si256(_mm256_srli_epi16(px, 8), mask);
    rb = _mm256_add_epi16(_mm256_mullo_epi16(rb, factor), half);
    ag = _mm256_add_epi16(_mm256_mullo_epi16(ag, factor), half);
    rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
    ag = _mm256_andnot_si256(mask, _mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)));
    return _mm256_or_si256(rb, ag);
}

__attribute__((target("avx2"))) inline __m256i over8(__m256i d, __m256i s) {
    // The source alpha of each pixel, in both of its 16-bit pairs.
    const __m256i alphas =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(0xFF), _mm256_shuffle_epi8(s, alphas));
    return _mm256_add_epi32(s, scale8(d, inverse));
}

// One row eight pixels at a time, the rest one by one.
__attribute__((target("avx2"))) inline void overRow8(std::uint32_t* dst, const std::uint32_t* src,
                                                     int n, std::uint32_t alpha) {
    int i = 0;
    if (alpha == 255) {
        // Opaque runs are copied and transparent ones skipped: the blend would give the same.
        const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
        for (; i + 8 <= n; i += 8) {
            __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            auto* d = reinterpret_cast<__m256i*>(dst + i);
            if (_mm256_testc_si256(s, alphaBits)) {
                _mm256_storeu_si256(d, s);
            } else if (!_mm256_testz_si256(s, s)) {
                _mm256_storeu_si256(d, over8(_mm256_loadu_si256(d), s));
            }
        }
        for (; i < n; ++i) {
            dst[i] = overPixel(dst[i], src[i]);
        }
    } else {
        const __m256i factor = _mm256_set1_epi16(short(alpha));
        for (; i + 8 <= n; i += 8) {
            __m256i s =
                scale8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), factor);
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), over8(d, s));
        }
        for (; i < n; ++i) {
            dst[i] = overPixel(dst[i], scalePixel(src[i], alpha));
        }
    }
}

} // namespace

#endif

namespace {

// Far enough ahead to hide the fetch, near enough that the lines are still there; rows much
// wider than a tile are sequential enough for the processor's own prefetching.
constexpr int FETCH_AHEAD = 4;
constexpr int WIDEST_FETCHED = 512;

inline void fetchRow(const std::uint32_t* row, int w) {
    const char* p = reinterpret_cast<const char*>(row);
    int bytes = w * 4;
    for (int b = 0; b < bytes; b += 64) {
        __builtin_prefetch(p + b, 1);
    }
    __builtin_prefetch(p + bytes - 1, 1);
}

// The rows of a block, each row's blend inlined into the loop: tiles are many short rows.
#define QUARN_OVER_RECT_BODY(blendRow)                                                             \
    bool prefetch = fetchAhead && w <= WIDEST_FETCHED;                                             \
    for (int row = 0; prefetch && row < std::min(FETCH_AHEAD, h); ++row) {                         \
        fetchRow(dst + row * dstStride, w);                                                        \
    }                                                                                              \
    for (int row = 0; row < h; ++row) {                                                            \
        if (prefetch && row + FETCH_AHEAD < h) {                                                   \
            fetchRow(dst + (row + FETCH_AHEAD) * dstStride, w);                                    \
        }                                                                                          \
        blendRow(dst + row * dstStride, src + row * srcStride, w, alpha);                          \
    }

void overRectPlain(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src,
                   std::ptrdiff_t srcStride, int w, int h, std::uint32_t alpha, bool fetchAhead) {
    QUARN_OVER_RECT_BODY(overRowPlain)
}

#if defined(__x86_64__)

__attribute__((target("avx2"))) void overRectAvx2(std::uint32_t* dst, std::ptrdiff_t dstStride,
                                                  const std::uint32_t* src,
                                                  std::ptrdiff_t srcStride, int w, int h,
                                                  std::uint32_t alpha, bool fetchAhead) {
    QUARN_OVER_RECT_BODY(overRow8)
}

#endif

#undef QUARN_OVER_RECT_BODY

} // namespace

#if defined(__x86_64__)

bool hasOverRowAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

__attribute__((target("avx2"))) void overRowAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                                 int n, std::uint32_t alpha) {
    overRow8(dst, src, n, alpha);
}

// Chosen by hand on first use rather than through an ifunc, whose resolver would run before the
// sanitizers' runtimes are ready.
void overRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha) {
    if (hasOverRowAvx2()) {
        overRowAvx2(dst, src, n, alpha);
    } else {
        overRowPlain(dst, src, n, alpha);
    }
}

void overRect(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src,
              std::ptrdiff_t srcStride, int w, int h, std::uint32_t alpha, bool fetchAhead) {
    if (hasOverRowAvx2()) {
        overRectAvx2(dst, dstStride, src, srcStride, w, h, alpha, fetchAhead);
    } else {
        overRectPlain(dst, dstStride, src, srcStride, w, h, alpha, fetchAhead);
    }
}

#else

bool hasOverRowAvx2() {
    return false;
}

void overRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha) {
    overRowPlain(dst, src, n, alpha);
}

void overRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha) {
    overRowPlain(dst, src, n, alpha);
}

void overRect(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src,
              std::ptrdiff_t srcStride, int w, int h, std::uint32_t alpha, bool fetchAhead) {
    overRectPlain(dst, dstStride, src, srcStride, w, h, alpha, fetchAhead);
}

#endif

std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                       int wx, int wy) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto channel = [shift](std::uint32_t p) { return int((p >> shift) & 0xFF); };
        int left = (channel(tl) * (128 - wy) + channel(bl) * wy + 64) >> 7;
        int right = (channel(tr) * (128 - wy) + channel(br) * wy + 64) >> 7;
        out |= std::uint32_t((left * (128 - wx) + right * wx + 64) >> 7) << shift;
    }
    return out;
}

namespace {

// Source positions step in 32.32 fixed point: exact enough over any row an image can have.
constexpr double FIXED_ONE = 4294967296.0;
// Larger map coefficients shrink any image below one pixel, and could overflow the steps.
constexpr double LARGEST_COEFFICIENT = 1 << 20;

struct Span {
    double lo, hi;
};

// a + b * x along a destination row; inverse is 1 / b, or 0 where b is too small to solve by.
struct Line {
    double a, b, inverse;
};

double inverseOf(double b) {
    return std::abs(b) < 1e-12 ? 0.0 : 1.0 / b;
}

// To 32.32 fixed point, rounded; the values are far inside the range.
inline std::int64_t fixed(double v) {
    double scaled = v * FIXED_ONE;
    return std::int64_t(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// The x interval where the line lies in [lo, hi).
Span within(const Line& l, double lo, double hi) {
    constexpr double EVERYWHERE = 1e18;
    if (l.inverse == 0) {
        return l.a >= lo && l.a < hi ? Span{-EVERYWHERE, EVERYWHERE} : Span{1, 0};
    }
    double p = (lo - l.a) * l.inverse, q = (hi - l.a) * l.inverse;
    return {std::min(p, q), std::max(p, q)};
}

inline std::uint32_t tap(const Block& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
        return 0;
    }
    return s.pixels[y * s.stride + x];
}

// Where a row starts in source space and how it steps, in 32.32 fixed point: fx, fy are the
// sample position of the first pixel less half a pixel, so their floor is its top-left
// neighbour.
struct Walk {
    std::int64_t fx, fy, stepX, stepY;
    Walk skip(std::int64_t pixels) const {
        return {fx + pixels * stepX, fy + pixels * stepY, stepX, stepY};
    }
};

// Whether the walk's pixel n from its start has its top-left neighbour in the rectangle.
inline bool reaches(const Walk& w, std::int64_t n, int firstX, int lastX, int firstY, int lastY) {
    Walk p = w.skip(n);
    std::int64_t ix = p.fx >> 32, iy = p.fy >> 32;
    return ix >= firstX && ix <= lastX && iy >= firstY && iy <= lastY;
}

// Destination pixels x to end of a row, one at a time.
void affineRowPlain(std::uint32_t* row, int x, int end, const Block& s, Walk w,
                    std::uint32_t alpha) {
    const auto width = std::uint32_t(s.width), height = std::uint32_t(s.height);
    for (; x < end; ++x, w.fx += w.stepX, w.fy += w.stepY) {
        int ix = int(w.fx >> 32), iy = int(w.fy >> 32);
        // Samples from a column or row of -1 still reach into the block.
        if (std::uint32_t(ix + 1) > width || std::uint32_t(iy + 1) > height) {
            continue;
        }
        int wx = int((w.fx >> 25) & 127), wy = int((w.fy >> 25) & 127);
        std::uint32_t sample;
        if (ix >= 0 && iy >= 0 && std::uint32_t(ix + 1) < width && std::uint32_t(iy + 1) < height) {
            const std::uint32_t* p = s.pixels + iy * s.stride + ix;
            sample = bilinear(p[0], p[1], p[s.stride], p[s.stride + 1], wx, wy);
        } else {
            sample = bilinear(tap(s, ix, iy), tap(s, ix + 1, iy), tap(s, ix, iy + 1),
                              tap(s, ix + 1, iy + 1), wx, wy);
        }
        if (sample == 0) {
            continue;
        }
        if (alpha != 255) {
            sample = scalePixel(sample, alpha);
        }
        row[x] = overPixel(row[x], sample);
    }
}

#if defined(__x86_64__)

// The vector rows keep positions in 16.16 fixed point; these bounds keep every position they
// can meet inside 32 bits.
constexpr int VECTOR_LARGEST_SIDE = 16384;
constexpr double VECTOR_LARGEST_COEFFICIENT = 1024;
constexpr std::ptrdiff_t VECTOR_LARGEST_STRIDE = 65536;
// Blocks up to this many pixels are copied with a transparent border for the vector rows, so
// that the rim of the block needs no pixel-by-pixel pass; larger ones are read in place.
constexpr int LARGEST_BORDERED = 256 * 256;

// The two adjacent pixels at base + offset[i] in the low half and those at base + offset[j] in
// the high half.
__attribute__((target("avx2"))) inline __m128i twoPairs(const std::uint32_t* base,
                                                        const std::int32_t* offset, int i, int j) {
    __m128d v =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + offset[i])));
    return _mm_castpd_si128(_mm_loadh_pd(v, reinterpret_cast<const double*>(base + offset[j])));
}

// The left and the right neighbours of eight pixels whose left neighbours are at
// base + offset[0..7], in pixel order.
__attribute__((target("avx2"))) inline void
neighbours(const std::uint32_t* base, const std::int32_t* offset, __m256i& left, __m256i& right) {
    // [0L 0R 1L 1R | 4L 4R 5L 5R] and [2L 2R 3L 3R | 6L 6R 7L 7R].
    __m256 a = _mm256_castsi256_ps(
        _mm256_set_m128i(twoPairs(base, offset, 4, 5), twoPairs(base, offset, 0, 1)));
    __m256 b = _mm256_castsi256_ps(
        _mm256_set_m128i(twoPairs(base, offset, 6, 7), twoPairs(base, offset, 2, 3)));
    left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// (p * wp + q * wq + 64) >> 7 in every 16-bit lane, where wp + wq = 128: one weighing step of
// bilinear() on byte pairs.
__attribute__((target("avx2"))) inline __m256i weigh8(__m256i p, __m256i q, __m256i wp,
                                                      __m256i wq) {
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(p, wp), _mm256_mullo_epi16(q, wq));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(64)), 7);
}

// The top-left neighbours the vector row may read: every pixel whose top-left neighbour lies
// outside is left as it is, so the four neighbours must be readable memory for all of these.
struct Reach {
    int firstX, lastX, firstY, lastY;
};

__attribute__((target("avx2"))) inline __m256i between(__m256i v, __m256i first, __m256i last) {
    return _mm256_andnot_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(first, v), _mm256_cmpgt_epi32(v, last)),
        _mm256_set1_epi32(-1));
}

// The eight positions start + steps[lane] of a group, from 32.32 down to 16.16 fixed point.
__attribute__((target("avx2"))) inline __m256i positions16(std::int64_t start,
                                                           const __m256i (&steps)[2]) {
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    __m256i base = _mm256_set1_epi64x(start);
    __m256i first = _mm256_srli_epi64(_mm256_add_epi64(base, steps[0]), 16);
    __m256i second = _mm256_srli_epi64(_mm256_add_epi64(base, steps[1]), 16);
    return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(first, lowHalves),
                              _mm256_permutevar8x32_epi32(second, lowHalves), 0xF0);
}

// Destination pixels x to end eight at a time, with the arithmetic of bilinear() and
// overPixel() on the same positions, so the results are those of affineRowPlain; the vector
// lanes hold them in 16.16 fixed point. The last group's pixels past end are neither read nor
// written.
__attribute__((target("avx2"))) void affineRowAvx2(std::uint32_t* row, int x, int end,
                                                   const Block& s, Walk w, std::uint32_t alpha,
                                                   const Reach& reach) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Each lane's offset from the group's first position, exactly, as 64-bit steps.
    const __m256i stepsX[2] = {
        _mm256_setr_epi64x(0, w.stepX, 2 * w.stepX, 3 * w.stepX),
        _mm256_setr_epi64x(4 * w.stepX, 5 * w.stepX, 6 * w.stepX, 7 * w.stepX)};
    const __m256i stepsY[2] = {
        _mm256_setr_epi64x(0, w.stepY, 2 * w.stepY, 3 * w.stepY),
        _mm256_setr_epi64x(4 * w.stepY, 5 * w.stepY, 6 * w.stepY, 7 * w.stepY)};
    const __m256i firstX = _mm256_set1_epi32(reach.firstX), lastX = _mm256_set1_epi32(reach.lastX);
    const __m256i firstY = _mm256_set1_epi32(reach.firstY), lastY = _mm256_set1_epi32(reach.lastY);
    const __m256i stride = _mm256_set1_epi32(int(s.stride));
    const __m256i weightBits = _mm256_set1_epi32(127);
    const __m256i factor = _mm256_set1_epi16(short(alpha));
    const __m256i pairMask = _mm256_set1_epi32(0x00FF00FF), full = _mm256_set1_epi16(128);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    alignas(32) std::int32_t offset[8];
    for (; x < end; x += 8, w = w.skip(8)) {
        __m256i px = positions16(w.fx, stepsX);
        __m256i py = positions16(w.fy, stepsY);
        __m256i ix = _mm256_srai_epi32(px, 16), iy = _mm256_srai_epi32(py, 16);
        __m256i valid = _mm256_and_si256(between(ix, firstX, lastX), between(iy, firstY, lastY));
        __m256i cx = _mm256_max_epi32(firstX, _mm256_min_epi32(ix, lastX));
        __m256i cy = _mm256_max_epi32(firstY, _mm256_min_epi32(iy, lastY));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offset),
                           _mm256_add_epi32(_mm256_mullo_epi32(cy, stride), cx));
        // Each pixel's weights in both 16-bit halves of its lane.
        __m256i wx = _mm256_and_si256(_mm256_srli_epi32(px, 9), weightBits);
        __m256i wy = _mm256_and_si256(_mm256_srli_epi32(py, 9), weightBits);
        wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
        wy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
        __m256i iwx = _mm256_sub_epi16(full, wx), iwy = _mm256_sub_epi16(full, wy);
        __m256i tl, tr, bl, br;
        neighbours(s.pixels, offset, tl, tr);
        neighbours(s.pixels + s.stride, offset, bl, br);
        // Blue and red, then green and alpha, each byte in a 16-bit lane of its own.
        __m256i leftRb =
            weigh8(_mm256_and_si256(tl, pairMask), _mm256_and_si256(bl, pairMask), iwy, wy);
        __m256i rightRb =
            weigh8(_mm256_and_si256(tr, pairMask), _mm256_and_si256(br, pairMask), iwy, wy);
        __m256i leftAg = weigh8(_mm256_srli_epi16(tl, 8), _mm256_srli_epi16(bl, 8), iwy, wy);
        __m256i rightAg = weigh8(_mm256_srli_epi16(tr, 8), _mm256_srli_epi16(br, 8), iwy, wy);
        __m256i sample = _mm256_or_si256(weigh8(leftRb, rightRb, iwx, wx),
                                         _mm256_slli_epi16(weigh8(leftAg, rightAg, iwx, wx), 8));
        sample = _mm256_and_si256(sample, valid);
        if (alpha != 255) {
            sample = scale8(sample, factor);
        }
        if (x + 8 <= end) {
            // Opaque groups (inside an opaque image) replace, transparent ones leave as it is.
            auto* d = reinterpret_cast<__m256i*>(row + x);
            if (_mm256_testc_si256(sample, alphaBits)) {
                _mm256_storeu_si256(d, sample);
            } else if (!_mm256_testz_si256(sample, sample)) {
                _mm256_storeu_si256(d, over8(_mm256_loadu_si256(d), sample));
            }
        } else {
            __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(end - x), lanes);
            auto* d = reinterpret_cast<int*>(row + x);
            _mm256_maskstore_epi32(d, keep, over8(_mm256_maskload_epi32(d, keep), sample));
        }
    }
}

// A copy of the block inside a one-pixel transparent border, kept per thread for reuse.
Block bordered(const Block& s) {
    thread_local std::vector<std::uint32_t> copy;
    copy.resize(borderedSize(s));
    return copyBordered(s, copy.data());
}

#endif

} // namespace

bool prefersBordered(const Block& s, const Affine& m) {
#if defined(__x86_64__)
    return !s.bordered && hasOverRowAvx2() && s.width <= VECTOR_LARGEST_SIDE &&
           s.height <= VECTOR_LARGEST_SIDE && (s.width + 2) * (s.height + 2) <= LARGEST_BORDERED &&
           std::abs(m.xx) <= VECTOR_LARGEST_COEFFICIENT &&
           std::abs(m.yx) <= VECTOR_LARGEST_COEFFICIENT;
#else
    (void)s, (void)m;
    return false;
#endif
}

std::size_t borderedSize(const Block& s) {
    return std::size_t(s.width + 2) * std::size_t(s.height + 2);
}

Block copyBordered(const Block& s, std::uint32_t* out) {
    std::ptrdiff_t stride = s.width + 2;
    std::fill_n(out, stride, 0);
    for (int y = 0; y < s.height; ++y) {
        std::uint32_t* row = out + (y + 1) * stride;
        row[0] = 0;
        std::copy_n(s.pixels + y * s.stride, s.width, row + 1);
        row[s.width + 1] = 0;
    }
    std::fill_n(out + (s.height + 1) * stride, stride, 0);
    return {out + stride + 1, stride, s.width, s.height, true};
}

void fillRect(std::uint32_t* dst, std::ptrdiff_t dstStride, int w, int h, std::uint32_t value) {
    for (int row = 0; row < h; ++row) {
        std::fill_n(dst + row * dstStride, w, value);
    }
}

void fillOverRect(std::uint32_t* dst, std::ptrdiff_t dstStride, int w, int h, std::uint32_t pixel,
                  std::uint32_t coverage) {
    std::uint32_t s = coverage >= 255 ? pixel : scalePixel(pixel, coverage);
    if (s >> 24 == 255) {
        fillRect(dst, dstStride, w, h, s);
        return;
    }
    if (s == 0) {
        return;
    }
    // The destination's share is the same for every pixel: the loop is a multiply and an add.
    std::uint32_t keep = 255u - (s >> 24);
    for (int row = 0; row < h; ++row) {
        std::uint32_t* d = dst + row * dstStride;
        for (int i = 0; i < w; ++i) {
            d[i] = s + scalePixel(d[i], keep);
        }
    }
}

Target affineBounds(const Target& target, const Block& source, const Affine& m) {
    Target drawn = target;
    drawn.x1 = drawn.x0;
    drawn.y1 = drawn.y0;
    for (double c : {m.xx, m.yx, m.xy, m.yy}) {
        if (!std::isfinite(c) || std::abs(c) > LARGEST_COEFFICIENT) {
            return drawn;
        }
    }
    double det = m.xx * m.yy - m.xy * m.yx;
    if (source.width <= 0 || source.height <= 0 || !std::isfinite(m.x0) || !std::isfinite(m.y0) ||
        !(std::abs(det) > 1e-18)) {
        return drawn;
    }
    // Destination pixels whose centre samples anything lie in the image of the source block
    // grown by half a pixel; its bounding box, with a pixel to spare, inside the target.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (double sx : {-0.5, source.width + 0.5}) {
        for (double sy : {-0.5, source.height + 0.5}) {
            double u = sx - m.x0, v = sy - m.y0;
            double x = (m.yy * u - m.xy * v) / det, y = (m.xx * v - m.yx * u) / det;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    double left = std::max(double(target.x0), std::floor(minX - 0.5) - 1);
    double right = std::min(double(target.x1), std::ceil(maxX - 0.5) + 2);
    double top = std::max(double(target.y0), std::floor(minY - 0.5) - 1);
    double bottom = std::min(double(target.y1), std::ceil(maxY - 0.5) + 2);
    if (left < right && top < bottom) {
        drawn.x0 = int(left), drawn.x1 = int(right), drawn.y0 = int(top), drawn.y1 = int(bottom);
    }
    return drawn;
}

namespace {

Target affineOverRows(const Target& target, const Block& source, const Affine& m,
                      std::uint32_t alpha, [[maybe_unused]] bool vectorRows) {
    Target drawn = affineBounds(target, source, m);
    if (alpha == 0 || drawn.x1 <= drawn.x0 || drawn.y1 <= drawn.y0) {
        drawn.x1 = drawn.x0;
        drawn.y1 = drawn.y0;
        return drawn;
    }

    // How the rows are done: pixel by pixel; eight at a time inside the block with the rim
    // pixel by pixel; or eight at a time throughout, on a bordered copy of the block.
    enum class Rows { Plain, Interior, Bordered } rows = Rows::Plain;
    Block block = source;
#if defined(__x86_64__)
    if (vectorRows && hasOverRowAvx2() && source.width <= VECTOR_LARGEST_SIDE &&
        source.height <= VECTOR_LARGEST_SIDE && source.stride <= VECTOR_LARGEST_STRIDE &&
        std::abs(m.xx) <= VECTOR_LARGEST_COEFFICIENT &&
        std::abs(m.yx) <= VECTOR_LARGEST_COEFFICIENT) {
        if (source.bordered) {
            rows = Rows::Bordered;
        } else if (prefersBordered(source, m)) {
            rows = Rows::Bordered;
            block = bordered(source);
        } else {
            rows = Rows::Interior;
        }
    }
#endif
    // Which pixels of a row sample the block is decided by the fixed-point walk, and the spans
    // below are worked out in floating point with a pixel of margin. The two drift apart by up
    // to 2^-19 of a pixel over a row, which moves a span's end by that over the step: steps
    // below 2^-20 (an image turned by less than a millionth of a turn) are taken as none, which
    // moves nothing by a visible amount, so that the margin always covers the drift.
    constexpr double NO_STEP = 1.0 / (1 << 20);
    double xx = std::abs(m.xx) < NO_STEP ? 0.0 : m.xx, yx = std::abs(m.yx) < NO_STEP ? 0.0 : m.yx;
    std::int64_t stepX = fixed(xx), stepY = fixed(yx);
    double inverseX = inverseOf(xx), inverseY = inverseOf(yx);
    for (int y = drawn.y0; y < drawn.y1; ++y) {
        Line lx{m.xy * (y + 0.5) + xx * 0.5 + m.x0 - 0.5, xx, inverseX};
        Line ly{m.yy * (y + 0.5) + yx * 0.5 + m.y0 - 0.5, yx, inverseY};
        Span sx = within(lx, -1, block.width);
        Span sy = within(ly, -1, block.height);
        // A pixel of margin at each end for rounding: the rows check every pixel anyway.
        double lo = std::max({sx.lo, sy.lo, double(drawn.x0) + 1}) - 1;
        double hi = std::min({sx.hi, sy.hi, double(drawn.x1) - 2}) + 2;
        if (!(lo < hi)) {
            continue;
        }
        int x = int(std::floor(lo)), end = int(hi);
        Walk walk{fixed(lx.a + lx.b * x), fixed(ly.a + ly.b * x), stepX, stepY};
        // The walk is linear, so its pixels that sample the block are one run: should the
        // estimate have missed its ends after all, it is widened to them.
        const int w1 = block.width - 1, h1 = block.height - 1;
        while (x > drawn.x0 && reaches(walk, -1, -1, w1, -1, h1)) {
            walk = walk.skip(-1);
            --x;
        }
        while (end < drawn.x1 && reaches(walk, end - x, -1, w1, -1, h1)) {
            ++end;
        }
        std::uint32_t* pixels = target.pixels + y * target.stride;
        switch (rows) {
        case Rows::Plain:
            affineRowPlain(pixels, x, end, block, walk, alpha);
            break;
#if defined(__x86_64__)
        case Rows::Bordered:
            affineRowAvx2(pixels, x, end, block, walk, alpha,
                          {-1, block.width - 1, -1, block.height - 1});
            break;
        case Rows::Interior: {
            // Where all four neighbours lie inside, less a pixel at each end for rounding.
            Span ix = within(lx, 0, block.width - 1);
            Span iy = within(ly, 0, block.height - 1);
            int first =
                int(std::clamp(std::ceil(std::max(ix.lo, iy.lo)) + 1, double(x), double(end)));
            int last =
                int(std::clamp(std::ceil(std::min(ix.hi, iy.hi)) - 1, double(first), double(end)));
            // The vector rows leave pixels outside the interior alone: its ends are checked on
            // the walk itself.
            while (first < last && !reaches(walk, first - x, 0, w1 - 1, 0, h1 - 1)) {
                ++first;
            }
            while (last > first && !reaches(walk, last - 1 - x, 0, w1 - 1, 0, h1 - 1)) {
                --last;
            }
            affineRowPlain(pixels, x, first, block, walk, alpha);
            affineRowAvx2(pixels, first, last, block, walk.skip(first - x), alpha,
                          {0, block.width - 2, 0, block.height - 2});
            affineRowPlain(pixels, last, end, block, walk.skip(last - x), alpha);
            break;
        }
#else
        default:
            break;
#endif
        }
    }
    return drawn;
}

} // namespace

Target affineOver(const Target& target, const Block& source, const Affine& m, std::uint32_t alpha) {
    return affineOverRows(target, source, m, alpha, true);
}

Target affineOverPlain(const Target& target, const Block& source, const Affine& m,
                       std::uint32_t alpha) {
    return affineOverRows(target, source, m, alpha, false);
}

} // namespace quarn::compositing
