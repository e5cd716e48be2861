// The layout rule's arithmetic in twips, including sizes that whole pixels never reach.

#include "window/layout_rule.h"

#include <QTest>

using mirelune::LayoutRule;
using mirelune::MovingControls;
using mirelune::TwipRect;

// Registers TwipRect with Qt's meta-type system, which lets it serve as a column type in the data
// tables below and be read back with QFETCH.
Q_DECLARE_METATYPE(TwipRect)

namespace QTest {
// When a QCOMPARE of two TwipRects fails, QTest prints them through this specialisation as
// "left,top widthxheight". QTest frees the returned string with delete[], so the text is copied
// with qstrdup.
template <>
char* toString(const TwipRect& t) {
  return qstrdup(QByteArray::number(t.left) + ',' + QByteArray::number(t.top) + ' ' + QByteArray::number(t.width) +
                 'x' + QByteArray::number(t.height));
}
}  // namespace QTest

class LayoutRuleTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives w and h as client sizes in twips, passed straight to LayoutRule. The next four
  // columns are the expected places of the moving controls, and frameLeft is the left edge shared
  // by all three group boxes.
  void rule_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<TwipRect>("TextIN");
    QTest::addColumn<TwipRect>("TextOUT");
    QTest::addColumn<TwipRect>("CmdCovert");
    QTest::addColumn<TwipRect>("CmdClear");
    QTest::addColumn<int>("frameLeft");

    // Client sizes are the outer sizes less the design frame: 120 wide, 405 high.
    QTest::newRow("outer 7995 x 5745, the design size")
        << 7875 << 5340 << TwipRect{120, 120, 5775, 2535} << TwipRect{120, 2760, 5775, 2535}
        << TwipRect{6120, 4200, 1575, 495} << TwipRect{6120, 4680, 1575, 495} << 6000;
    // Traced from the design row: the width grows by 8880 − 7875 = 1005, so the text boxes widen
    // to 5775 + 1005 = 6780 and the buttons and frames move right by 1005. The height grows by
    // 1290, which the two boxes share at 645 each: 3180 high, with TextOUT at 2760 + 645 = 3405.
    // The buttons move down the full 1290.
    QTest::newRow("outer 9000 x 7035") << 8880 << 6630 << TwipRect{120, 120, 6780, 3180}
                                       << TwipRect{120, 3405, 6780, 3180} << TwipRect{7125, 5490, 1575, 495}
                                       << TwipRect{7125, 5970, 1575, 495} << 7005;
    // One more twip of height gives 1291 to share. Each box still gets 645 and the odd twip is
    // dropped, while the buttons follow the whole 1291 and land at 5491 and 5971.
    QTest::newRow("outer 9000 x 7036: the odd twip is rounded away")
        << 8880 << 6631 << TwipRect{120, 120, 6780, 3180} << TwipRect{120, 3405, 6780, 3180}
        << TwipRect{7125, 5491, 1575, 495} << TwipRect{7125, 5971, 1575, 495} << 7005;
  }

  void rule() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(TwipRect, TextIN);
    QFETCH(TwipRect, TextOUT);
    QFETCH(TwipRect, CmdCovert);
    QFETCH(TwipRect, CmdClear);
    QFETCH(int, frameLeft);

    const MovingControls<TwipRect> places = LayoutRule(w, h);
    QCOMPARE(places.TextIN, TextIN);
    QCOMPARE(places.TextOUT, TextOUT);
    QCOMPARE(places.CmdCovert, CmdCovert);
    QCOMPARE(places.CmdClear, CmdClear);
    // The group boxes move sideways only and keep their sizes.
    QCOMPARE(places.FrmMesSpeed, (TwipRect{frameLeft, 120, 1815, 1215}));
    QCOMPARE(places.FrmWait, (TwipRect{frameLeft, 1440, 1815, 1215}));
    // FrmOther is 120 twips taller than the other two frames, and like them it only moves
    // sideways.
    QCOMPARE(places.FrmOther, (TwipRect{frameLeft, 2760, 1815, 1335}));
  }

  // Pixels divides by 15 and rounds to the nearest pixel. For example, 2535 / 15 = 169 exactly,
  // 2542 / 15 ≈ 169.47 gives 169, and 2543 / 15 ≈ 169.53 gives 170.
  void pixels_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("whole pixel") << 2535 << 169;
    QTest::newRow("169.47 pixels round down") << 2542 << 169;
    QTest::newRow("169.53 pixels round up") << 2543 << 170;
    QTest::newRow("zero") << 0 << 0;
  }

  void pixels() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(mirelune::Pixels(twips), pixels);
  }

  // Twips at the scale of a larger font: measure / designMeasure times the design pixels.
  void scaledPixels_data() {
    QTest::addColumn<qint64>("measure");
    QTest::addColumn<qint64>("designMeasure");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("design scale") << qint64(14) << qint64(14) << 1575 << 105;
    // The ratio 12/14 is below one and is not applied, so a scale only ever enlarges: 1575 twips
    // stay 105 pixels.
    QTest::newRow("a smaller font keeps the design size") << qint64(12) << qint64(14) << 1575 << 105;
    // A design measure of zero gives the plain design scale, so the ratio is never divided by
    // zero.
    QTest::newRow("no design measure keeps the design size") << qint64(14) << qint64(0) << 1575 << 105;
    // 1575 / 15 = 105 design pixels, times 21/14 = 1.5, gives 157.5, which rounds up to 158.
    QTest::newRow("3/2: 157.5 pixels round up") << qint64(21) << qint64(14) << 1575 << 158;
    // 7875 / 15 = 525 design pixels, times 22/14 = 11/7, gives exactly 825.
    QTest::newRow("11/7") << qint64(22) << qint64(14) << 7875 << 825;
    // 1000/14 is about 71, but the factor stops at 16, so 525 × 16 = 8400.
    QTest::newRow("at most sixteen times") << qint64(1000) << qint64(14) << 7875 << 8400;
  }

  void scaledPixels() {
    QFETCH(qint64, measure);
    QFETCH(qint64, designMeasure);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(mirelune::Pixels(twips, mirelune::TwipScale::ForMeasures(measure, designMeasure)), pixels);
  }
};

// This file only checks arithmetic, so it needs no QApplication.
QTEST_APPLESS_MAIN(LayoutRuleTest)
#include "layout_rule_test.moc"
