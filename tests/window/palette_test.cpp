// The real MainForm under dark and high-contrast palettes: the window sets no colour of
// its own, so every text it shows stays readable against its background.

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "tests/window/window_checks.h"
#include "window/main_form.h"

Q_DECLARE_METATYPE(QPalette)

namespace {

// Relative luminance, as the web's accessibility guidelines define it.
double Luminance(QRgb rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `image` against its background, the image's most
// common colour: that of the pixel that stands out most, the core of a glyph's stroke.
double TextContrast(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, background));
  return best;
}

QPalette Palette(QRgb window, QRgb text, QRgb base, QRgb highlight, QRgb highlightedText) {
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, text);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, highlightedText);
  palette.setColor(QPalette::PlaceholderText, text);
  return palette;
}

// The WCAG level AA contrast for ordinary text.
constexpr double kReadable = 4.5;

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

  std::unique_ptr<mirelune::MainForm> form;

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void cleanup() { form.reset(); }

  void textIsReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Fusion's own light palette") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << Palette(qRgb(0x35, 0x35, 0x35), qRgb(0xff, 0xff, 0xff), qRgb(0x2a, 0x2a, 0x2a),
                                     qRgb(0x2a, 0x82, 0xda), qRgb(0, 0, 0));
    QTest::newRow("high contrast, white on black")
        << Palette(qRgb(0, 0, 0), qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0), qRgb(0xff, 0xff, 0), qRgb(0, 0, 0));
    QTest::newRow("high contrast, black on white") << Palette(
        qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0), qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0x80), qRgb(0xff, 0xff, 0xff));
  }

  void textIsReadable() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    form = std::make_unique<mirelune::MainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (const char* name : {"TextIN", "TextOUT"}) {
      form->findChild<QPlainTextEdit*>(QString::fromLatin1(name))->setPlainText(QStringLiteral("[00:01:00]歌詞"));
    }
    // The caret blinks in the focused box; without the focus there, only text is drawn.
    form->findChild<QWidget*>(QStringLiteral("CmdClear"))->setFocus();

    QStringList faults;
    for (const window_checks::TextArea& area : window_checks::TextAreas(*form)) {
      const double contrast = TextContrast(const_cast<QWidget*>(area.control)->grab(area.rect).toImage());
      const QString name = area.control->objectName().isEmpty() ? area.control->parentWidget()->objectName()
                                                                : area.control->objectName();
      if (contrast < kReadable) faults << QStringLiteral("%1: contrast %2").arg(name).arg(contrast, 0, 'f', 2);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }
};

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
