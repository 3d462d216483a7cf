#include <gtest/gtest.h>

#include "TextToReal.h"

namespace sa {
namespace {

struct TextCase {
  const char* text;
  bool valid;
  long double value;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class FloatText : public testing::TestWithParam<TextCase> {};

TEST_P(FloatText, ReadsNumbersWithAPointOrTheGivenSeparator) {
  const TextCase& c = GetParam();
  for (const QChar separator : {QChar('.'), QChar(',')}) {
    long double value = -7.0L;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), separator, value), c.valid)
        << '"' << c.text << "\" with '" << separator.toLatin1() << "'";
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FloatText,
    testing::Values(TextCase{"2", true, 2.0L}, TextCase{"2.5", true, 2.5L},
                    TextCase{"-1e3", true, -1000.0L}, TextCase{"  2 ", true, 2.0L},
                    TextCase{"+4", true, 4.0L}, TextCase{".5", true, 0.5L},
                    TextCase{"3.", true, 3.0L}, TextCase{"1E-2", true, 1e-2L},
                    TextCase{"1e4000", true, 1e4000L}, TextCase{"", false, 0},
                    TextCase{"   ", false, 0}, TextCase{"abc", false, 0}, TextCase{"--2", false, 0},
                    TextCase{"+-2", false, 0}, TextCase{"2x", false, 0}, TextCase{"1 2", false, 0},
                    TextCase{"1..5", false, 0}, TextCase{"inf", false, 0},
                    TextCase{"nan", false, 0}, TextCase{"0x10", false, 0},
                    TextCase{"1e99999", false, 0}, TextCase{"2\xc2\xbd", false, 0},
                    TextCase{"\xd9\xa3", false, 0}));

TEST(FloatTextSeparator, TheUsersSeparatorCountsAsAPoint) {
  long double value = 0;
  EXPECT_TRUE(TryStrToFloat(QStringLiteral("2,5"), QChar(','), value));
  EXPECT_EQ(value, 2.5L);
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("2,5"), QChar('.'), value));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,,5"), QChar(','), value));
}

TEST(FloatTextError, NamesTheTextInGerman) {
  try {
    StrToFloat(QStringLiteral("a b"));
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("'a b' ist kein gültiger Gleitkommawert"));
  }
  EXPECT_EQ(StrToFloat(QStringLiteral("-0.25")), -0.25L);
}

}  // namespace
}  // namespace sa
