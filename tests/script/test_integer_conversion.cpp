/*
 * Checks which texts strToInt turns into a 32-bit integer and which it refuses with ConvertError.
 * Both tests are table-driven: Qt Test calls the function ending in _data first, then runs its
 * partner once for each row, which fetches the columns by name. One table pairs a text with its
 * value, the other holds only texts that must throw. Texts are byte arrays handed over as pointer
 * and length, so the content after a NUL byte reaches the conversion too.
 */
#include "script/integer_conversion.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace sonvirel {

class TestIntegerConversion : public QObject {
  Q_OBJECT

private slots:
  void convertsValidText_data();
  void convertsValidText();
  void rejectsInvalidText_data();
  void rejectsInvalidText();
};

void TestIntegerConversion::convertsValidText_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("value");

  constexpr int min = std::numeric_limits<std::int32_t>::min();
  constexpr int max = std::numeric_limits<std::int32_t>::max();

  QTest::newRow("zero") << "0"_ba << 0;
  QTest::newRow("note") << "60"_ba << 60;
  QTest::newRow("plus") << "+60"_ba << 60;
  QTest::newRow("minus") << "-60"_ba << -60;
  QTest::newRow("minus zero") << "-0"_ba << 0;
  QTest::newRow("leading zeros") << "007"_ba << 7;
  QTest::newRow("one leading space") << " 60"_ba << 60;
  QTest::newRow("spaces before the sign") << "   -5"_ba << -5;
  QTest::newRow("largest") << "2147483647"_ba << max;
  // Leading zeros do not count towards overflow: the value decides, not the number of digits.
  QTest::newRow("largest after many zeros") << "0000000000002147483647"_ba << max;
  QTest::newRow("smallest") << "-2147483648"_ba << min;
  QTest::newRow("dollar upper") << "$3C"_ba << 60;
  QTest::newRow("dollar lower") << "$3c"_ba << 60;
  QTest::newRow("x") << "x3C"_ba << 60;
  QTest::newRow("X") << "X3C"_ba << 60;
  QTest::newRow("0x") << "0x3C"_ba << 60;
  QTest::newRow("0X") << "0X3C"_ba << 60;
  QTest::newRow("space before dollar") << " $3C"_ba << 60;
  // Hexadecimal text gives its 32-bit pattern.
  QTest::newRow("all bits set is -1") << "$FFFFFFFF"_ba << -1;
  // As a positive number this would be 2147483648, one too many for an int; as a bit pattern it is
  // the smallest int. The decimal text 2147483648 is refused instead.
  QTest::newRow("top bit alone") << "$80000000"_ba << min;
  QTest::newRow("largest in hex") << "$7FFFFFFF"_ba << max;
  QTest::newRow("leading zeros beyond eight hex digits") << "$0000000010"_ba << 16;
  // A sign may stand before the hexadecimal mark and negates the pattern.
  QTest::newRow("minus dollar") << "-$10"_ba << -16;
  QTest::newRow("minus 0x") << "-0x10"_ba << -16;
  QTest::newRow("minus x") << "-x10"_ba << -16;
  QTest::newRow("plus dollar") << "+$10"_ba << 16;
  // The pattern gives -1 first, and the sign then turns it into 1.
  QTest::newRow("minus all bits set") << "-$FFFFFFFF"_ba << 1;
  // The negation of -2147483648 does not fit into 32 bits, so it wraps round to the same value.
  QTest::newRow("minus top bit wraps to itself") << "-$80000000"_ba << min;
}

void TestIntegerConversion::convertsValidText() {
  QFETCH(QByteArray, text);
  QFETCH(int, value);

  QCOMPARE(strToInt(std::string_view(text.data(), text.size())), value);
}

void TestIntegerConversion::rejectsInvalidText_data() {
  QTest::addColumn<QByteArray>("text");

  QTest::newRow("empty") << ""_ba;
  QTest::newRow("spaces only") << "  "_ba;
  QTest::newRow("plus alone") << "+"_ba;
  QTest::newRow("minus alone") << "-"_ba;
  QTest::newRow("dollar alone") << "$"_ba;
  QTest::newRow("x alone") << "x"_ba;
  QTest::newRow("0x alone") << "0x"_ba;
  QTest::newRow("minus dollar alone") << "-$"_ba;
  QTest::newRow("trailing space") << "60 "_ba;
  QTest::newRow("space inside") << "6 0"_ba;
  QTest::newRow("space after the sign") << "- 5"_ba;
  QTest::newRow("space after dollar") << "$ 10"_ba;
  QTest::newRow("tab is no space") << "\t60"_ba;
  QTest::newRow("line break after") << "60\n"_ba;
  // The conversion takes one number only, so splitting a list at its commas is left to the caller.
  QTest::newRow("comma and further number") << "60,64"_ba;
  QTest::newRow("leading comma") << ",64"_ba;
  QTest::newRow("two signs") << "+-5"_ba;
  QTest::newRow("sign after dollar") << "$-1"_ba;
  QTest::newRow("sign after 0x") << "0x-1"_ba;
  QTest::newRow("two marks") << "$$1"_ba;
  // Without a mark the text is read as decimal, where C is no digit.
  QTest::newRow("hex digits without mark") << "3C"_ba;
  QTest::newRow("hex digit out of range") << "$G"_ba;
  QTest::newRow("exponent") << "1e3"_ba;
  QTest::newRow("one above largest") << "2147483648"_ba;
  QTest::newRow("one below smallest") << "-2147483649"_ba;
  QTest::newRow("far too long") << "99999999999999999999"_ba;
  QTest::newRow("hex beyond 32 bits") << "$100000000"_ba;
  QTest::newRow("hex far beyond 32 bits") << "0xFFFFFFFFFFFFFFFFFFFF"_ba;
  // The explicit length keeps the NUL; without it the array would end after the 6 and hold a valid
  // number.
  QTest::newRow("embedded NUL") << QByteArray("6\0", 2);
}

void TestIntegerConversion::rejectsInvalidText() {
  QFETCH(QByteArray, text);

  const std::string_view view(text.data(), text.size());
  try {
    const std::int32_t value = strToInt(view);
    // Reached only when strToInt returns instead of throwing; the value in the message shows what
    // it made of the text.
    QFAIL(qPrintable(u"converted to %1"_s.arg(value)));
  } catch (const ConvertError& error) {
    // The message is a C string, so it shows the text up to an embedded NUL only.
    const QByteArray expected = "'"_ba + text + "' is not a valid integer value"_ba;
    // Both sides are rebuilt from C strings and so end at the first NUL: for the row with the
    // embedded NUL, '6 without its closing quote is compared.
    QCOMPARE(QByteArray(error.what()), QByteArray(expected.constData()));
  }
}

} // namespace sonvirel

QTEST_APPLESS_MAIN(sonvirel::TestIntegerConversion)
#include "test_integer_conversion.moc"
