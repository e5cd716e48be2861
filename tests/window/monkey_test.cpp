// The real MainForm under thousands of seeded random user events, with the window's
// rules checked after every one. MIRELUNE_MONKEY_SEED and MIRELUNE_MONKEY_EVENTS replay
// or resize a run; a failure prints both and the events that led to it.

#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include "window/layout_rule.h"
#include "window/main_form.h"

namespace {

// Beep is overridden with an empty body, so any call the form makes to it during the run does
// nothing.
class SilentForm : public mirelune::MainForm {
 protected:
  void Beep() override {}
};

// Returns the fallback when the variable is unset or not an integer; for example
// MIRELUNE_MONKEY_SEED=abc gives ok false and the seed falls back to 4, while "0" is a valid value
// and is used.
int FromEnvironment(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// The first five pieces start with this key, the fifth after a leading space, and the sixth
// repeats it with its second letter in lower case, so typed texts hold the key exactly, shifted,
// and nearly matching.
const QString kKey = QStringLiteral("@CorviselSakuraScriptLyricsPrimary=");

// Pieces of the texts typed and pasted: headers in every form, every kind of line break, Japanese.
const QString kTextPieces[] = {
    kKey + QStringLiteral("\\_q%ILYX\\e"),
    kKey + QStringLiteral("%ILYX\\_q"),
    kKey + QStringLiteral("\\_q"),
    kKey + QStringLiteral("%ILYX"),
    QStringLiteral(" ") + kKey + QStringLiteral("\\_q%ILYX"),
    QStringLiteral("@corviselSakuraScriptLyricsPrimary=\\_q%ILYX"),
    QStringLiteral("\r\n"),
    QStringLiteral("\n"),
    QStringLiteral("\r"),
    QStringLiteral("\r\n\r\n"),
    QStringLiteral("[00:01:00]"),
    QStringLiteral("[00:02:50]"),
    QStringLiteral("[99:59:99]"),
    QStringLiteral("歌詞"),
    QStringLiteral("さくらんぼ"),
    QStringLiteral("きゃりー"),
    QStringLiteral("ｶﾀｶﾅ"),
    QStringLiteral("abc"),
    QStringLiteral("Hello world!"),
    QStringLiteral("\\w9"),
    QStringLiteral("\\_w[500]"),
    QStringLiteral("\\h"),
    QStringLiteral("\\s[a"),
    QStringLiteral("]"),
    QStringLiteral("\\\\"),
    QStringLiteral("//comment"),
    QStringLiteral("\\_q"),
    QStringLiteral("%ILYX"),
    QStringLiteral("𝄞"),
};

// Pasted into the speed field: in-range values, values past 200, letters, a sign, leading zeros,
// an empty string, full-width digits and a trailing newline. After each paste, checkInvariants
// still requires one to three ASCII digits no greater than 200.
const QString kSpeedPastes[] = {QStringLiteral("1000"), QStringLiteral("abc"),  QStringLiteral(" 5"),
                                QStringLiteral("-5"),   QStringLiteral("007"),  QStringLiteral(""),
                                QStringLiteral("200"),  QStringLiteral("201"),  QStringLiteral("9"),
                                QStringLiteral("１２"), QStringLiteral("50\n"), QStringLiteral("0")};

// ChkCTT and ChkTagNW are clicked but are not keys of kInterlockRows, so their own state is never
// followed, only their enabled state as other rows set it.
const char* const kCheckBoxes[] = {"ChkQTag", "ChkCTT", "ChkTagNW", "ChkReverse", "ChkOmake"};

// What each interlocking box enables while unchecked and disables while checked.
const std::map<QString, QStringList> kInterlockRows = {
    {QStringLiteral("ChkQTag"), {QStringLiteral("TxtMasSpeed")}},
    {QStringLiteral("ChkReverse"),
     {QStringLiteral("OptHGWait"), QStringLiteral("OptNomalWait"), QStringLiteral("ChkCTT")}},
    {QStringLiteral("ChkOmake"),
     {QStringLiteral("TxtMasSpeed"), QStringLiteral("ChkQTag"), QStringLiteral("OptNomalWait"),
      QStringLiteral("OptHGWait"), QStringLiteral("ChkCTT"), QStringLiteral("ChkTagNW"), QStringLiteral("ChkReverse")}},
};

// Checked after every event whatever the interlocks hold; ChkOmake is a key of kInterlockRows but
// appears in no row.
const char* const kAlwaysEnabled[] = {"TextIN", "TextOUT", "CmdClear", "ChkOmake"};

class MonkeyTest : public QObject {
  Q_OBJECT

 private:
  // Seeded once per run, so the same seed replays the same sequence of events.
  std::mt19937 random;
  SilentForm* form = nullptr;
  // One description per event, in order, printed as the replay log when a rule breaks.
  QStringList events;
  QString failure;                  // a rule an event broke while it ran
  std::map<QString, bool> checked;  // the interlocking boxes as the last event left them
  std::map<QString, bool> enabled;  // what the last interlock reaction set, control by control

  // Both ends are inclusive, so between(0, 17) has 18 outcomes.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  template <class T, std::size_t N>
  const T& pick(const T (&choices)[N]) {
    // N is deduced from the array, so the index runs from 0 to N - 1.
    return choices[std::size_t(between(0, int(N) - 1))];
  }

  template <class Control = QWidget>
  Control* control(const char* name) const {
    // findChild searches all descendants by object name and returns null for a missing name or a
    // different type; the callers dereference the result directly, so every name used must exist
    // with that type.
    return form->findChild<Control*>(QString::fromLatin1(name));
  }
  QPlainTextEdit* textIN() const { return control<QPlainTextEdit>("TextIN"); }
  QPlainTextEdit* textOUT() const { return control<QPlainTextEdit>("TextOUT"); }
  QLineEdit* speed() const { return control<QLineEdit>("TxtMasSpeed"); }

  QString randomText() {
    QString text;
    // Between one and six pieces, drawn with repetition; for example "\r\n" followed by "歌詞" gives
    // a line break and then Japanese.
    const int pieces = between(1, 6);
    for (int i = 0; i < pieces; ++i) text += pick(kTextPieces);
    return text;
  }

  // A click next to the control's left edge, where check marks and option dots sit.
  static void click(QWidget* target) {
    // For a box 20 pixels high, the click lands at (6, 10).
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(6, target->height() / 2));
  }

  static void paste(QWidget* widget, const QString& text) {
    // This overwrites the system clipboard, so the text goes through the widget's own Ctrl+V
    // handling.
    QGuiApplication::clipboard()->setText(text);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
  }

  // Keys as typed: CR and LF are Enter, characters beyond ASCII come as key events that carry them.
  static void type(QWidget* widget, const QString& keys) {
    widget->setFocus();
    // Iterating a QString yields UTF-16 units, so "𝄞" arrives as two surrogate units, each sent by
    // the last branch.
    for (const QChar c : keys) {
      if (c == u'\r' || c == u'\n') {
        QTest::keyClick(widget, Qt::Key_Return);
      } else if (c == u'\b') {
        QTest::keyClick(widget, Qt::Key_Backspace);
      } else if (c.unicode() < 0x80) {
        QTest::keyClick(widget, char(c.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }

  static QString shown(const QString& text) {
    QString out = text;
    // Keeps each logged event on one line; "\r\n" is logged as \r\n.
    out.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return out;
  }

  // One random event; returns what it did and whether it may edit TextIN.
  QString act(bool& editsInput) {
    // Reset here so that only the cases that touch TextIN set it, and checkInvariants then allows
    // TextIN to change.
    editsInput = false;
    // Cases listed twice are twice as likely, and default takes the single outcome 17.
    switch (between(0, 17)) {
      case 0:
      case 1: {
        const QString text = randomText();
        type(textIN(), text);
        editsInput = true;
        return QStringLiteral("type into TextIN «%1»").arg(shown(text));
      }
      case 2:
      case 3: {
        // Selects all first one time in three, so the paste replaces the whole text.
        const bool replaceAll = between(0, 2) == 0;
        if (replaceAll) QTest::keyClick(textIN(), Qt::Key_A, Qt::ControlModifier);
        const QString text = randomText();
        paste(textIN(), text);
        editsInput = true;
        return QStringLiteral("paste into TextIN%1 «%2»")
            .arg(replaceAll ? QStringLiteral(" over all") : QString(), shown(text));
      }
      case 4: {
        // Delivers the text as a committed input method string, including an ideographic space,
        // rather than as key events.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("歌詞\u3000です"));
        textIN()->setFocus();
        QApplication::sendEvent(textIN(), &commit);
        editsInput = true;
        return QStringLiteral("commit Japanese into TextIN");
      }
      case 5: {
        const int count = between(1, 20);
        textIN()->setFocus();
        for (int i = 0; i < count; ++i) QTest::keyClick(textIN(), Qt::Key_Backspace);
        editsInput = true;
        return QStringLiteral("Backspace %1 times in TextIN").arg(count);
      }
      case 6: {
        QTest::keyClick(textIN(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(textIN(), Qt::Key_Delete);
        editsInput = true;
        return QStringLiteral("Ctrl+A, Delete in TextIN");
      }
      case 7:
      case 8: {
        const char* name = pick(kCheckBoxes);
        click(control(name));
        return QStringLiteral("click %1").arg(QLatin1String(name));
      }
      case 9: {
        const char* name = between(0, 1) ? "OptNomalWait" : "OptHGWait";
        click(control(name));
        return QStringLiteral("click %1").arg(QLatin1String(name));
      }
      case 10: {
        // Digits, three backspaces, a letter, a space, a minus sign, Enter and a full-width digit,
        // drawn with repetition, one to five keys.
        static const QString kKeys = QStringLiteral("0123456789\b\b\ba -\r５");
        QString keys;
        const int count = between(1, 5);
        for (int i = 0; i < count; ++i) keys += kKeys[between(0, int(kKeys.size()) - 1)];
        type(speed(), keys);
        return QStringLiteral("type into TxtMasSpeed «%1»").arg(shown(keys));
      }
      case 11: {
        const bool selectAll = between(0, 1);
        if (selectAll) QTest::keyClick(speed(), Qt::Key_A, Qt::ControlModifier);
        const QString& text = pick(kSpeedPastes);
        paste(speed(), text);
        return QStringLiteral("paste into TxtMasSpeed%1 «%2»")
            .arg(selectAll ? QStringLiteral(" over all") : QString(), shown(text));
      }
      case 12:
      case 13: {
        // TextIN is captured before the click, because Convert must leave it unchanged.
        const QString before = textIN()->toPlainText();
        const bool enabledBefore = control("CmdCovert")->isEnabled();
        click(control("CmdCovert"));
        if (textIN()->toPlainText() != before) failure = QStringLiteral("Convert changed TextIN");
        // An empty result counts only when the button was enabled before the click, since a
        // disabled button ignores it.
        if (enabledBefore && textOUT()->toPlainText().isEmpty()) failure = QStringLiteral("Convert showed no result");
        return QStringLiteral("click CmdCovert");
      }
      case 14: {
        if (between(0, 1)) {
          click(control("CmdClear"));
        } else {
          // Esc goes to the focused widget, or to the form when nothing has focus.
          QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form;
          QTest::keyClick(focus, Qt::Key_Escape);
        }
        // Whichever path was taken, TextOUT must be empty afterwards.
        if (!textOUT()->toPlainText().isEmpty()) failure = QStringLiteral("Clear or Esc left text in TextOUT");
        return QStringLiteral("Clear or Esc");
      }
      case 15: {
        QPlainTextEdit* box = between(0, 1) ? textIN() : textOUT();
        const Qt::KeyboardModifiers modifiers =
            between(0, 2) == 0 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, modifiers);
        return QStringLiteral("%1 in %2")
            .arg(modifiers & Qt::ShiftModifier ? QStringLiteral("Ctrl+Shift+A") : QStringLiteral("Ctrl+A"),
                 box->objectName());
      }
      case 16: {
        // While minimised, this event restores the window instead of resizing it, so sizes are
        // checked on a shown window.
        if (form->isMinimized()) {
          form->showNormal();
          return QStringLiteral("restore");
        }
        // Sizes may fall below kSmallestClientSize; checkInvariants then requires the form itself
        // to keep width and height at or above it.
        const QSize size(between(200, 1000), between(150, 800));
        form->resize(size);
        return QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height());
      }
      default: {
        if (form->isMinimized()) {
          form->showNormal();
          return QStringLiteral("restore");
        }
        form->showMinimized();
        return QStringLiteral("minimise");
      }
    }
  }

  // The interlock model follows each box that changed state: its row becomes what it set.
  void followInterlocks() {
    // The map iterates ChkOmake, ChkQTag, ChkReverse; if several boxes changed, later rows
    // overwrite names they share with earlier ones.
    for (const auto& [box, row] : kInterlockRows) {
      const bool now = control<QCheckBox>(box.toLatin1().constData())->isChecked();
      if (now == checked[box]) continue;
      checked[box] = now;
      for (const QString& name : row) enabled[name] = !now;
      // QFAIL returns only from this function, which is why checkInvariants tests
      // currentTestFailed right after calling it.
      if (box == QStringLiteral("ChkQTag") && now && speed()->text() != QStringLiteral("0")) {
        QFAIL("checking ChkQTag did not set the speed to 0");
      }
    }
  }

  void checkInvariants(const QString& inputBefore, bool editsInput) {
    // "007" matches and reads as 7; "1000" fails the pattern; "201" passes the pattern but fails
    // the bound of 200.
    static const QRegularExpression kSpeed(QStringLiteral("^[0-9]{1,3}$"));
    const QString speedText = speed()->text();
    if (!kSpeed.match(speedText).hasMatch() || speedText.toInt() > 200) {
      QFAIL(qPrintable(QStringLiteral("the speed field holds «%1»").arg(speedText)));
    }
    // Events that do not edit TextIN must leave its text exactly as it was.
    if (!editsInput && textIN()->toPlainText() != inputBefore) QFAIL("TextIN changed without an edit");
    // CmdCovert must be enabled exactly when TextIN holds text.
    QCOMPARE(control("CmdCovert")->isEnabled(), !textIN()->toPlainText().isEmpty());

    followInterlocks();
    if (QTest::currentTestFailed()) return;
    // Only controls some interlock has set are checked, starting from the all-enabled state set in
    // the slot.
    for (const auto& [name, expected] : enabled) {
      if (control(name.toLatin1().constData())->isEnabled() != expected) {
        QFAIL(qPrintable(QStringLiteral("%1 is %2, not as the last interlock set it")
                             .arg(name, expected ? QStringLiteral("disabled") : QStringLiteral("enabled"))));
      }
    }
    for (const char* name : kAlwaysEnabled) QVERIFY2(control(name)->isEnabled(), name);

    // Size and geometry checks are skipped while minimised, when the reported size need not follow
    // the layout.
    if (form->isMinimized()) return;
    QVERIFY(form->width() >= mirelune::kSmallestClientSize.width());
    QVERIFY(form->height() >= mirelune::kSmallestClientSize.height());
    // Every moving control must sit exactly where PixelLayout puts it for the current size, pixel
    // for pixel.
    const mirelune::MovingControls<QRect> places = mirelune::PixelLayout(form->size());
    QCOMPARE(textIN()->geometry(), places.TextIN);
    QCOMPARE(textOUT()->geometry(), places.TextOUT);
    QCOMPARE(control("FrmMesSpeed")->geometry(), places.FrmMesSpeed);
    QCOMPARE(control("FrmWait")->geometry(), places.FrmWait);
    QCOMPARE(control("FrmOther")->geometry(), places.FrmOther);
    QCOMPARE(control("CmdCovert")->geometry(), places.CmdCovert);
    QCOMPARE(control("CmdClear")->geometry(), places.CmdClear);
  }

 private slots:
  void randomEventsKeepEveryRule() {
    // The defaults are seed 4 and 5000 events.
    const int seed = FromEnvironment("MIRELUNE_MONKEY_SEED", 4);
    const int count = FromEnvironment("MIRELUNE_MONKEY_EVENTS", 5000);
    random.seed(std::uint32_t(seed));

    SilentForm window;
    form = &window;
    window.show();
    // Events are sent only after the window is active, so focus and key clicks reach the controls.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The model starts with every interlocking box unchecked and each control in its rows enabled,
    // which the form must match when it opens.
    for (const auto& [box, row] : kInterlockRows) {
      checked[box] = false;
      for (const QString& name : row) enabled[name] = true;
    }

    int converts = 0;
    for (int i = 0; i < count; ++i) {
      const QString inputBefore = textIN()->toPlainText();
      bool editsInput = false;
      const QString event = act(editsInput);
      events << event;
      // Counted only for the summary line.
      if (event == QStringLiteral("click CmdCovert")) ++converts;
      // Let resizes and state changes that the platform reports back arrive.
      QCoreApplication::processEvents();
      // A failure recorded by act skips the checks, so the report names the first rule broken.
      if (failure.isEmpty()) checkInvariants(inputBefore, editsInput);
      if (!failure.isEmpty() || QTest::currentTestFailed()) {
        // The event count printed is i + 1, so a replay stops at the event that failed.
        std::fprintf(stderr, "Replay with MIRELUNE_MONKEY_SEED=%d MIRELUNE_MONKEY_EVENTS=%d; events:\n", seed, i + 1);
        for (int k = 0; k < events.size(); ++k) std::fprintf(stderr, "%5d %s\n", k + 1, qPrintable(events[k]));
        // Only failures recorded by act still need QFAIL here; the checks have already failed the
        // test themselves.
        if (!failure.isEmpty()) QFAIL(qPrintable(failure));
        return;
      }
    }
    // Reached only when no event broke a rule.
    std::printf("%d events from seed %d (%d presses of Convert), every rule held after each\n", count, seed, converts);
  }
};

}  // namespace

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
