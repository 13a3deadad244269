// The program icon: a star standing on a transparent background; and the
// same star in the icon theme the program installs, at every size and as SVG.

#include "pictures/png_file.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace sonvirel;

class ProgramIconTest : public QObject {
  Q_OBJECT

private slots:
  // Its file's layout, a palette with a transparent colour: test_png_layouts.cpp.
  void isStarOnTransparentGround() {
    const QImage icon = loadPicture("mainicon.png");
    QCOMPARE(icon.size(), QSize(64, 64));
    for (QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
      QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    // The middle is opaque orange: red over green over blue.
    const QRgb middle = icon.pixel(32, 32);
    QCOMPARE(qAlpha(middle), 255);
    QVERIFY(qRed(middle) > qGreen(middle) && qGreen(middle) > qBlue(middle));
  }

  void themeHasTheStarAtEverySize_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      QTest::addRow("%d px", size) << size;
  }
  void themeHasTheStarAtEverySize() {
    QFETCH(int, size);
    const QImage icon(QString("%1/%2x%2/apps/sonvirel.png").arg(SONVIREL_ICONS_DIR).arg(size));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    const int last = size - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
      QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    // The star's centre, at the same place in every size; and the tip of its top arm.
    const QRgb middle = icon.pixel(size / 2, size * 34 / 64);
    QCOMPARE(qAlpha(middle), 255);
    QVERIFY(qRed(middle) > qGreen(middle) && qGreen(middle) > qBlue(middle));
    QVERIFY(qAlpha(icon.pixel(size / 2, size * 8 / 64)) > 0);
    QCOMPARE(qAlpha(icon.pixel(size * 8 / 64, size * 8 / 64)), 0);
  }

  // Ten faces, each filled in a shade of orange, and the rim around them, in 64 units.
  void themeHasTheStarAsSvg() {
    QFile file(QString("%1/scalable/apps/sonvirel.svg").arg(SONVIREL_ICONS_DIR));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QStringLiteral("svg"));
    QCOMPARE(svg.attributes().value("viewBox"), QStringLiteral("0 0 64 64"));
    int faces = 0, rims = 0;
    while (!svg.atEnd()) {
      if (svg.readNext() != QXmlStreamReader::StartElement ||
          svg.name() != QStringLiteral("polygon"))
        continue;
      if (!svg.attributes().hasAttribute("fill"))
        continue; // the outline the rim is cut to
      const QString fill = svg.attributes().value("fill").toString();
      if (fill == "none") {
        ++rims;
        continue;
      }
      const QColor colour(fill);
      QVERIFY2(colour.isValid() && colour.red() > colour.green() && colour.green() > colour.blue(),
               qPrintable(fill));
      ++faces;
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(faces, 10);
    QCOMPARE(rims, 1);
  }
};

QTEST_APPLESS_MAIN(ProgramIconTest)
#include "test_program_icon.moc"
