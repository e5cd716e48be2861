// The window's speed where a user feels it: Convert on a large input, a keystroke in a
// large TextIN, typing in a long output line, and the first paint. Each drives the real
// MainForm; run offscreen (QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "window/main_form.h"
#include "window/text_boundary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr qsizetype kMegabyte = 1 << 20;

// How long creating the QApplication took: the platform plugin, before any window.
double applicationStart = 0;

// Time-tagged lyrics of about `size` characters under a lyrics header: songs of lines
// three seconds apart, in blocks of `linesPerBlock` lines separated by empty lines.
QString Lyrics(qsizetype size, int linesPerBlock) {
  static const QString kWords[] = {QStringLiteral("さくらの花びら舞い散る夜に"), QStringLiteral("君の声が聞こえた"),
                                   QStringLiteral("Twinkle, little star"), QStringLiteral("はるかな空へ\\_q届け")};
  QString text = QStringLiteral("@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\n");
  text.reserve(size + 256);
  for (int song = 1; text.size() < size; ++song) {
    text += QStringLiteral("//曲 %1\n\n").arg(song);
    for (int line = 0; line < std::max(64, linesPerBlock); ++line) {
      const int centiseconds = 500 + line * 300;
      text += QStringLiteral("[%1:%2:%3]")
                  .arg(centiseconds / 6000, 2, 10, QChar(u'0'))
                  .arg(centiseconds / 100 % 60, 2, 10, QChar(u'0'))
                  .arg(centiseconds % 100, 2, 10, QChar(u'0'));
      text += kWords[line % 4] + u'\n';
      if ((line + 1) % linesPerBlock == 0) text += u'\n';
    }
    text += u'\n';
  }
  return text;
}

struct Window {
  mirelune::MainForm form;
  QPlainTextEdit* textIN = form.findChild<QPlainTextEdit*>(QStringLiteral("TextIN"));
  QPlainTextEdit* textOUT = form.findChild<QPlainTextEdit*>(QStringLiteral("TextOUT"));
  QPushButton* convert = form.findChild<QPushButton*>(QStringLiteral("CmdCovert"));

  Window() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window did not open");
  }
};

// Let the window handle what the last event left to do, its repaint included.
void Settle() { QCoreApplication::processEvents(); }

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// From creating the window to the end of its first paint, which the platform asks for
// once the window is exposed. The very first opening in the process, when fonts and
// the style are loaded, is shown as cold_ms, and the QApplication before it as app_ms.
void BM_FirstPaint(benchmark::State& state) {
  static double cold = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    mirelune::MainForm form;
    PaintCounter counter;
    form.installEventFilter(&counter);
    form.show();
    while (counter.paints == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double elapsed = Seconds(Clock::now() - start);
    state.SetIterationTime(elapsed);
    if (cold == 0) cold = elapsed;
  }
  state.counters["cold_ms"] = 1000 * cold;
  state.counters["app_ms"] = 1000 * applicationStart;
}
BENCHMARK(BM_FirstPaint)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Convert on 1 MiB characters of lyrics, against Qt's own setPlainText of the same
// result into the same box, measured in the same iterations. Both start from TextOUT
// holding that result, as after an earlier press, and replace it; the result counts as
// shown once the window has painted it.
void BM_ConvertOneMegabyte(benchmark::State& state) {
  Window window;
  window.textIN->setPlainText(Lyrics(kMegabyte, 8));
  window.convert->click();
  const QString result = window.textOUT->toPlainText();
  double convert = 0;
  double setPlainText = 0;
  for (auto _ : state) {
    Settle();
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(window.convert, Qt::LeftButton);
    window.form.repaint();
    const double elapsed = Seconds(Clock::now() - start);
    state.SetIterationTime(elapsed);
    convert += elapsed;

    Settle();
    const Clock::time_point baseline = Clock::now();
    window.textOUT->setPlainText(result);
    window.form.repaint();
    setPlainText += Seconds(Clock::now() - baseline);
  }
  const double iterations = double(state.iterations());
  state.counters["setPlainText_ms"] = 1000 * setPlainText / iterations;
  state.counters["ratio"] = convert / setPlainText;
  state.counters["result_chars"] = double(result.size());
}
BENCHMARK(BM_ConvertOneMegabyte)->UseManualTime()->Unit(benchmark::kMillisecond);

// The input rule alone on 1 MiB: the header question asked of the whole TextIN.
void BM_InputRuleOneMegabyte(benchmark::State& state) {
  Window window;
  window.textIN->setPlainText(Lyrics(kMegabyte, 8));
  for (auto _ : state) {
    benchmark::DoNotOptimize(mirelune::HeaderAsksForQTag(window.textIN->document()->toRawText()));
  }
}
BENCHMARK(BM_InputRuleOneMegabyte)->Unit(benchmark::kMillisecond);

// One character typed, and shown, in `box` at its text's middle; Backspace restores it untimed.
void TypeInTheMiddle(benchmark::State& state, QPlainTextEdit* box) {
  box->setFocus();
  QTextCursor caret = box->textCursor();
  caret.setPosition(box->document()->characterCount() / 2);
  box->setTextCursor(caret);
  box->centerCursor();
  Settle();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    QTest::keyClick(box, 'a');
    Settle();
    state.SetIterationTime(Seconds(Clock::now() - start));
    QTest::keyClick(box, Qt::Key_Backspace);
    Settle();
  }
}

// A keystroke in a TextIN that holds 1 MiB characters, with a lyrics header: the input rule runs in full.
void BM_KeystrokeInOneMegabyteTextIN(benchmark::State& state) {
  Window window;
  window.textIN->setPlainText(Lyrics(kMegabyte, 8));
  TypeInTheMiddle(state, window.textIN);
}
BENCHMARK(BM_KeystrokeInOneMegabyteTextIN)->UseManualTime()->Unit(benchmark::kMillisecond);

// A keystroke in TextOUT inside a forward result whose blocks are one line of about `range(0)` characters.
void BM_KeystrokeInLongOutputLine(benchmark::State& state) {
  Window window;
  const int linesPerBlock = int(state.range(0) / 24);  // a line's words and its wait tag
  window.textIN->setPlainText(Lyrics(kMegabyte / 8, linesPerBlock));
  window.convert->click();
  TypeInTheMiddle(state, window.textOUT);
  const QTextBlock block = window.textOUT->textCursor().block();
  state.counters["line_chars"] = block.length();
}
BENCHMARK(BM_KeystrokeInLongOutputLine)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  QApplication app(argc, argv);
  applicationStart = Seconds(Clock::now() - start);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
