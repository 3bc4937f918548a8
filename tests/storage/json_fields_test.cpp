/*
 * Checks typed reading of JSON fields and the wording of its errors. One shared document is parsed
 * from a literal, and readers over it either return values or throw JsonError. The error tests
 * turn the exception into text and search it, so a changed message in the reader has to be changed
 * here too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/JsonFields.h"

using engine::JsonError;
using engine::JsonFields;
using engine::ParseJson;

namespace {

// Only a label for the messages; the text parsed below comes from the literal and no such file is
// opened.
const char* const File = "assets/Stages/stage0.json";

// The second entry of Parts holds a string as its Depth on purpose, to raise an error deep inside
// the document.
const nlohmann::json Document = ParseJson(R"({
  "Cost": 150, "Speed": 12.5, "Title": "Neon Tide", "Loop": true,
  "Color": [1, 0.5, 0.25, 1], "Ids": [3, 1], "Names": ["a", "b"],
  "Road": {"Width": 4, "Parts": [{"Depth": 1}, {"Depth": "deep"}]}
})",
                                          File);

// Catches JsonError alone, so an exception of another type escapes and fails the test. A read that
// throws nothing yields "(no error)", which matches none of the expected fragments.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(JsonFields, ReadsTypedValuesAndFallbacks) {
  const JsonFields fields(Document, File);
  EXPECT_EQ(fields.Int("Cost"), 150);
  EXPECT_FLOAT_EQ(fields.Float("Speed"), 12.5f);
  EXPECT_FLOAT_EQ(fields.Float("Cost"), 150.0f) << "an integer is a number too";
  EXPECT_EQ(fields.String("Title"), "Neon Tide");
  EXPECT_TRUE(fields.Bool("Loop"));
  // The second argument is an exact length: 4 fits this array, and the error table shows 3 being
  // refused.
  EXPECT_EQ(fields.Floats("Color", 4), (std::vector<float>{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(fields.Ints("Ids"), (std::vector<int>{3, 1}));
  EXPECT_EQ(fields.Strings("Names"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fields.Object("Road").Int("Width"), 4);
  EXPECT_EQ(fields.Object("Road").Objects("Parts")[0].Int("Depth"), 1);
  // A fallback stands in for a missing field only. The error table shows that a field of the wrong
  // kind still fails when a fallback is given.
  EXPECT_EQ(fields.Int("Missing", -1), -1);
  EXPECT_EQ(fields.String("Missing", "x"), "x");
  EXPECT_FALSE(fields.Has("Missing"));
}

// Nested readers carry their path along, so a fault in the second part reads "Road.Parts[1].Depth"
// and not just "Depth". A fraction such as 12.5 is refused as an integer instead of being rounded,
// and AllowOnly reports Road because its list leaves that name out.
TEST(JsonFields, EveryErrorNamesTheFileTheFieldAndTheProblem) {
  const JsonFields fields(Document, File);
  const struct {
    std::function<void()> read;
    // A fragment, not the full message; some rows give the file name and the value found as well.
    const char* expected;
  } cases[] = {
      {[&] { fields.Int("Title"); }, "assets/Stages/stage0.json: field 'Title' must be an integer (found string \"Neon Tide\")"},
      {[&] { fields.Int("Speed"); }, "field 'Speed' must be an integer (found number 12.5)"},
      {[&] { fields.Int("Title", 0); }, "field 'Title' must be an integer"},
      {[&] { fields.Int("Absent"); }, "field 'Absent' is missing (expected an integer)"},
      {[&] { fields.Bool("Cost"); }, "field 'Cost' must be true or false (found number 150)"},
      {[&] { fields.Floats("Color", 3); }, "field 'Color' must hold exactly 3 numbers (found 4)"},
      {[&] { fields.Strings("Ids"); }, "field 'Ids[0]' must be a string (found number 3)"},
      {[&] { fields.Object("Title"); }, "field 'Title' must be an object"},
      {[&] { fields.Object("Road").Objects("Parts")[1].Int("Depth"); }, "field 'Road.Parts[1].Depth' must be an integer"},
      {[&] { fields.AllowOnly({"Cost", "Speed", "Title", "Loop", "Color", "Ids", "Names"}); },
       "field 'Road' is not a known field"},
      {[&] { fields.Fail("Cost", "must not exceed 100"); }, "assets/Stages/stage0.json: field 'Cost' must not exceed 100"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.read);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the start, so each message has to
    // begin with the file name, even in rows whose fragment omits it.
    EXPECT_EQ(error.rfind(File, 0), 0u) << error;
  }
}

TEST(JsonFields, DocumentErrorsNameTheFile) {
  EXPECT_NE(ErrorOf([] { ParseJson("{\n  \"Cost\": 1,\n  oops\n}", File); })
                .find("assets/Stages/stage0.json: not valid JSON: parse error at line 3"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { JsonFields(nlohmann::json::array(), File); })
                .find("assets/Stages/stage0.json: the file must hold a JSON object (found array)"),
            std::string::npos);
  // 4294967296 is 2 to the power 32. Cut down to 32 bits it would silently become 0, so the reader
  // has to refuse it.
  const auto big = ParseJson(R"({"Cost": 4294967296})", File);
  EXPECT_NE(ErrorOf([&] { JsonFields(big, File).Int("Cost"); }).find("must be a 32-bit integer"), std::string::npos);
}
