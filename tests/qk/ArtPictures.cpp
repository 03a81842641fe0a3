/*
 * Makes the art tests' pictures with JUCE at run time. ARGB images are filled pixel by pixel from
 * a colour function and encoded as PNG bytes for ArtImage. cellColour and cellIndexOf are a
 * matched pair that tags pixels with an index and reads it back. The two count functions tally the
 * pixels that match a colour, exactly or within a tolerance. savePreview and libraryDocument work
 * in folders named by the build macros QK_PREVIEW_DIR and QK_RESOURCES_DIR.
 */
#include "tests/qk/ArtPictures.h"

namespace ArtPictures
{
juce::Image makeImage (int width, int height, const std::function<juce::Colour (int x, int y)>& colourAt)
{
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, colourAt (x, y));

    return image;
}

juce::Image makeSolid (int width, int height, juce::Colour colour)
{
    return makeImage (width, height, [colour] (int, int)
                      { return colour; });
}

juce::Image makeStrip (int cellWidth, int height, int count)
{
    // Each column gets the colour of its cell, x / cellWidth. With cellWidth 10, for example,
    // column 25 gets cellColour (2).
    return makeImage (cellWidth * count, height, [cellWidth] (int x, int)
                      { return cellColour (x / cellWidth); });
}

juce::MemoryBlock toPng (const juce::Image& image)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    // Flushing makes the block hold exactly the written PNG bytes before it is returned.
    stream.flush();
    return block;
}

// Red carries the index; green and blue mark the colour as a cell's, so
// that palette colours and blends are never mistaken for one.
juce::Colour cellColour (int index)
{
    // Red runs 20, 25, 30 and so on, reaching 245 at index 45 and staying within a byte. Green 101
    // and blue 203 are the marker that cellIndexOf checks.
    return juce::Colour ((juce::uint8) (20 + 5 * index), (juce::uint8) 101, (juce::uint8) 203);
}

int cellIndexOf (juce::Colour pixel)
{
    // Partly transparent pixels and any with other green or blue values are rejected, so
    // anti-aliased edges never count as a cell.
    if (pixel.getAlpha() != 255 || pixel.getGreen() != 101 || pixel.getBlue() != 203)
        return -1;

    const auto red = (int) pixel.getRed() - 20;
    // Red 30 gives 10 and so index 2. Red 32 gives 12, which is not a multiple of 5, so it returns
    // -1.
    return red >= 0 && red % 5 == 0 ? red / 5 : -1;
}

int countPixels (const juce::Image& image, juce::Colour colour)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;

    return count;
}

int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b)
    { return std::abs ((int) a - (int) b) <= tolerance; };
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            // Alpha must be exactly 255, while red, green and blue may each differ by up to
            // tolerance.
            if (pixel.getAlpha() == 255 && near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen()) && near (pixel.getBlue(), colour.getBlue()))
                ++count;
        }

    return count;
}

juce::Image makeCanvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

void savePreview (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QK_PREVIEW_DIR);
    folder.createDirectory();

    auto file = folder.getChildFile (name + ".png");
    // JUCE's file output stream appends to an existing file, so the old preview is deleted first.
    // Otherwise the new PNG would land after the old bytes.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image, *stream);
}

juce::MemoryBlock libraryDocument (const juce::String& fileName)
{
    juce::MemoryBlock block;
    juce::File (QK_RESOURCES_DIR).getChildFile (fileName).loadFileAsData (block);
    return block;
}
} // namespace ArtPictures
