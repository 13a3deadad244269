// The committed grand-staff picture against its layout: lines, heads, symbols in their boxes.

#include "notation/black_keys.h"
#include "notation/staff_geometry.h"
#include "pictures/png_file.h"

#include <QTest>

#include <vector>

using namespace sonvirel;

namespace {

// Also the glyphs' see-through colour: drawGlyph and the head mask skip pixels equal to it. qRgb
// sets alpha to 255, so a pixel must be opaque to match.
const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
// The levels 181 and 198 stand again as limits in the isGreyAtMost calls; change them together.
const QRgb staffGrey = qRgb(181, 181, 181);
const QRgb ledgerGrey = qRgb(198, 198, 198);

// Five rows for each staff, 13 pixels apart. The first and last, 51 and 236, are also the ends of
// the system line.
const QList<int> staffRows = {51, 64, 77, 90, 103, 184, 197, 210, 223, 236};

// Both end columns belong to the line: 80 to 145 is 66 pixels.
struct Ledger {
  int row, from, to;
};
// The rows carry the staves' spacing of 13 outwards: 116 is 103 + 13, and 25 is 51 - 26.
const QList<Ledger> ledgers = {{116, 80, 145},  {38, 730, 825},  {25, 826, 919},
                               {171, 826, 919}, {249, 140, 235}, {262, 80, 205}};

// Inclusive pixel boxes.
const QRect brace(QPoint(11, 32), QPoint(28, 247));
const QRect trebleClef(QPoint(43, 24), QPoint(76, 125));
const QRect bassClef(QPoint(42, 183), QPoint(70, 223));
const QRect upperDot(QPoint(72, 187), QPoint(77, 192));
const QRect lowerDot(QPoint(72, 201), QPoint(77, 206));
// Spans the whole width, so nothingElseIsDrawn says nothing about these nine rows;
// namesSitUnderTheirHeads looks at the names in them.
const QRect nameBand(QPoint(0, 137), QPoint(939, 145));

// The point is the glyph's top left corner, not the middle of the head.
struct Head {
  int note;
  StaffPoint at;
};

// The order matters twice: finePictureRepeatsThePicture paints the heads in it, so a later one
// covers an earlier one where they overlap, and namesSitUnderTheirHeads takes the first
// StaffNoteCount entries for the bass heads.
QList<Head> allHeads() {
  const StaffPositions positions = computeStaffPositions();
  const StaffTable& bass = positions.bass;
  const StaffTable& treble = positions.treble;
  QList<Head> heads;
  for (int i = 0; i < StaffNoteCount; ++i)
    heads.append({BassLowest + i, bass[i]});
  for (int i = 0; i < StaffNoteCount; ++i)
    heads.append({TrebleLowest + i, treble[i]});
  return heads;
}

// Nine by nine pixels, sharing the glyph's first column: a head at 100,40 has its sharp in columns
// 92 to 100 and rows 45 to 53.
QRect sharpBox(StaffPoint head) {
  return QRect(QPoint(head.x - 8, head.y + 5), QPoint(head.x, head.y + 13));
}

// The level itself still passes, and so does black; any tint fails, however dark.
bool isGreyAtMost(QRgb c, int level) {
  return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) <= level;
}

QString at(int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); }

// Leaves out the glyph's white pixels, like the window's transparent drawing.
void drawGlyph(QImage& picture, const QImage& glyph, StaffPoint where) {
  // The picture must be in a direct colour format, since setPixel takes a palette index on an
  // indexed one, and the glyph must fit inside it.
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.pixel(x, y) != white)
        picture.setPixel(where.x + x, where.y + y, glyph.pixel(x, y));
}

} // namespace

// initTestCase builds the fields once and the tests only read them. Together they sort the
// picture's pixels: headPixels marks the heads, symbolBoxes the places where other ink may lie,
// and everywhere else the picture must equal plain. A new symbol in the picture therefore needs a
// box here, or nothingElseIsDrawn fails.
class StaffPictureTest : public QObject {
  Q_OBJECT

  QImage picture;
  // Gives the shape of the head mask and the base size of the finer heads.
  QImage blackHead;
  QImage blueHead;
  QImage plain; // background and lines only, as the layout gives them
  QList<Head> heads;
  QList<QRect> symbolBoxes;     // where smoothed ink may lie
  std::vector<bool> headPixels; // the non-white glyph pixels of every head, row by row

  // The index is row by row, so 5,2 is entry 2 * 940 + 5 = 1885. The point must lie in the
  // picture: the vector does not check it.
  bool isHeadPixel(int x, int y) const {
    return headPixels[static_cast<std::size_t>(y * picture.width() + x)];
  }

  // Edges count as inside, as QRect::contains takes them: the brace's box holds 11,32.
  bool inSymbolBox(int x, int y) const {
    for (const QRect& box : symbolBoxes)
      if (box.contains(x, y))
        return true;
    return false;
  }

  // Ink is whatever differs from plain, so a staff line running through a symbol does not widen
  // its bounds. Each such pixel joins as a 1 x 1 rectangle: ink at 12,40 and 20,45 gives columns
  // 12 to 20 and rows 40 to 45. Without ink the result is an empty rectangle.
  QRect inkBounds(const QRect& area) const {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (picture.pixel(x, y) != plain.pixel(x, y))
          bounds |= QRect(x, y, 1, 1);
    return bounds;
  }

private slots:
  // Qt Test runs this before the test functions and skips them if it fails, so they can rely on
  // loaded pictures of the right size.
  void initTestCase() {
    picture = loadPicture("staff.png");
    blackHead = loadPicture("bnote.png");
    blueHead = loadPicture("bnote2.png");
    QVERIFY(!picture.isNull() && !blackHead.isNull() && !blueHead.isNull());
    QCOMPARE(picture.size(), QSize(940, 290)); // the size the layout below is drawn for
    heads = allHeads();

    plain = QImage(940, 290, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground comes before the lines.
    plain.fill(white);
    // The lines start at column 34, right beside the two columns of the system line.
    for (int row : staffRows)
      for (int x = 34; x <= 919; ++x)
        plain.setPixel(x, row, staffGrey);
    for (const Ledger& l : ledgers)
      for (int x = l.from; x <= l.to; ++x)
        plain.setPixel(x, l.row, ledgerGrey);
    for (int y = 51; y <= 236; ++y)
      for (int x = 32; x <= 33; ++x)
        plain.setPixel(x, y, black);

    symbolBoxes = {brace, trebleClef, bassClef, upperDot, lowerDot, nameBand};
    headPixels.assign(static_cast<std::size_t>(picture.width() * picture.height()), false);
    // Black keys add a box for their sharp; every head adds its own pixels to the mask.
    for (const Head& h : heads) {
      if (isBlackKey(h.note))
        symbolBoxes.append(sharpBox(h.at));
      // Marks only the glyph's ink, so the ground showing through its white corners is still
      // checked. For a head at 100,40 the glyph pixel 3,2 is entry 42 * 940 + 103 = 39583.
      for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphWidth; ++x)
          if (blackHead.pixel(x, y) != white)
            headPixels[static_cast<std::size_t>((h.at.y + y) * picture.width() + h.at.x + x)] =
                true;
    }
  }

  // The pictures for screens at two and three times the resolution: outside the symbols,
  // whose edges are drawn finer, and the heads, every pixel is the staff picture's own as a
  // 2 x 2 or 3 x 3 block, so their lines are as sharp and stand where the window's geometry
  // puts them; the heads are the head drawn at that ratio, in the staff picture's order.
  void finePictureRepeatsThePicture_data() {
    QTest::addColumn<int>("ratio");
    QTest::newRow("twice") << 2;
    QTest::newRow("three times") << 3;
  }

  // Builds the whole picture that should come out, enlarged ground first and finer heads on top,
  // then compares it pixel by pixel outside the symbol boxes.
  void finePictureRepeatsThePicture() {
    QFETCH(int, ratio);
    const QImage fine = loadPicture(qPrintable(QStringLiteral("staff@%1x.png").arg(ratio)));
    const QImage head = loadPicture(qPrintable(QStringLiteral("bnote@%1x.png").arg(ratio)));
    QCOMPARE(fine.size(), picture.size() * ratio);
    QCOMPARE(head.size(), blackHead.size() * ratio);
    QImage expected(fine.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        // Under a head the ground comes from plain: the picture's own pixel would leave a coarse
        // head block that the finer glyph may not cover at its edge.
        const QRgb c = isHeadPixel(x, y) ? plain.pixel(x, y) : picture.pixel(x, y);
        // At ratio 3 the pixel 10,5 fills columns 30 to 32 and rows 15 to 17.
        for (int dy = 0; dy < ratio; ++dy)
          for (int dx = 0; dx < ratio; ++dx)
            expected.setPixel(ratio * x + dx, ratio * y + dy, c);
      }
    for (const Head& h : heads)
      drawGlyph(expected, head, {h.at.x * ratio, h.at.y * ratio});
    // The boxes are in the staff picture's units, so integer division leads back to them: at ratio
    // 3, column 32 belongs to column 10.
    for (int y = 0; y < fine.height(); ++y)
      for (int x = 0; x < fine.width(); ++x)
        if (!inSymbolBox(x / ratio, y / ratio) && fine.pixel(x, y) != expected.pixel(x, y))
          QFAIL(qPrintable("the fine picture differs at " + at(x, y)));
  }

  // A head enlarged from the staff picture's would leave every block of its box one colour.
  void fineHeadsAreDrawnFiner_data() { finePictureRepeatsThePicture_data(); }
  void fineHeadsAreDrawnFiner() {
    QFETCH(int, ratio);
    const QImage fine = loadPicture(qPrintable(QStringLiteral("staff@%1x.png").arg(ratio)));
    // Each head is judged by itself, so that one drawn finely cannot make up for another that was
    // only enlarged.
    for (const Head& h : heads) {
      const QRect box(h.at.x * ratio, h.at.y * ratio, GlyphWidth * ratio, GlyphHeight * ratio);
      QVERIFY2(mixedBlocks(fine, box, ratio) >= 20,
               qPrintable(QStringLiteral("note %1: %2 blocks mix colours")
                              .arg(h.note)
                              .arg(mixedBlocks(fine, box, ratio))));
    }
  }

  // Blue is the sounding head's colour: the staff must not hold it (its file's layout:
  // test_png_layouts.cpp).
  void paletteHasNoBlue() {
    // Looks at the palette instead of the pixels, so a blue entry that no pixel uses fails too.
    const std::optional<PngLayout> layout = readPngLayout(picturePath("staff.png"));
    QVERIFY(layout);
    QVERIFY(!layout->palette.contains(qRgb(0, 0, 255)));
  }

  void staffLinesRunFromSystemLineToRightEdge() {
    for (int row : staffRows)
      for (int x = 34; x <= 919; ++x) {
        // Heads cover parts of the lines; everyHeadIsTheBlackGlyph compares those pixels.
        if (isHeadPixel(x, row))
          continue;
        const QRgb c = picture.pixel(x, row);
        if (inSymbolBox(x, row))
          QVERIFY2(isGreyAtMost(c, 181), qPrintable(at(x, row))); // ink only darkens the line
        else
          QVERIFY2(c == staffGrey, qPrintable(at(x, row)));
      }
  }

  // The area reaches one pixel beyond the line on each side. Comparing the two truth values
  // catches a gap in the line as well as black beside it.
  void systemLineJoinsBothStaves() {
    for (int y = 50; y <= 237; ++y)
      for (int x = 31; x <= 34; ++x) {
        const bool onSystemLine = (x == 32 || x == 33) && y >= 51 && y <= 236;
        QVERIFY2((picture.pixel(x, y) == black) == onSystemLine, qPrintable(at(x, y)));
      }
  }

  void ledgerLines_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (const Ledger& l : ledgers)
      QTest::addRow("row %d", l.row) << l.row << l.from << l.to;
  }

  // Inside a symbol's box ink may darken the line, elsewhere it must have its exact grey.
  void ledgerLines() {
    QFETCH(int, row);
    QFETCH(int, from);
    QFETCH(int, to);
    for (int x = from; x <= to; ++x) {
      if (isHeadPixel(x, row))
        continue;
      const QRgb c = picture.pixel(x, row);
      QVERIFY2(inSymbolBox(x, row) ? isGreyAtMost(c, 198) : c == ledgerGrey,
               qPrintable(at(x, row)));
    }
    // White just outside both ends shows that the line is no longer than its entry: for 80 to 145
    // these are columns 79 and 146.
    QCOMPARE(picture.pixel(from - 1, row), white);
    QCOMPARE(picture.pixel(to + 1, row), white);
  }

  // The glyph's white pixels are left out here, because the picture shows its ground there;
  // nothingElseIsDrawn covers them outside the symbol boxes.
  void everyHeadIsTheBlackGlyph() {
    for (const Head& h : heads)
      for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphWidth; ++x)
          if (blackHead.pixel(x, y) != white)
            QVERIFY2(picture.pixel(h.at.x + x, h.at.y + y) == blackHead.pixel(x, y),
                     qPrintable(QStringLiteral("note %1 at %2").arg(h.note).arg(at(x, y))));
  }

  // A note turns its head blue and back to black; the picture must come out unchanged, with
  // no blue left at a head's edge, at every ratio it is drawn at.
  void blueThenBlackGivesBackThePicture_data() {
    QTest::addColumn<int>("ratio");
    QTest::newRow("once") << 1;
    QTest::newRow("twice") << 2;
    QTest::newRow("three times") << 3;
  }

  void blueThenBlackGivesBackThePicture() {
    QFETCH(int, ratio);
    const auto file = [ratio](const char* stem) {
      return ratio == 1 ? QStringLiteral("%1.png").arg(stem)
                        : QStringLiteral("%1@%2x.png").arg(stem).arg(ratio);
    };
    // In this format setPixel stores the colour it is given, which drawGlyph needs.
    const QImage staff =
        loadPicture(qPrintable(file("staff"))).convertToFormat(QImage::Format_RGB32);
    const QImage blue = loadPicture(qPrintable(file("bnote2")));
    const QImage black = loadPicture(qPrintable(file("bnote")));
    QVERIFY(!staff.isNull() && !blue.isNull() && !black.isNull());
    // The copy shares its pixels until the first setPixel detaches it, so staff stays as loaded
    // for the comparison.
    QImage drawn = staff;
    for (const Head& h : heads)
      drawGlyph(drawn, blue, {h.at.x * ratio, h.at.y * ratio});
    // Without this the test would also pass if the blue head drew nothing.
    QVERIFY(drawn != staff);
    for (const Head& h : heads)
      drawGlyph(drawn, black, {h.at.x * ratio, h.at.y * ratio});
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixel(x, y) != staff.pixel(x, y))
          QFAIL(qPrintable("the picture differs at " + at(x, y)));
  }

  void inkStaysWithinMargins() {
    const QRect inked(QPoint(11, 11), QPoint(919, 270));
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (!inked.contains(x, y))
          QVERIFY2(picture.pixel(x, y) == white, qPrintable(at(x, y)));
  }

  // Each symbol's ink exactly fills its box: searched in a wider area that holds nothing else.
  void symbolFillsItsBox_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("box");
    // The area stops at column 31, just before the system line.
    QTest::newRow("brace") << QRect(QPoint(0, 0), QPoint(31, 289)) << brace;
    QTest::newRow("treble clef") << QRect(QPoint(34, 11), QPoint(79, 135)) << trebleClef;
    QTest::newRow("bass clef") << QRect(QPoint(34, 150), QPoint(71, 260)) << bassClef;
    // The two dots share their columns, so their areas part between rows 196 and 197.
    QTest::newRow("upper dot") << QRect(QPoint(72, 180), QPoint(79, 196)) << upperDot;
    QTest::newRow("lower dot") << QRect(QPoint(72, 197), QPoint(79, 215)) << lowerDot;
    for (const Head& h : allHeads())
      if (isBlackKey(h.note))
        QTest::addRow("sharp %d at %d,%d", h.note, h.at.x, h.at.y)
            << QRect(QPoint(h.at.x - 12, h.at.y), QPoint(h.at.x, h.at.y + 17)) << sharpBox(h.at);
  }

  void symbolFillsItsBox() {
    QFETCH(QRect, area);
    QFETCH(QRect, box);
    // Equal bounds exclude both cases: ink that stops short of the box and ink that goes beyond
    // it.
    QCOMPARE(inkBounds(area), box);
  }

  void namesSitUnderTheirHeads() {
    const QRect between(QPoint(80, 126), QPoint(939, 155)); // right of brace and clefs
    QCOMPARE(inkBounds(between).top(), 137);
    QCOMPARE(inkBounds(between).bottom(), 145);
    for (int k = 0; k < StaffNoteCount; ++k) {
      const int x = heads[k].at.x;
      // Searches 31 columns around the head; they must not reach a neighbour's name, or the bounds
      // would join the two.
      const QRect name = inkBounds(QRect(QPoint(x - 5, 126), QPoint(x + 25, 155)));
      QVERIFY2(!name.isEmpty(), qPrintable(QString::number(k)));
      QCOMPARE(name.top(), 137);
      QCOMPARE(name.bottom(), 145);
      // 9.5 is the middle of a glyph 20 pixels wide, columns 0 to 19. For a head at x = 100, a
      // name in columns 104 to 115 has its middle at 109.5, exactly under it.
      const double middle = (name.left() + name.right()) / 2.0;
      QVERIFY2(qAbs(middle - (x + 9.5)) <= 1.0,
               qPrintable(
                   QStringLiteral("column %1: %2..%3").arg(k).arg(name.left()).arg(name.right())));
    }
  }

  void nothingElseIsDrawn() {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (!inSymbolBox(x, y) && !isHeadPixel(x, y))
          QVERIFY2(picture.pixel(x, y) == plain.pixel(x, y), qPrintable(at(x, y)));
  }
};

QTEST_APPLESS_MAIN(StaffPictureTest)
#include "test_staff_picture.moc"
