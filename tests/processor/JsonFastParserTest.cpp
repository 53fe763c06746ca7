/*
 * Checks the fast JSON reader against juce::JSON::parse. Whenever parseJsonFast returns true, its
 * var must match the framework's result from the same bytes, type for type, with doubles compared
 * bit for bit and object keys in the same order. Common forms must be taken by the fast path, and
 * unusual or malformed ones must be declined. Twenty thousand randomly damaged copies of a
 * preset-like document must never produce a disagreement, and one JsonFastParser reused across two
 * texts must still match the framework on both.
 */
#include <gtest/gtest.h>
#include "processor/JsonFastParser.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Same types, same values (doubles bit for bit), same keys in the same order.
::testing::AssertionResult sameValue (const juce::var& a, const juce::var& b, const juce::String& path = "$")
{
    // Each failure message names the path of the first mismatch, grown one level at a time from $,
    // for example $.presets[0].name.
    const auto fail = [&] (const char* what) { return ::testing::AssertionFailure() << what << " at " << path; };

    // The eight type flags must agree pairwise before any value is read, so each branch below may
    // read b the way it reads a. An int on one side and an int64 on the other fail here even when
    // the numbers are equal.
    if (a.isVoid() != b.isVoid() || a.isBool() != b.isBool() || a.isInt() != b.isInt() || a.isInt64() != b.isInt64()
        || a.isDouble() != b.isDouble() || a.isString() != b.isString() || a.isArray() != b.isArray()
        || a.isObject() != b.isObject())
        return fail ("different types");

    if (a.isDouble())
    {
        const auto x = (double) a, y = (double) b;
        // Comparing bytes rather than using == makes 0.0 and -0.0 differ and lets a NaN equal
        // itself, so a sign slip or a last-bit rounding difference shows.
        if (std::memcmp (&x, &y, sizeof (x)) != 0)
            return fail ("different numbers");
    }
    else if (a.isInt() || a.isInt64() || a.isBool())
    {
        // Bools come here too and compare as 0 or 1 through the int64 conversion.
        if ((juce::int64) a != (juce::int64) b)
            return fail ("different integers");
    }
    else if (a.isString())
    {
        if (a.toString() != b.toString())
            return fail ("different strings");
    }
    else if (auto* array = a.getArray())
    {
        // The type check above made b an array as well, so other is not null here; the same holds
        // for b's object below.
        auto* other = b.getArray();
        if (array->size() != other->size())
            return fail ("different array sizes");
        for (int i = 0; i < array->size(); ++i)
            if (auto result =
                    sameValue (array->getReference (i), other->getReference (i), path + "[" + juce::String (i) + "]");
                ! result)
                return result;
    }
    else if (auto* object = a.getDynamicObject())
    {
        const auto& mine = object->getProperties();
        const auto& theirs = b.getDynamicObject()->getProperties();
        if (mine.size() != theirs.size())
            return fail ("different numbers of keys");
        for (int i = 0; i < mine.size(); ++i)
        {
            // Keys are matched by position, so the same keys in another order count as a
            // difference.
            if (mine.getName (i) != theirs.getName (i))
                return fail ("different keys");
            if (auto result =
                    sameValue (mine.getValueAt (i), theirs.getValueAt (i), path + "." + mine.getName (i).toString());
                ! result)
                return result;
        }
    }

    return ::testing::AssertionSuccess();
}

// Whenever the fast parser gives a result, it is the framework's.
::testing::AssertionResult agreesWithTheFramework (const std::string& text)
{
    juce::var fast;
    // Declining is allowed: such text is left to the framework, so nothing is compared.
    if (! parseJsonFast (text.data(), text.size(), fast))
        return ::testing::AssertionSuccess() << "left to the framework";

    juce::var framework;
    // Accepting text the framework fails on counts as a disagreement, even though there is no
    // value to compare.
    if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), framework).failed())
        return ::testing::AssertionFailure() << "parsed what the framework rejects: " << text;

    // The text is appended so that a failure inside the random rounds shows the document that
    // caused it.
    return sameValue (fast, framework) << " in " << text;
}

// Only reports whether the fast reader accepted the text; the value it builds is dropped.
bool fastParses (const std::string& text)
{
    juce::var result;
    return parseJsonFast (text.data(), text.size(), result);
}

const std::string presetLikeDocument = "{\r\n  \"presets\": [\r\n    {\r\n      \"version\": 2,\r\n"
                                       "      \"parameters\": {\r\n        \"f1Cutoff\": 440.5,\r\n"
                                       "        \"mono\": true,\r\n        \"arpOctaves\": 3,\r\n"
                                       "        \"tiny\": 1.0e-07,\r\n        \"big\": 3000000000,\r\n"
                                       "        \"neg\": -0.25\r\n      },\r\n      \"id\": \"0a1b2c3d\",\r\n"
                                       "      \"name\": \"Br\\u00fccke \\\"2\\\" \\ud83d\\ude00\",\r\n"
                                       "      \"description\": null\r\n    },\r\n    [1, 2.5, \"x\", false, {}]\r\n"
                                       "  ]\r\n}";
} // namespace

TEST (JsonFastParser, ReadsTheCommonFormsAsTheFrameworkDoes)
{
    // Each must be accepted and must match: ints at both 32-bit limits and just past them, a
    // 64-bit integer, exponents that overflow and underflow, escapes beyond JSON's own such as \a,
    // \' and \q, a repeated key, raw multibyte UTF-8 and deep nesting.
    const std::vector<std::string> texts{
        presetLikeDocument,
        "{}",
        "[]",
        " [ ] ",
        "{\"a\": -5, \"b\": 0, \"c\": -0, \"d\": 2147483647, \"e\": 2147483648, \"f\": -2147483648}",
        "{\"a\": 123456789012345678, \"b\": 1.5e3, \"c\": 1E-3, \"d\": 0.1, \"e\": 1e400, \"f\": -1e-400}",
        "{\"a\": \"tab\there\", \"b\": \"\\/\\b\\f\\n\\r\\t\\a\\'\\q\", \"c\": \"\\u00FC\"}",
        "{\"dup\": 1, \"other\": 2, \"dup\": 3}",
        "{\"k\\u00fc\": 1, \"\xc3\xbc\": \"\xe6\x97\xa5\xe6\x9c\xac\"}",
        "[[[[1]]], {\"a\": [{}]}]",
        "{\"a\":true,\"b\":false,\"c\":null}",
    };

    for (const auto& text : texts)
    {
        EXPECT_TRUE (fastParses (text)) << text;
        EXPECT_TRUE (agreesWithTheFramework (text));
    }
}

// Forms the framework reads in its own way, or rejects: the fast parser leaves them to it.
TEST (JsonFastParser, LeavesEveryUnusualFormToTheFramework)
{
    const std::vector<std::string> texts{
        "",
        "   ",
        "5",
        "\"text\"",
        "{\"a\": - 5}",
        "{\"a\": 'single'}",
        "[1, 2,]",
        "{\"a\": 1,}",
        "{\"\": 1}",
        "{\"a\": 1} trailing",
        "{\"a\": 1}\x0b",
        "{\"a\":\x0b 1}",
        "{\"a\": 12345678901234567890}",
        "{\"a\": truex}",
        "{\"a\": nul}",
        "{\"a\": .5}",
        "{\"a\": \"\\u12\"}",
        "{\"a\": \"\\u0000\"}",
        "{\"a\": \"open",
        "{\"a\" 1}",
        "{a: 1}",
        "[1 2]",
        "{\"a\": -}",
        "{\"a\": 01x}",
    };

    for (const auto& text : texts)
    {
        EXPECT_FALSE (fastParses (text)) << text;
        EXPECT_TRUE (agreesWithTheFramework (text));
    }
}

// Damage of every kind to a realistic document: the fast parser never disagrees.
TEST (JsonFastParser, NeverDisagreesOnDamagedDocuments)
{
    // A fixed seed makes every run damage the documents the same way, so a failing round
    // reproduces.
    juce::Random random (42);
    // The pieces are JSON's punctuation, digits, whitespace, and escape and literal letters, so
    // the damage often leaves text that is nearly valid rather than noise.
    const char pieces[] = "{}[]\",:-+.eE0123456789 \t\r\n\\u'tfnax";
    int parsedFast = 0;

    for (int round = 0; round < 20000; ++round)
    {
        auto text = presetLikeDocument;

        // One to three edits per round, each of which erases, inserts or overwrites one byte at a
        // random position.
        for (int edits = 1 + random.nextInt (3); --edits >= 0;)
        {
            const auto at = (std::size_t) random.nextInt ((int) text.size());
            // The -1 keeps the array's terminating zero from being drawn.
            const auto piece = pieces[random.nextInt ((int) sizeof (pieces) - 1)];

            switch (random.nextInt (3))
            {
                case 0: text.erase (at, 1); break;
                case 1: text.insert (at, 1, piece); break;
                default: text[at] = piece; break;
            }
        }

        // An edit can split a multibyte sequence, and such rounds are skipped so that only valid
        // UTF-8 reaches the comparison.
        if (! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
            continue;

        parsedFast += fastParses (text) ? 1 : 0;
        ASSERT_TRUE (agreesWithTheFramework (text));
    }

    EXPECT_GT (parsedFast, 1000); // the check met many documents the fast path reads
}

TEST (JsonFastParser, AParserKeepsItsKeysBetweenTexts)
{
    // The same parser reads both texts. The second text has keys a and b in the opposite order and
    // different value types, and both results must still match the framework, key order included.
    JsonFastParser parser;
    const std::string first = "{\"a\": 1, \"b\": [2]}", second = "{\"b\": 3, \"a\": \"x\"}";
    juce::var one, two;
    // c_str is passed so that a terminating zero lies just past the given size.
    ASSERT_TRUE (parser.parseTerminated (first.c_str(), first.size(), one));
    ASSERT_TRUE (parser.parseTerminated (second.c_str(), second.size(), two));
    EXPECT_TRUE (sameValue (one, juce::JSON::parse (juce::String (first))));
    EXPECT_TRUE (sameValue (two, juce::JSON::parse (juce::String (second))));
}
