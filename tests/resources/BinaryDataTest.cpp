/*
 * Checks the resource catalogue against both the generated embedded arrays and the files in the
 * source tree. The expected table gives each identifier, its file name and, for images, the pixel
 * size and whether there is alpha. The tests compare names and returned pointers index by index,
 * reread every source file to compare bytes, and probe lookups with near-miss and null names. They
 * then parse each PNG header, decode the images, and scan the dial body's alpha against a ring
 * radius.
 */
#include <gtest/gtest.h>
#include "resources/BinaryData.h"

#include <juce_graphics/juce_graphics.h>
#include <cstring>

namespace
{
// One expected entry; the JSON entries leave width at 0, and the image test uses that to skip
// them.
struct ResourceCase
{
    const char* identifier;
    const char* fileName;
    int width = 0, height = 0; // 0 for the text resources
    bool hasAlpha = false;
};

// The order matters: the first test compares index i of this table with index i of both
// catalogues, so entries must follow catalogue order.
const ResourceCase resources[] = {
    { "faceplate_png", "faceplate.png", 5504, 3072, false },
    { "dial_body_reference_png", "dial_body_reference.png", 420, 420, true },
    { "button_80_unlit4x_png", "button_80_unlit@4x.png", 320, 88, true },
    { "button_80_lit4x_png", "button_80_lit@4x.png", 320, 88, true },
    { "button_60_unlit4x_png", "button_60_unlit@4x.png", 240, 88, true },
    { "button_60_lit4x_png", "button_60_lit@4x.png", 240, 88, true },
    { "help_json", "help.json" },
    { "synth_presets_system_json", "synth_presets_system.json" },
};

// Resolves a file in the source tree's resources folder from the source directory the build
// defines, so embedded bytes are compared with the files on disk rather than with themselves.
juce::File sourceFile (const char* fileName)
{
    return juce::File (TARNWICK_SOURCE_DIR).getChildFile ("resources").getChildFile (fileName);
}

// Reads four bytes as a big-endian unsigned integer, the byte order of PNG header fields.
juce::uint32 bigEndian32 (const char* bytes) { return juce::ByteOrder::bigEndianInt (bytes); }
} // namespace

TEST (ResourceCatalogue, ListsTheEightFilesInCatalogueOrder)
{
    // Asserted first so the loop below cannot index past the end of the expected table.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) std::size (resources));

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        SCOPED_TRACE (resources[i].identifier);
        EXPECT_STREQ (BinaryData::namedResourceList[i], resources[i].identifier);
        EXPECT_STREQ (BinaryData::originalFilenames[i], resources[i].fileName);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (resources[i].identifier), resources[i].fileName);

        // The build embeds the files in the same order as the catalogue names them.
        EXPECT_STREQ (TarnwickResourceData::namedResourceList[i], resources[i].identifier);
        EXPECT_STREQ (TarnwickResourceData::originalFilenames[i], resources[i].fileName);
    }
}

TEST (ResourceCatalogue, NamesEveryEmbeddedArrayAndReturnsItsBytes)
{
    // Whatever the build's list holds: the catalogue and the generated arrays agree entry by entry.
    ASSERT_EQ (BinaryData::namedResourceListSize, TarnwickResourceData::namedResourceListSize);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const char* identifier = TarnwickResourceData::namedResourceList[i];
        SCOPED_TRACE (identifier);
        EXPECT_STREQ (BinaryData::namedResourceList[i], identifier);
        EXPECT_STREQ (BinaryData::originalFilenames[i], TarnwickResourceData::originalFilenames[i]);

        int expectedSize = -1, size = -1;
        // The catalogue must return the generated array's own pointer, not merely equal bytes, and
        // report the same size.
        const char* expected = TarnwickResourceData::getNamedResource (identifier, expectedSize);
        ASSERT_NE (expected, nullptr);
        EXPECT_EQ (BinaryData::getNamedResource (identifier, size), expected);
        EXPECT_EQ (size, expectedSize);
    }
}

TEST (ResourceCatalogue, EveryIdentifierReturnsTheBytesOfItsFile)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.identifier);
        juce::MemoryBlock expected;
        // ASSERT ends the whole test if a source file cannot be read, so the size and byte checks
        // never run against an empty expectation.
        ASSERT_TRUE (sourceFile (resource.fileName).loadFileAsData (expected));

        int size = -1;
        const char* data = BinaryData::getNamedResource (resource.identifier, size);

        ASSERT_NE (data, nullptr);
        // Sizes are compared before memcmp so that memcmp never reads past the end of either
        // buffer.
        ASSERT_EQ ((size_t) size, expected.getSize());
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0);
    }

    int size = 0;
    // Looking up a name must give back the same pointer and size as the directly exported symbol.
    EXPECT_EQ (BinaryData::getNamedResource ("help_json", size), BinaryData::help_json);
    EXPECT_EQ (size, BinaryData::help_jsonSize);
}

TEST (ResourceCatalogue, AnythingButAnIdentifierFindsNothing)
{
    // "iFlp_json" has the same hash as "help_json" ('h' + 1, 'e' - 31).
    const char* names[] = { "help.json", "faceplate.png", "", "HELP_JSON", "help_json ", "help_jso", "iFlp_json" };

    for (const char* name : names)
    {
        SCOPED_TRACE (name);
        // Size starts non-zero so the test can see that a miss writes 0 rather than leaving the
        // value untouched.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr);
    }

    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
}

TEST (ResourceCatalogue, ImagesAreEightBitPngsOfTheirStatedSizeAndKind)
{
    for (const auto& resource : resources)
    {
        if (resource.width == 0)
            continue;

        SCOPED_TRACE (resource.identifier);
        int size = 0;
        const char* data = BinaryData::getNamedResource (resource.identifier, size);
        // The header fields end at byte 33 (8 signature + 4 length + 4 type + 13 data + 4 CRC), so
        // the reads at offsets 16 to 25 stay in bounds.
        ASSERT_GT (size, 33);

        // Signature, then the header chunk: width, height, bit depth, colour type (2 RGB, 6 RGBA).
        ASSERT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
        // Offset 12 is the chunk type, after the 8-byte signature and the 4-byte chunk length.
        ASSERT_EQ (std::memcmp (data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndian32 (data + 16), (juce::uint32) resource.width);
        EXPECT_EQ (bigEndian32 (data + 20), (juce::uint32) resource.height);
        EXPECT_EQ ((int) (unsigned char) data[24], 8);
        EXPECT_EQ ((int) (unsigned char) data[25], resource.hasAlpha ? 6 : 2);

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), resource.width);
        EXPECT_EQ (image.getHeight(), resource.height);
        // The decoded format must agree with the colour type read from the header: alpha images
        // decode as ARGB, the others as RGB.
        EXPECT_EQ (image.getFormat(), resource.hasAlpha ? juce::Image::ARGB : juce::Image::RGB);
    }
}

TEST (ResourceCatalogue, KnobBodyLeavesTheTickRingClear)
{
    // Ticks are drawn from 0.39 of the side outward from the centre; the body must not reach them.
    int size = 0;
    const char* data = BinaryData::getNamedResource ("dial_body_reference_png", size);
    const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (image.isValid());

    // Using (side - 1) / 2 puts the centre between pixel centres, for example 209.5 for a
    // 420-pixel side, so the scan is symmetric.
    const float side = (float) image.getWidth();
    const float centre = (side - 1.0f) * 0.5f;
    int opaqueInsideBody = 0, coveredOnTickRing = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // r is the distance divided by the full side, not the radius; with 420 pixels, 0.39 is
            // about 164 pixels, and the corners reach about 0.707.
            const float r = std::hypot ((float) x - centre, (float) y - centre) / side;
            const auto alpha = image.getPixelAt (x, y).getAlpha();

            if (r < 0.30f && alpha == 255)
                ++opaqueInsideBody;
            // Alpha up to 8 is tolerated on the ring, so faint edge pixels do not fail the test.
            if (r >= 0.39f && alpha > 8)
                ++coveredOnTickRing;
        }
    }

    // Requiring some opaque pixels near the centre stops a fully transparent image from passing
    // the ring check vacuously.
    EXPECT_GT (opaqueInsideBody, 0);
    EXPECT_EQ (coveredOnTickRing, 0);
}
