// The real MainForm under larger application fonts, set as a desktop theme sets them:
// controls grow with the font so that no caption is cut off, and the layout rule holds
// in the scaled twips. At the default 9 pt nothing moves (main_form_test checks the pixels).

#include <QApplication>
#include <QTest>
#include <memory>

#include "tests/window/window_checks.h"
#include "window/main_form.h"

namespace {

QFont AtPointSize(const QFont& font, int points) {
  QFont sized = font;
  sized.setPointSize(points);
  return sized;
}

}  // namespace

class FontScaleTest : public QObject {
  Q_OBJECT

  QFont startFont;
  std::unique_ptr<mirelune::MainForm> form;

  void open() {
    form = std::make_unique<mirelune::MainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

 private slots:
  void initTestCase() { startFont = QApplication::font(); }
  void cleanup() {
    form.reset();
    QApplication::setFont(startFont);
  }

  void fontSizes_data() {
    QTest::addColumn<int>("points");
    for (int points : {9, 10, 11, 12, 14}) QTest::addRow("%d pt", points) << points;
  }

  void fontSizes() {
    QFETCH(int, points);
    QApplication::setFont(AtPointSize(startFont, points));
    open();
    const double factor = window_checks::FactorOf(*form);
    if (points == 9) QCOMPARE(factor, 1.0);
    QVERIFY2(factor >= window_checks::HeightFactor(QApplication::font()) - 0.002,
             qPrintable(QStringLiteral("factor %1 is below the font's growth in height").arg(factor)));
    QCOMPARE(form->size(), form->minimumSize());
    QStringList faults = window_checks::ClippedCaptions(*form) + window_checks::MisplacedControls(*form, factor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // The rule keeps holding when the user makes the window larger.
    form->resize(form->size() + QSize(173, 91));
    QTRY_COMPARE(form->size(), form->minimumSize() + QSize(173, 91));
    faults = window_checks::MisplacedControls(*form, factor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }

  // The desktop's font changes while the window is open, and changes back.
  void fontChangesWhileOpen() {
    QApplication::setFont(AtPointSize(startFont, 9));
    open();
    const QSize designSize = form->size();
    QApplication::setFont(AtPointSize(startFont, 14));
    QTRY_VERIFY(form->width() > designSize.width());
    const double factor = window_checks::FactorOf(*form);
    QCOMPARE(form->size(), form->minimumSize());
    QStringList faults = window_checks::ClippedCaptions(*form) + window_checks::MisplacedControls(*form, factor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    QApplication::setFont(AtPointSize(startFont, 9));
    QTRY_COMPARE(form->size(), designSize);
    QCOMPARE(form->findChild<QWidget*>(QStringLiteral("ChkTagNW"))->geometry(), QRect(8, 40, 105, 17));
    QCOMPARE(form->findChild<QWidget*>(QStringLiteral("CmdClear"))->geometry(), QRect(408, 312, 105, 33));
  }

  // A window the user made larger keeps its size when the font grows, as long as the
  // controls still fit; it shrinks never.
  void largerWindowKeepsItsSize() {
    QApplication::setFont(AtPointSize(startFont, 9));
    open();
    form->resize(900, 700);
    QTRY_COMPARE(form->size(), QSize(900, 700));
    QApplication::setFont(AtPointSize(startFont, 11));
    QTRY_VERIFY(form->minimumWidth() > 525);
    QCOMPARE(form->size(), QSize(900, 700));
    const QStringList faults = window_checks::MisplacedControls(*form, window_checks::FactorOf(*form));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }
};

QTEST_MAIN(FontScaleTest)
#include "font_scale_test.moc"
