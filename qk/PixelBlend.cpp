#include "qk/PixelBlend.h"

#include <immintrin.h>

namespace qk
{
namespace
{
/** Four pixels' channels as 16-bit lanes, two pixels to a register. */
struct Wide
{
    __m128i low, high;
};

inline Wide widen (__m128i pixels) noexcept
{
    const auto zero = _mm_setzero_si128();
    return { _mm_unpacklo_epi8 (pixels, zero), _mm_unpackhi_epi8 (pixels, zero) };
}

/** Each pixel's alpha in all four of its lanes. */
inline __m128i alphaOf (__m128i widened) noexcept
{
    static_assert (juce::PixelARGB::indexA == 3, "alpha is the highest byte");
    return _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (widened, 0xff), 0xff);
}

/** source + dest * (256 - source alpha) >> 8 per lane. The product is at
    most 255 * 256, exact in an unsigned 16-bit lane; the pack limits the
    sum to 255 as the renderer does.
*/
inline __m128i over (Wide source, Wide dest) noexcept
{
    const auto full = _mm_set1_epi16 (256);
    const auto low = _mm_add_epi16 (source.low, _mm_srli_epi16 (_mm_mullo_epi16 (dest.low, _mm_sub_epi16 (full, alphaOf (source.low))), 8));
    const auto high = _mm_add_epi16 (source.high, _mm_srli_epi16 (_mm_mullo_epi16 (dest.high, _mm_sub_epi16 (full, alphaOf (source.high))), 8));
    return _mm_packus_epi16 (low, high);
}

inline Wide scaled (Wide source, __m128i level) noexcept
{
    return { _mm_srli_epi16 (_mm_mullo_epi16 (source.low, level), 8), _mm_srli_epi16 (_mm_mullo_epi16 (source.high, level), 8) };
}

/** Four pixels at a time, spreading each 12 bytes to 16 with one shuffle;
    stops while 16 bytes can still be read. Returns how many it wrote.
*/
__attribute__ ((target ("ssse3"))) int copyOpaqueSsse3 (juce::uint32* dest, const juce::uint8* rgb, int count) noexcept
{
    const auto spread = _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const auto opaque = _mm_set1_epi32 ((int) 0xff000000u);
    int i = 0;

    for (; i + 6 <= count; i += 4)
    {
        const auto bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rgb + 3 * i));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i), _mm_or_si128 (_mm_shuffle_epi8 (bytes, spread), opaque));
    }

    return i;
}

inline __m128i load (const juce::uint32* p) noexcept { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
inline void store (juce::uint32* p, __m128i v) noexcept { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
inline __m128i loadOne (const juce::uint32* p) noexcept { return _mm_cvtsi32_si128 ((int) *p); }
inline void storeOne (juce::uint32* p, __m128i v) noexcept { *p = (juce::uint32) _mm_cvtsi128_si32 (v); }
} // namespace

void blendPixels (juce::uint32* dest, const juce::uint32* source, int count, int level) noexcept
{
    jassert (level >= 1 && level <= 256);
    const auto levels = _mm_set1_epi16 ((short) level);
    const auto opaque = _mm_set1_epi32 ((int) 0xff000000u);
    const auto blend = [level, levels] (__m128i s, __m128i d)
    {
        const auto wideSource = widen (s);
        return over (level < 256 ? scaled (wideSource, levels) : wideSource, widen (d));
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const auto s = load (source + i);

        // Transparent pixels leave dest as it is; opaque ones at the full
        // level replace it, since dest * (256 - 255) >> 8 is 0.
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (s, _mm_setzero_si128())) == 0xffff)
            continue;

        if (level == 256 && _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (s, opaque), opaque)) == 0xffff)
        {
            store (dest + i, s);
            continue;
        }

        store (dest + i, blend (s, load (dest + i)));
    }

    for (; i < count; ++i)
        storeOne (dest + i, blend (loadOne (source + i), loadOne (dest + i)));
}

void copyOpaquePixels (juce::uint32* dest, const juce::uint8* rgb, int count) noexcept
{
    static_assert ((int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR && (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG && (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB && (int) juce::PixelARGB::indexB == 0,
                   "an RGB pixel's bytes are an ARGB pixel's without the alpha");

    static const auto hasSsse3 = __builtin_cpu_supports ("ssse3") != 0;
    const auto done = hasSsse3 ? copyOpaqueSsse3 (dest, rgb, count) : 0;

    for (int i = done; i < count; ++i)
        dest[i] = 0xff000000u | (juce::uint32) rgb[3 * i] | ((juce::uint32) rgb[3 * i + 1] << 8) | ((juce::uint32) rgb[3 * i + 2] << 16);
}
} // namespace qk
