/*
 * Wraps font bytes in a JUCE CustomTypeface that asks FreeType for each glyph only when JUCE first
 * needs it. The constructor copies the bytes, opens the face and sets the ascent.
 * loadGlyphIfPossible then loads one glyph in font units, turns its outline into a path scaled by
 * the font height (ascender minus descender), and registers its advance and its kerning against
 * every mapped character. createEmbeddedTypeface returns the typeface only when the face opened
 * and passed the constructor's checks.
 */
#include "ui/look/EmbeddedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace veyra::kesta
{
namespace
{
class EmbeddedTypeface final : public juce::CustomTypeface
{
public:
    // The MemoryBlock holds its own copy of the bytes, so the caller's buffer need not outlive the
    // typeface.
    EmbeddedTypeface (const void* data, size_t size) : fontData (data, size)
    {
        // If the library fails to start, face stays nullptr, isValid reports false and every glyph
        // load returns false.
        if (FT_Init_FreeType (&library) != 0)
        {
            library = nullptr;
            return;
        }

        // Three kinds of data are refused: data FreeType cannot open, faces without scalable
        // outlines, and faces whose ascender minus descender is not positive. That height is the
        // divisor for every scale below.
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontData.getData()), (FT_Long) fontData.getSize(), 0, &face) != 0
            || (face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || face->ascender - face->descender <= 0)
        {
            if (face != nullptr)
                FT_Done_Face (face);
            face = nullptr;
            return;
        }

        // FreeType gives the descender as a negative number. With an ascender of 800 and a
        // descender of -200 the height is 1000, and the ascent is 800 / 1000 = 0.8.
        setCharacteristics (face->family_name, face->style_name,
                            (float) face->ascender / (float) (face->ascender - face->descender), L' ');
    }

    ~EmbeddedTypeface() override
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    bool isValid() const noexcept { return face != nullptr; }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        if (face == nullptr)
            return false;

        // A character the font does not map gives glyph index 0.
        const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
        // FT_LOAD_NO_SCALE keeps coordinates in font units, so the scale below can turn them into
        // fractions of the font height. Anything that is not an outline is refused, because only
        // outlines become paths.
        if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        // With a height of 1000 units, a point at y = 800 lands at y = -0.8, and an advance of 500
        // becomes 0.5.
        const float scale = 1.0f / (float) (face->ascender - face->descender);
        juce::Path shape;
        // A malformed outline adds no glyph, and JUCE treats the character as missing.
        if (! outlineToPath (face->glyph->outline, scale, shape))
            return false;

        addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);

        if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
            addKerningWithEveryCharacter (character, glyphIndex);

        return true;
    }

private:
    // The outline in font units times scale, y upwards turned downwards: on
    // curve points, quadratic (conic) arcs with their implied on-curve
    // midpoints, cubic arcs.
    static bool outlineToPath (const FT_Outline& outline, float scale, juce::Path& shape)
    {
        const auto pointAt = [&outline, scale] (int index)
        {
            return juce::Point<float> (scale * (float) outline.points[index].x, -scale * (float) outline.points[index].y);
        };
        const auto tagAt = [&outline] (int index) { return FT_CURVE_TAG (outline.tags[index]); };

        for (int c = 0; c < outline.n_contours; ++c)
        {
            // contours holds the index of each contour's last point, so each contour after the
            // first starts one past the previous end.
            const int first = c == 0 ? 0 : outline.contours[c - 1] + 1;
            const int last = outline.contours[c];

            for (int p = first; p <= last; ++p)
            {
                const auto point = pointAt (p);

                if (p == first)
                {
                    if (tagAt (p) == FT_CURVE_TAG_CONIC)
                    {
                        // A contour that starts off the curve starts at the last
                        // point, or half way to it when that is off the curve too.
                        auto start = pointAt (last);
                        if (tagAt (last) != FT_CURVE_TAG_ON)
                            start = { (point.x + start.x) * 0.5f, (point.y + start.y) * 0.5f };
                        shape.startNewSubPath (start);
                    }
                    else
                    {
                        shape.startNewSubPath (point);
                    }
                }

                // The first on-curve point already opened the sub-path, so only later on-curve
                // points draw a line.
                if (tagAt (p) == FT_CURVE_TAG_ON)
                {
                    if (p != first)
                        shape.lineTo (point);
                }
                else if (tagAt (p) == FT_CURVE_TAG_CONIC)
                {
                    // After the last point the contour wraps to its first, so the final arc closes
                    // the shape.
                    const int next = p == last ? first : p + 1;
                    auto end = pointAt (next);
                    // Two conic points in a row imply an on-curve point half way between them,
                    // which ends this arc. Otherwise the next point is on the curve; it ends the
                    // arc and is consumed here.
                    if (tagAt (next) == FT_CURVE_TAG_CONIC)
                        end = { (point.x + end.x) * 0.5f, (point.y + end.y) * 0.5f };
                    else
                        ++p;

                    shape.quadraticTo (point, end);
                }
                else if (tagAt (p) == FT_CURVE_TAG_CUBIC)
                {
                    const int second = p + 1;
                    // A cubic needs two control points followed by an on-curve point; for a
                    // control pair at the end of the contour, that point is the first. Any other
                    // pattern returns false and the glyph is not added.
                    const int end = p == last - 1 ? first : p + 2;
                    if (p >= last || tagAt (second) != FT_CURVE_TAG_CUBIC || tagAt (end) != FT_CURVE_TAG_ON)
                        return false;

                    shape.cubicTo (point, pointAt (second), pointAt (end));
                    p += 2;
                }
            }

            // Every contour is closed, whether or not its last segment reached its start.
            shape.closeSubPath();
        }

        return true;
    }

    // The font's kerning of this character before every character it has.
    void addKerningWithEveryCharacter (juce::juce_wchar character, FT_UInt glyphIndex)
    {
        // The kerning is divided by the same height as the glyph outlines, so both are in the same
        // units.
        const auto height = (float) (face->ascender - face->descender);
        FT_UInt rightGlyph = 0;
        auto rightCharacter = FT_Get_First_Char (face, &rightGlyph);

        // Walks every character in the face's charmap. It stops when FreeType reports glyph 0,
        // which is right away for an empty charmap.
        while (rightGlyph != 0)
        {
            FT_Vector kerning;
            // Pairs with zero horizontal kerning are not stored.
            if (FT_Get_Kerning (face, glyphIndex, rightGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                addKerningPair (character, (juce::juce_wchar) rightCharacter, (float) kerning.x / height);

            rightCharacter = FT_Get_Next_Char (face, rightCharacter, &rightGlyph);
        }
    }

    juce::MemoryBlock fontData; // FreeType reads the face from it for as long as the face lives
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTypeface)
};
} // namespace

juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t size)
{
    auto typeface = std::make_unique<EmbeddedTypeface> (data, size);
    // A face that failed to load is destroyed here, and the caller gets nullptr.
    if (! typeface->isValid())
        return nullptr;
    return typeface.release();
}
} // namespace veyra::kesta
