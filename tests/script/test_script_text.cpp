#include "script/script_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace sonvirel {

namespace {

// Keeps embedded NULs, which a plain C string would end at.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

} // namespace

class TestScriptText : public QObject {
  Q_OBJECT

private slots:
  void splitsLines_data();
  void splitsLines();
};

void TestScriptText::splitsLines_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("lines");

  const QStringList three{u"1V60"_s, u"1V62"_s, u"1V64"_s};
  QTest::newRow("empty text") << QByteArray() << QStringList();
  QTest::newRow("one line, no break") << "1V60"_ba << QStringList{u"1V60"_s};
  QTest::newRow("lone LF and lone CR") << "1V60\n1V62\r1V64"_ba << three;
  QTest::newRow("final LF adds no line") << "1V60\n1V62\r1V64\n"_ba << three;
  QTest::newRow("final CR adds no line") << "1V60\n1V62\r1V64\r"_ba << three;
  QTest::newRow("final CR LF adds no line") << "1V60\r\n1V62\r\n1V64\r\n"_ba << three;
  QTest::newRow("CR LF CR LF gives one empty line")
      << "1V60\r\n\r\n1V62"_ba << QStringList{u"1V60"_s, u""_s, u"1V62"_s};
  QTest::newRow("LF CR is two breaks")
      << "1V60\n\r1V62"_ba << QStringList{u"1V60"_s, u""_s, u"1V62"_s};
  QTest::newRow("CR CR is two breaks")
      << "1V60\r\r1V62"_ba << QStringList{u"1V60"_s, u""_s, u"1V62"_s};
  QTest::newRow("three CR LF give two empty lines")
      << "a\r\n\r\n\r\nb"_ba << QStringList{u"a"_s, u""_s, u""_s, u"b"_s};
  QTest::newRow("a lone break is one empty line") << "\r\n"_ba << QStringList{u""_s};
  QTest::newRow("two lone LF are two empty lines") << "\n\n"_ba << QStringList{u""_s, u""_s};
  QTest::newRow("spaces stay") << " 1V60 \r\n"_ba << QStringList{u" 1V60 "_s};
  QTest::newRow("NUL ends the text")
      << bytes("1V60\r\n1V62\0\r\n1V64") << QStringList{u"1V60"_s, u"1V62"_s};
  QTest::newRow("NUL right after a break") << bytes("1V60\r\n\0001V62") << QStringList{u"1V60"_s};
  QTest::newRow("NUL first") << bytes("\0001V60") << QStringList();
}

void TestScriptText::splitsLines() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, lines);

  QStringList got;
  for (const std::string& line : splitScriptLines(std::string_view(text.data(), text.size())))
    got << QString::fromStdString(line);
  QCOMPARE(got, lines);
}

} // namespace sonvirel

QTEST_APPLESS_MAIN(sonvirel::TestScriptText)
#include "test_script_text.moc"
