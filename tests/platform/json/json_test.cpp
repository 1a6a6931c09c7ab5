/*
 * Pins down how a JSON tree is parsed, read, changed and written, mostly by comparing the text it
 * writes with an expected text. A Json value acts as a handle: copies and looked-up children name
 * one shared node, so a change made through one handle shows through the others, and only Clone
 * separates them. Reading is lenient and falls back to a given value, while changing a node of the
 * wrong kind throws. The later tests push nesting, cycles and removals to their limits. One test
 * needs Python to supply its expected text.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/error.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

using namespace std::string_view_literals;

// The trait asks about a temporary Json, which is what a lookup returns; a named handle can still
// be assigned, as the tests below do.
static_assert(!std::is_assignable_v<Json, int>, "an assignment to a looked-up child would be lost");
static_assert(!std::is_constructible_v<Json, int*>, "a pointer must not turn into a boolean");

std::string NestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, WritesWhatPythonWrites) {
    // The key "z" comes twice: Python keeps the place of the first and the value of the last, so
    // the tree must do the same to match.
    const std::string text = R"( {"z": 1, "a": [true, false, null, [], {}, [[-2.5, 3.0]]], "z": {"again": 0.1},
        "": "\"\\\/\b\f\n\r\t\u0000\u001f Nuôi \ud83d\ude00", "k\n": [9223372036854775807, -9223372036854775808]} )";
    const std::string script = R"(
import json, sys
tree = json.loads(sys.stdin.buffer.read())
texts = json.dumps(tree, ensure_ascii=False, separators=(',', ':')), json.dumps(tree, ensure_ascii=False, indent=2)
sys.stdout.buffer.write(''.join(texts).encode()))";
    const Json tree = Json::Parse(text);
    EXPECT_EQ(tree.ToString() + tree.ToIndentedString(), support::RunPython(script, text));
}

TEST(Json, CopiesAndChildrenNameTheSameNode) {
    Json parent = Json::Parse(R"({"child": [1]})");
    Json child = parent["child"];
    const Json otherParent = Json::Array({child, child});
    const Json clone = parent.Clone();

    // A hundred additions through a temporary copy land in the same node, and the child handle
    // taken earlier must still be good after the parent has grown.
    for (int i = 0; i < 100; ++i) Json(parent).Set(std::to_string(i), i);
    child.Add(2);
    EXPECT_EQ(parent.size(), 101u);
    EXPECT_EQ(parent["child"].ToString(), "[1,2]");

    // Replacing the entry and then dropping the parent only lets go of the child, which lives on
    // through its own handle and both places in the other array.
    parent.Set("child", "gone");
    parent = Json();
    otherParent[0].Set(0, "first");
    EXPECT_EQ(child.ToString(), R"(["first",2])");
    EXPECT_EQ(otherParent.ToString(), R"([["first",2],["first",2]])");
    EXPECT_EQ(clone.ToString(), R"({"child":[1]})");
}

TEST(Json, AWalkSurvivesChangesToItsNode) {
    Json object = Json::Parse(R"({"b": [1, 2], "a": [3]})");
    std::string seen;
    for (const auto& [key, value] : object.members()) {
        // Empties the object during the first pass, yet the walk must still reach "a"; clearing
        // the value inside the inner loop tests the same for arrays. The order seen is b1, b2, a3.
        object.Clear();
        for (const Json& item : value.items()) {
            Json(value).Clear();
            seen += key + item.AsText();
        }
    }
    EXPECT_EQ(seen, "b1b2a3");
    EXPECT_EQ(object.ToString(), "{}");
}

TEST(Json, MissingIsNotNullAndReadingInsertsNothing) {
    Json object = Json::Object({{"none", nullptr}, {"list", Json::Array({1})}});
    EXPECT_TRUE(object["none"].isNull());
    EXPECT_TRUE(object.Contains("none"));
    EXPECT_FALSE(object.Contains("None"));
    // In turn: lookups chained through an absent key, an index into an object, an index past the
    // end, and a text key on an array. None of them throws.
    for (const Json& absent : {object["x"]["y"][3], object[0], object["list"][1], object["list"]["0"]}) {
        EXPECT_TRUE(absent.isMissing());
        EXPECT_FALSE(absent.isNull());
    }
    // A missing value becomes a real null once it is stored.
    object.Set("copied", object["x"]);
    EXPECT_TRUE(object["copied"].isNull());
    EXPECT_EQ(object.ToString(), R"({"none":null,"list":[1],"copied":null})");
}

TEST(Json, ChangingTheWrongKindOfNodeIsAnError) {
    EXPECT_THROW(Json::Object()["absent"].Set("key", 1), InvalidOperationError);
    EXPECT_THROW(Json::Object().Add(1), InvalidOperationError);
    EXPECT_THROW(Json::Array().Remove("key"), InvalidOperationError);
    EXPECT_THROW(Json("text").Clear(), InvalidOperationError);
    // Index 1 is just past the only element: Set replaces an element and does not append one.
    EXPECT_THROW(Json::Array({1}).Set(1, 2), OutOfRangeError);
}

TEST(Json, ScalarsConvertLeniently) {
    // The fallbacks "?", 7, 7 and true show where a conversion gave up. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so the integer must not pass through one.
    // 18446744073709551615 exceeds int64_t, so it is kept as a real and its integer reading stops
    // at INT64_MAX.
    const struct {
        const char* json;
        const char* text;
        int64_t integer;
        double real;
        bool flag;
    } cases[] = {
        {"9007199254740993", "9007199254740993", 9007199254740993, 0x1p53, true},
        {R"(" -9007199254740993")", " -9007199254740993", -9007199254740993, -0x1p53, true},
        {"18446744073709551615", "1.8446744073709552E+19", INT64_MAX, 0x1p64, true},
        {"-2.9", "-2.9", -2, -2.9, true},
        {R"("2.5e1")", "2.5e1", 25, 25, true},
        {"0", "0", 0, 0, false},
        {"true", "true", 1, 1, true},
        {R"("FALSE")", "FALSE", 7, 7, false},
        {R"("12abc")", "12abc", 7, 7, true},
        {"null", "?", 7, 7, true},
        {"[0]", "?", 7, 7, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.json);
        const Json node = Json::Parse(expected.json);
        EXPECT_EQ(node.AsText("?"), expected.text);
        EXPECT_EQ(node.AsInt64(7), expected.integer);
        EXPECT_EQ(node.AsDouble(7), expected.real);
        EXPECT_EQ(node.AsBool(true), expected.flag);
    }
    // 4294967297 is 2^32 + 1: cutting off the high bits would give 1, but the reading is clamped.
    EXPECT_EQ(Json(4294967297).AsInt32(), INT32_MAX);
    EXPECT_FALSE(Json().AsBool());
}

TEST(Json, RealsKeepTheirValueAndKind) {
    // A float is written with the digits that it needs itself, so 0.1f does not show the tail it
    // gains as a double.
    EXPECT_EQ(Json::Array({0.1f, 1.0, -0.0}).ToString(), "[0.1,1.0,-0.0]");
    // 1e15 and 2^53 are whole numbers, so their text must still mark them as reals or they would
    // come back as integers.
    for (const double real : {1e300, 5e-324, 1.0 / 3, 1e15, 0x1p53}) {
        const Json back = Json::Parse(Json(real).ToString());
        EXPECT_EQ(back.kind(), Json::Kind::Real);
        EXPECT_EQ(back.AsDouble(), real);
    }
    for (const float real : {7.038531e-26f, 3.4028235e38f, 1e-45f}) {
        EXPECT_EQ(static_cast<float>(Json::Parse(Json(real).ToString()).AsDouble()), real);
    }
}

TEST(Json, WhatJsonCannotHoldIsStillWritten) {
    // The sequence E1 BB is cut short by a quote. It becomes one U+FFFD, and the quote after it
    // survives and is escaped.
    const Json object = Json::Object({{"k\xFF", "a\xE1\xBB\"z"}, {"n", Json::Array({std::nan(""), -HUGE_VALF})}});
    EXPECT_EQ(object.ToString(), "{\"k\uFFFD\":\"a\uFFFD\\\"z\",\"n\":[null,null]}");
    EXPECT_EQ(Json().ToString(), "null");
}

TEST(Json, ParsingForgivesAByteOrderMarkBadUtf8AndLoneSurrogatesOnly) {
    // C3 announces a second byte, but the closing quote follows; the quote must still end the
    // string.
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF[\"\xC3\"]")[0].AsText(), "\uFFFD");
    // Half a pair, either half, at the end or before another escape, reads as U+FFFD; a whole pair and an escaped
    // backslash before "ud800" stay as they are.
    const Json halves = Json::Parse(R"(["a\ud800", "\udc00b", "\ud800\n", "\ud83d\ude00\ud83d", "\\ud800\"", 1])");
    EXPECT_EQ(halves.ToString(), "[\"a\uFFFD\",\"\uFFFDb\",\"\uFFFD\\n\",\"\U0001F600\uFFFD\",\"\\\\ud800\\\"\",1]");
    // The sv suffix keeps the length, so the text with a zero byte inside is seen whole and the x
    // after it is refused.
    for (const auto text : {""sv, " "sv, "{"sv, "[1,]"sv, "{} x"sv, "{}\0x"sv, "{a:1}"sv, "01"sv, "1e999"sv, "NaN"sv,
                            R"(["\ud800)"sv, R"(["\u12"])"sv}) {
        EXPECT_TRUE(Json::TryParse(text).isMissing()) << text;
        EXPECT_THROW(Json::Parse(text), FormatError) << text;
    }
}

TEST(Json, AParseErrorSaysWhereAndQuotesNothing) {
    try {
        Json::Parse("{\"password\":\"hunter2\n\"}");
        FAIL();
    } catch (const FormatError& error) {
        // The raw line break inside the string is the offending byte, at offset 20, hence the
        // 21st.
        EXPECT_STREQ(error.what(), "The text is not valid JSON at byte 21");
    }
}

TEST(Json, NestingHasOneBoundEverywhere) {
    const Json deepest = Json::Parse(NestedArrays(Json::kMaxDepth));
    EXPECT_EQ(deepest.Clone().ToString(), NestedArrays(Json::kMaxDepth));
    EXPECT_THROW(Json::Parse(NestedArrays(Json::kMaxDepth + 1)), FormatError);
    // One more array around the deepest tree can be built in memory; the bound is met when the
    // tree is written or cloned.
    EXPECT_THROW(Json::Array({deepest}).ToString(), InvalidOperationError);
    EXPECT_THROW(Json::Array({deepest}).Clone(), InvalidOperationError);

    Json cycle = Json::Object();
    cycle.Set("self", Json::Array({cycle, cycle}));
    EXPECT_THROW(cycle.ToIndentedString(), InvalidOperationError);
    EXPECT_THROW(cycle.Clone(), InvalidOperationError);
    // Empties the node so that it no longer holds itself.
    cycle.Clear();
}

TEST(Json, AVeryDeepTreeIsFreedWithoutHarmToSharedNodes) {
    const Json kept = Json::Parse("[[1]]");
    Json chain = kept;
    // Each pass adds an object and an array, 200,000 levels in all. Freeing them by one nested
    // call per level could exhaust the stack.
    for (int i = 0; i < 100'000; ++i) chain = Json::Object({{"next", Json::Array({chain})}});
    chain = Json();
    EXPECT_EQ(kept.ToString(), "[[1]]");
}

TEST(Json, LargeObjectsKeepOrderAndKeysThroughRemovals) {
    Json object = Json::Object();
    for (int i = 0; i < 40; ++i) object.Set(std::to_string(i), i);
    // Skips key 20: i runs through 0 to 19, then stands for 21 to 38, which leaves 20 and 39.
    for (int i = 0; i < 38; ++i) EXPECT_TRUE(object.Remove(std::to_string(i + (i >= 20))));
    EXPECT_FALSE(object.Remove("0"));
    // A removed key that returns goes to the end, while a changed key keeps its place.
    object.Set("0", "back");
    object.Set("39", "changed");
    EXPECT_EQ(object.ToString(), R"({"20":20,"39":"changed","0":"back"})");
    EXPECT_EQ(object["0"].AsText(), "back");
    object.Clear();
    object.Set("39", 1);
    EXPECT_EQ(object.ToString(), R"({"39":1})");
}

}  // namespace
}  // namespace platform
