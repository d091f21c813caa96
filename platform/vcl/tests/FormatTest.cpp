/*
 * Checks text formatting, number conversion, case handling and path splitting against fixed
 * expected results. Float conversions take their decimal separator from the machine's profile, so
 * the tests of them reset the machine first. Format arguments that do not fit must raise an error
 * rather than yield text.
 */
#include <vcl/SysUtils.h>

#include <machine/Machine.h>

#include <gtest/gtest.h>

using namespace standin::vcl;

TEST(Format, SpecifiersTakeTheirArgumentsInOrder) {
    EXPECT_EQ(Format("Display mode cannot be changed. (%dx%dx%d)", {640, 480, 8}),
              "Display mode cannot be changed. (640x480x8)");
    EXPECT_EQ(Format("Cannot load %s.", {"DDraw.dll"}), "Cannot load DDraw.dll.");
    // Width pads with spaces and precision with zeros, a minus aligns left, and -1 in hex shows
    // its 32 bits as FFFFFFFF.
    EXPECT_EQ(Format("[%5d|%-5d|%.3d|%x|%x]", {42, 42, 7, 255, -1}),
              "[   42|42   |007|FF|FFFFFFFF]");
    // Precision cuts abc to ab; 3.14 has 4 characters, so width 6 adds two spaces.
    EXPECT_EQ(Format("%.2s|%6.2f|%u|100%%", {"abc", 3.14159, 7u}), "ab|  3.14|7|100%");
    EXPECT_EQ(Format("no specifiers", {}), "no specifiers");
}

TEST(Format, AMissingOrMismatchedArgumentRaisesConvertError) {
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    // An unknown specifier and a lone percent sign are errors too.
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("ends in %", {1}), EConvertError);
}

TEST(Conversions, FixedRoundsTheFifteenDigitValueHalfAwayFromZero) {
    standin::machine::Machine::resetForTest();
    // The value is first brought to 15 significant digits, then rounded: 1.005 is stored slightly
    // too low, becomes 1.00500000000000 and so gives 1.01. A result of zero drops its minus, as
    // for -0.04.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {{43.25, 1, "43.3"}, {0.05, 1, "0.1"},     {0.96, 1, "1.0"},   {-43.25, 1, "-43.3"},
                 {0.0, 1, "0.0"},    {59.94, 1, "59.9"},   {1.005, 2, "1.01"}, {123, 0, "123"},
                 {-0.04, 1, "0.0"},  {999.96, 1, "1000.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffFixed, 15, c.digits), c.text) << c.value;
}

TEST(Conversions, GeneralKeepsFifteenDigitsWithoutTrailingZeros) {
    standin::machine::Machine::resetForTest();
    // 0.1 + 0.2 is stored slightly above 0.3, which 15 digits hide. 0.00001 still stays plain,
    // while 1e-6 takes an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {{4194304 / 1000.0, "4194.304"},
                 {8081.408, "8081.408"},
                 {0, "0"},
                 {100, "100"},
                 {0.1 + 0.2, "0.3"},
                 {-2.5, "-2.5"},
                 {1e-6, "1E-6"},
                 {1.5e20, "1.5E20"},
                 {0.00001, "0.00001"}};
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(Conversions, TheDecimalSeparatorComesFromTheMachine) {
    standin::machine::Machine::resetForTest().profile().set("locale.decimal_separator", ",");
    EXPECT_EQ(FloatToStrF(43.25, TFloatFormat::ffFixed, 15, 1), "43,3");
    EXPECT_EQ(FloatToStr(4194.304), "4194,304");
    // Puts the default separator back for later tests that do not reset the machine.
    standin::machine::Machine::resetForTest();
}

TEST(Conversions, RoundTakesHalvesToEvenAndTruncCutsTowardsZero) {
    // A tie goes to the even neighbour, so 2.5 falls and 3.5 rises, unlike the fixed conversion
    // above.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.6), 3);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
}

TEST(Conversions, CaseMappingAndComparisonTouchOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("ab\xe9z"), "AB\xe9Z");
    EXPECT_EQ(AnsiLowerCase("DDraw.DLL"), "ddraw.dll");
    EXPECT_TRUE(SameText("Hero.bmp", "HERO.BMP"));
    // Case is ignored, so c against D decides; compared by bytes, a would rank above A.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

TEST(Files, PathPartsUseBackslashSlashAndTheDriveColon) {
    EXPECT_EQ(ExtractFilePath("C:\\Prog\\data\\a.lib"), "C:\\Prog\\data\\");
    EXPECT_EQ(ExtractFileName("C:\\Prog\\a.lib"), "a.lib");
    // A dot in a directory name does not start an extension; for such a path ChangeFileExt appends
    // the new one.
    EXPECT_EQ(ExtractFileExt("C:\\dir.x\\file"), "");
    EXPECT_EQ(ExtractFileExt("picture.PCX"), ".PCX");
    EXPECT_EQ(ChangeFileExt("C:\\Apps\\Demo.exe", ".log"), "C:\\Apps\\Demo.log");
    EXPECT_EQ(ChangeFileExt("/dir.d/Demo", ".log"), "/dir.d/Demo.log");
}
