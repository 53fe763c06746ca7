/*
 * Holds writeJsonLayout and jsonLayoutNumber to the exact bytes juce::JSON::toString writes in its
 * multi-line form. Numbers are checked at fixed edges and over three hundred thousand random
 * values, and whole documents cover every kind of var the writer meets.
 */
#include <gtest/gtest.h>
#include "processor/JsonLayoutWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The framework's own writer; its new-line string is CRLF.
std::string frameworkText (const juce::var& value) { return juce::JSON::toString (value, false).toStdString(); }

// Copies the writer's MemoryBlock into a string so it can be compared with the framework's text
// directly.
std::string layoutText (const juce::var& value)
{
    const auto bytes = writeJsonLayout (value);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// memcpy reinterprets 64 random bits as a double, so any pattern can be drawn, NaNs, infinities
// and subnormals included.
double fromBits (juce::int64 bits)
{
    double value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

TEST (JsonLayoutWriter, PrintsEveryNumberAsTheFrameworkDoes)
{
    // Fixed edges: signed zeros, floats widened to double, values just around 1e-5 and 1e6, every
    // power of ten between them, the 32-bit integer limits and just past them, the smallest
    // subnormal, the largest double, both infinities and NaN.
    const double edges[] = { 0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.5,
                             0.7f,
                             0.1,
                             1.0e-5,
                             1.00000001e-5,
                             9.99999e-6,
                             1.0e6,
                             999999.9999999,
                             1.0e-4,
                             1.0e-3,
                             1.0e-2,
                             1.0e-1,
                             10.0,
                             100.0,
                             1000.0,
                             1.0e4,
                             1.0e5,
                             2147483647.0,
                             2147483648.0,
                             -2147483649.5,
                             20000.0f,
                             0.0001220703125,
                             1.0e300,
                             -1.0e-300,
                             4.9e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN() };

    // The double converts to a var for frameworkText, so both writers print the same value.
    for (const auto value : edges)
        EXPECT_EQ (jsonLayoutNumber (value).toStdString(), frameworkText (value)) << value;

    // Plain values of every size a parameter holds, floats widened as the presets store them,
    // and arbitrary bit patterns.
    juce::Random random (110);
    for (int i = 0; i < 300000; ++i)
    {
        double value = 0.0;
        // Rounds take turns between three sources: doubles in [0, 1) scaled by ten to a power from
        // -25 to 24, floats scaled by ten to a power from -8 to 7 and then widened, and raw bit
        // patterns. Half of all values are then negated.
        switch (i % 3)
        {
            case 0: value = random.nextDouble() * std::pow (10.0, random.nextInt ({ -25, 25 })); break;
            case 1: value = (double) (random.nextFloat() * std::pow (10.0f, (float) random.nextInt ({ -8, 8 }))); break;
            default: value = fromBits (random.nextInt64()); break;
        }
        if (random.nextBool())
            value = -value;

        // ASSERT stops at the first mismatch, and hexfloat prints the exact bits of the failing
        // value.
        ASSERT_EQ (jsonLayoutNumber (value).toStdString(), frameworkText (value)) << std::hexfloat << value;
    }
}

TEST (JsonLayoutWriter, LaysOutEveryKindOfValueAsTheFrameworkDoes)
{
    // Builds one object holding every kind of var: an empty object and array, nested arrays
    // containing a void, INT_MIN, an int64, bools, void and undefined, a double taken from a
    // float, a key with quotes and non-ASCII bytes, control and escape characters, multibyte text
    // and a nested object.
    juce::DynamicObject::Ptr inner (new juce::DynamicObject());
    inner->setProperty ("empty object", juce::var (new juce::DynamicObject()));
    inner->setProperty ("empty array", juce::Array<juce::var>());
    inner->setProperty ("nested", juce::Array<juce::var>{ juce::Array<juce::var>{ 1, 2 }, juce::var() });

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("int", 7);
    object->setProperty ("negative int", -2147483647 - 1);
    object->setProperty ("int64", (juce::int64) 1 << 40);
    object->setProperty ("bools", juce::Array<juce::var>{ true, false });
    object->setProperty ("void", juce::var());
    object->setProperty ("undefined", juce::var::undefined());
    object->setProperty ("double", 0.699999988079071);
    object->setProperty (juce::String::fromUTF8 ("k\xc3\xa9y \"q\""), "v");
    object->setProperty ("escapes", juce::String ("quote \" backslash \\ slash / \a\b\f\t\r\n end \x01\x7f"));
    object->setProperty ("beyond ASCII",
                         juce::String::fromUTF8 ("Br\xc3\xbc"
                                                 "cke \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb9"));
    object->setProperty ("inner", juce::var (inner.get()));

    // Each value is laid out on its own: the object at top level, an array holding it, an empty
    // array, a string and a double.
    for (const auto& value : { juce::var (object.get()), juce::var (juce::Array<juce::var>{ juce::var (object.get()) }),
                               juce::var (juce::Array<juce::var>()), juce::var ("text"), juce::var (3.25) })
        EXPECT_EQ (layoutText (value), frameworkText (value));
}
