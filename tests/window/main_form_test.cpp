// The real MainForm, driven offscreen with key and mouse events as a user would.

#include "window/main_form.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <memory>

#include "convert/run_conversion.h"
#include "tests/window/window_checks.h"
#include "window/exact_text_box.h"
#include "window/text_boundary.h"

namespace {

// Start of the header line that the input rule and the ChkQTag option handle. The rows below
// append "\_q%ILYX\e" to it, or parts of it in other orders.
const QString kKey = QStringLiteral("@CorviselSakuraScriptLyricsPrimary=");

// The window with its beep counted instead of sounded.
class BeepCountingForm : public mirelune::MainForm {
 public:
  // Counts calls to Beep. Each test function gets a new form from init, so the count starts at
  // zero in every row.
  int beeps = 0;

 protected:
  // Overrides MainForm's Beep, so refused keystrokes can be counted without any sound.
  void Beep() override { ++beeps; }
};

// What a control shows as its text: a caption, a title, or the text it holds.
QString Caption(QWidget* control) {
  // QAbstractButton comes first and covers check boxes, option buttons and push buttons. Any other
  // widget type falls through to the empty string.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* field = qobject_cast<QLineEdit*>(control)) return field->text();
  if (auto* box = qobject_cast<QPlainTextEdit*>(control)) return box->toPlainText();
  return {};
}

// Keys as a user types them: "\b" is Backspace and "\r" Enter. QTest's own typing
// knows ASCII only, so other characters come as key events that carry them.
void TypeKeys(QWidget* widget, const QString& keys) {
  // Each UTF-16 unit of keys becomes its own key click, in order.
  for (const QChar c : keys) {
    if (c == u'\b') {
      QTest::keyClick(widget, Qt::Key_Backspace);
    } else if (c == u'\r') {
      QTest::keyClick(widget, Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      // The char overload of keyClick turns an ASCII character into its key code and text.
      QTest::keyClick(widget, char(c.unicode()));
    } else {
      // Qt::Key_unknown with the character as event text sends a press and a release that carry a
      // character no key code names.
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Text as an input method commits it, the way Japanese is typed.
void Commit(QWidget* widget, const QString& text) {
  // The event has a commit string and no preedit text. The widget takes it as finished input, as
  // when an input method completes a word.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

// Paste with Ctrl+V over whatever is selected.
void Paste(QWidget* widget, const QString& text) {
  // Writes to the system clipboard, which every test function shares. Each row that depends on it
  // sets or clears it first.
  QGuiApplication::clipboard()->setText(text);
  widget->setFocus();
  // Ctrl+V inserts over the selection through the widget's own paste handling. speedPasted relies
  // on this to reach the speed field's checks on pasted text.
  QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// Builds a QStringList from Latin-1 object names, for the table columns below.
QStringList Names(const std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromLatin1(name);
  return list;
}

// The controls that interlocks enable and disable.
const QStringList kInterlocked =
    Names({"TxtMasSpeed", "ChkQTag", "OptNomalWait", "OptHGWait", "ChkCTT", "ChkTagNW", "ChkReverse"});

}  // namespace

// Drives one BeepCountingForm per test function. init creates it and cleanup destroys it, so the
// checks, the enabling and the text never carry over from one row to the next.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<BeepCountingForm> form;

  // Finds a child of the form by its object name through window_checks::Named, cast to the
  // requested control type.
  template <class Control = QWidget>
  Control* control(const QString& name) const {
    return window_checks::Named<Control>(*form, name);
  }
  QPlainTextEdit* textIN() const { return control<QPlainTextEdit>(QStringLiteral("TextIN")); }
  QPlainTextEdit* textOUT() const { return control<QPlainTextEdit>(QStringLiteral("TextOUT")); }
  QLineEdit* speed() const { return control<QLineEdit>(QStringLiteral("TxtMasSpeed")); }

  // A mouse click next to the control's left edge, where check marks and option dots sit.
  void click(const QString& name) const {
    QWidget* target = control(name);
    // Clicks 6 pixels from the left edge, halfway down. That is where check and option indicators
    // sit, so the click toggles them rather than landing on empty caption space. On push buttons
    // it is still inside the button.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(6, target->height() / 2));
  }
  void clickAll(const QStringList& names) const {
    for (const QString& name : names) click(name);
  }
  void pressConvert() const { click(QStringLiteral("CmdCovert")); }

 private slots:
  // Waits until the window is active, because the key events below only reach a widget that can
  // hold the focus.
  void init() {
    form = std::make_unique<BeepCountingForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  void cleanup() { form.reset(); }

  void startControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("checked");  // -1: not a check box or option button
    QTest::addColumn<bool>("enabled");
    const QString none;
    // Each row is named after the control's object name, so a failure names the control.
    auto row = [](const char* name, const char* kind, const QString& caption, const QString& toolTip, int checked,
                  bool enabled) {
      QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind) << caption << toolTip << checked << enabled;
    };
    row("TextIN", "QPlainTextEdit", none, none, -1, true);
    row("TextOUT", "QPlainTextEdit", none, none, -1, true);
    row("FrmMesSpeed", "QGroupBox", QStringLiteral("ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ"), none, -1, true);
    row("TxtMasSpeed", "QLineEdit", QStringLiteral("50"),
        QStringLiteral("通常の文字やタグ一つを表示または処理する時間です(ノーウェイトにするには0としてください)"), -1,
        true);
    row("Label1", "QLabel", QStringLiteral("ms"), none, -1, true);
    row("ChkQTag", "QCheckBox", QStringLiteral("\\_qタグの使用"),
        QStringLiteral("ノーウェイトタグ(\\_q)を各行の先頭に挿入します"), 0, true);
    row("FrmWait", "QGroupBox", QStringLiteral("ｳｪｲﾄ"), none, -1, true);
    row("OptNomalWait", "QRadioButton", QStringLiteral("通常ｳｪｲﾄﾀｸﾞ"),
        QStringLiteral("ウェイトとして従来タグ(\\w?)を使います"), 0, true);
    row("OptHGWait", "QRadioButton", QStringLiteral("高精度ｳｪｲﾄﾀｸﾞ"),
        QStringLiteral("ウェイトとして高精度ウェイトタグ(\\_w[?\?\?])を使います"), 1, true);
    row("FrmOther", "QGroupBox", QStringLiteral("その他"), none, -1, true);
    row("ChkCTT", "QCheckBox", QStringLiteral("ﾀｲﾑﾀｸﾞ修正"),
        QStringLiteral("ﾀｲﾑﾀｸﾞ直後にﾀｸﾞがあった場合ﾀｲﾑﾀｸﾞの方を修正する"), 1, true);
    row("ChkTagNW", "QCheckBox", QStringLiteral("通常ﾀｸﾞﾉｰｳｪｲﾄ"),
        QStringLiteral("通常のﾀｸﾞをﾉｰｳｪｲﾄで計算します(Talvane33.60以降)"), 1, true);
    row("ChkReverse", "QCheckBox", QStringLiteral("逆変換"), QStringLiteral("逆変換を行います"), 0, true);
    row("CmdCovert", "QPushButton", QStringLiteral("変換"), none, -1, false);
    row("CmdClear", "QPushButton", QStringLiteral("クリア"), none, -1, true);
    row("ChkOmake", "QCheckBox", none, QStringLiteral("おまけ機能"), 0, true);
  }

  void startControls() {
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(int, checked);
    QFETCH(bool, enabled);

    QWidget* target = control(name);
    // inherits accepts the named class or any subclass, and on failure the actual class name is
    // printed.
    QVERIFY2(target->inherits(kind.constData()), target->metaObject()->className());
    QCOMPARE(Caption(target), caption);
    QCOMPARE(target->toolTip(), toolTip);
    // Only rows with checked set to 0 or 1 are check boxes or option buttons. The cast is made
    // just for those rows.
    if (checked >= 0) QCOMPARE(qobject_cast<QAbstractButton*>(target)->isChecked(), checked == 1);
    QCOMPARE(target->isEnabled(), enabled);
    // No control sets its own font, so each one follows the application font.
    QVERIFY(!target->testAttribute(Qt::WA_SetFont));
  }

  // Every control at its place in the form's design, in twips at 15 to the pixel.
  void startGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    auto row = [](const char* name, int left, int top, int width, int height) {
      QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    row("TextIN", 120, 120, 5775, 2535);
    row("TextOUT", 120, 2760, 5775, 2535);
    row("FrmMesSpeed", 6000, 120, 1815, 1215);
    row("TxtMasSpeed", 240, 360, 495, 270);
    row("Label1", 840, 360, 255, 255);
    row("ChkQTag", 120, 840, 1455, 255);
    row("FrmWait", 6000, 1440, 1815, 1215);
    row("OptNomalWait", 120, 360, 1335, 255);
    row("OptHGWait", 120, 720, 1575, 255);
    row("FrmOther", 6000, 2760, 1815, 1335);
    row("ChkCTT", 120, 240, 1335, 375);
    row("ChkTagNW", 120, 600, 1575, 255);
    row("ChkReverse", 120, 960, 1335, 255);
    row("CmdCovert", 6120, 4200, 1575, 495);
    row("CmdClear", 6120, 4680, 1575, 495);
    row("ChkOmake", 1320, 960, 255, 255);
  }

  void startGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    // Every design value is a multiple of 15, so the division is exact. For example, 5775 / 15 =
    // 385 and 2760 / 15 = 184.
    const QRect pixels(twips.left() / 15, twips.top() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(control(name)->geometry(), pixels);
  }

  void startWindow() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Mirelune"));
    // The window opens at the design client size of 7875 × 5340 twips, which is 525 × 356 pixels,
    // and cannot be made smaller.
    QCOMPARE(form->size(), QSize(525, 356));
    QCOMPARE(form->minimumSize(), QSize(525, 356));
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256})
      QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    // Sharp at this screen's scale: the icon is drawn from an image at least as large as
    // it appears, for the sizes title bars, task switchers and menus ask for.
    const qreal scale = form->devicePixelRatioF();
    for (const int side : {16, 24, 32, 48, 64}) {
      // Asks for the icon as it appears at the screen's scale. At scale 1.5, for instance, 24
      // becomes 36 pixels, and an image of at least 36 pixels must exist among the sizes.
      const QPixmap shown = form->windowIcon().pixmap(QSize(side, side), scale);
      QVERIFY2(std::any_of(iconSizes.begin(), iconSizes.end(), [&](QSize s) { return s.width() >= shown.width(); }),
               qPrintable(QStringLiteral("%1 px at scale %2 needs %3 pixels").arg(side).arg(scale).arg(shown.width())));
      QCOMPARE(shown.width(), qCeil(side * scale));
    }
    QVERIFY(!form->testAttribute(Qt::WA_SetFont));
    // The focus starts in TextIN.
    QCOMPARE(QApplication::focusWidget(), textIN());
    // Only the horizontal bits of the alignment are compared, so any vertical flag does not
    // matter.
    QCOMPARE(speed()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  }

  void textBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("TextIN") << QStringLiteral("TextIN");
    QTest::newRow("TextOUT") << QStringLiteral("TextOUT");
  }

  void textBoxes() {
    QFETCH(QString, name);
    auto* box = control<QPlainTextEdit>(name);
    // A vertical bar always shows and none horizontally, because lines wrap at the widget width.
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->toPlainText().isEmpty());
  }

  void speedTyping_data() {
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // Each key that is not an ASCII digit is refused with one beep, and the field keeps "50".
    QTest::newRow("letter") << false << QStringLiteral("a") << QStringLiteral("50") << 1;
    QTest::newRow("space") << false << QStringLiteral(" ") << QStringLiteral("50") << 1;
    QTest::newRow("minus") << false << QStringLiteral("-") << QStringLiteral("50") << 1;
    QTest::newRow("Enter") << false << QStringLiteral("\r") << QStringLiteral("50") << 1;
    QTest::newRow("full-width digit") << false << QStringLiteral("５") << QStringLiteral("50") << 1;
    // Key_End puts the caret after "50". Typing 5 would make 505, which is above 200, so the field
    // shows 200 without a beep.
    QTest::newRow("5 after 50 is over 200") << false << QStringLiteral("5") << QStringLiteral("200") << 0;
    // 'a' is refused with one beep. Then 1 after 200 would make 2001, which is clamped to 200
    // again with no second beep.
    QTest::newRow("a digit after a refused letter") << false << QStringLiteral("a1") << QStringLiteral("200") << 1;
    // Deleting both digits leaves the field showing "0", not empty, with no beep.
    QTest::newRow("both digits deleted") << false << QStringLiteral("\b\b") << QStringLiteral("0") << 0;
    // With the text selected, the first digit replaces it: 2, 20, 201, and the last is clamped to
    // 200.
    QTest::newRow("201") << true << QStringLiteral("201") << QStringLiteral("200") << 0;
    QTest::newRow("200") << true << QStringLiteral("200") << QStringLiteral("200") << 0;
    // 007 is at most 200, so it stays as typed, leading zeros included.
    QTest::newRow("007 keeps its zeros") << true << QStringLiteral("007") << QStringLiteral("007") << 0;
  }

  void speedTyping() {
    QFETCH(bool, selectFirst);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    speed()->setFocus();
    QTest::keyClick(speed(), Qt::Key_End);
    if (selectFirst) QTest::keyClick(speed(), Qt::Key_A, Qt::ControlModifier);
    TypeKeys(speed(), keys);
    QCOMPARE(speed()->text(), shown);
    QCOMPARE(form->beeps, beeps);
  }

  void speedPasted_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Pasted text that does not fit, such as four digits, letters, a space, a sign or full-width
    // digits, leaves "0". Three digits above 200 clamp to 200, and 150 is kept as is.
    QTest::newRow("1000") << QStringLiteral("1000") << QStringLiteral("0");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("0");
    QTest::newRow("leading space") << QStringLiteral(" 5") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-5") << QStringLiteral("0");
    QTest::newRow("full-width digits") << QStringLiteral("１２") << QStringLiteral("0");
    QTest::newRow("201") << QStringLiteral("201") << QStringLiteral("200");
    QTest::newRow("150") << QStringLiteral("150") << QStringLiteral("150");
  }

  void speedPasted() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    speed()->setFocus();
    QTest::keyClick(speed(), Qt::Key_A, Qt::ControlModifier);
    Paste(speed(), pasted);
    QCOMPARE(speed()->text(), shown);
    // Pasting never beeps, even when the text is refused.
    QCOMPARE(form->beeps, 0);
  }

  void speedSelectionStaysWhenFocusLeaves() {
    speed()->setFocus();
    QTest::keyClick(speed(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(speed(), Qt::Key_Tab);
    QVERIFY(!speed()->hasFocus());
    // Ctrl+A selected the whole text, and the selection survives the focus moving on with Tab.
    QCOMPARE(speed()->selectedText(), QStringLiteral("50"));
  }

  void speed007ConvertsWithSpeed7() {
    speed()->setFocus();
    QTest::keyClick(speed(), Qt::Key_A, Qt::ControlModifier);
    // Typed over the selected "50", so the speed used for the conversion is 007, read as 7.
    TypeKeys(speed(), QStringLiteral("007"));
    Paste(textIN(), QStringLiteral("[00:01:00]abc\n[00:02:00]de"));
    pressConvert();
    // 1000 ms between the tags less three units of 7 ms.
    QCOMPARE(textOUT()->toPlainText(), QStringLiteral("[00:01:00]abc\\_w[979]de\n"));
  }

  // 0 sends an ASCII key, 1 a key event carrying a Japanese character, and 2 an input-method
  // commit. Each path must reach the text-changed handling.
  void typingTogglesConvert_data() {
    QTest::addColumn<int>("delivery");
    QTest::newRow("ASCII key") << 0;
    QTest::newRow("key event carrying Japanese") << 1;
    QTest::newRow("input method") << 2;
  }

  void typingTogglesConvert() {
    QFETCH(int, delivery);
    QWidget* convert = control(QStringLiteral("CmdCovert"));
    if (delivery == 0) TypeKeys(textIN(), QStringLiteral("a"));
    if (delivery == 1) TypeKeys(textIN(), QStringLiteral("歌"));
    if (delivery == 2) Commit(textIN(), QStringLiteral("歌"));
    // One character, one UTF-16 unit.
    QCOMPARE(textIN()->toPlainText().size(), 1);
    QVERIFY(convert->isEnabled());
    QTest::keyClick(textIN(), Qt::Key_Backspace);
    QVERIFY(textIN()->toPlainText().isEmpty());
    // Convert is enabled exactly while TextIN holds text, so deleting the only character disables
    // it again.
    QVERIFY(!convert->isEnabled());
  }

  void inputRule_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("checks");
    QTest::newRow("header on the first line") << kKey + "\\_q%ILYX\\e\n[00:01:00]歌\n" << true;
    QTest::newRow("header further down") << "//タイトル\n\n" + kKey + "\\_q%ILYX\\e\n[00:01:00]歌\n" << true;
    // Rows that expect false show what the rule needs: the key at the very start of a line, "\_q"
    // before "%ILYX", a line break after the header line, and only the first line with the key
    // counts.
    QTest::newRow("marker before \\_q") << "x\n" + kKey + "%ILYX\\_q\n" << false;
    QTest::newRow("\\_q without marker") << "x\n" + kKey + "\\_q\\e\n" << false;
    QTest::newRow("marker without \\_q") << "x\n" + kKey + "%ILYX\\e\n" << false;
    QTest::newRow("header as the last line without a line break") << "x\n" + kKey + "\\_q%ILYX\\e" << false;
    QTest::newRow("key after a space") << " " + kKey + "\\_q%ILYX\n" << false;
    QTest::newRow("only the first header counts") << kKey + "%ILYX\n" + kKey + "\\_q%ILYX\n" << false;
  }

  void inputRule() {
    QFETCH(QString, pasted);
    QFETCH(bool, checks);
    Paste(textIN(), pasted);
    QCOMPARE(control<QCheckBox>(QStringLiteral("ChkQTag"))->isChecked(), checks);
    // Checking runs the interlock: speed "0" and the speed field disabled.
    QCOMPARE(speed()->text(), checks ? QStringLiteral("0") : QStringLiteral("50"));
    QCOMPARE(speed()->isEnabled(), !checks);
  }

  void inputRuleEnterAfterLastLineHeader() {
    auto* qtag = control<QCheckBox>(QStringLiteral("ChkQTag"));
    // The header is the last line and has no line break, so pasting it does not yet check ChkQTag.
    Paste(textIN(), "[00:01:00]歌\n" + kKey + "\\_q%ILYX\\e");
    QVERIFY(!qtag->isChecked());
    QTest::keyClick(textIN(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(textIN(), Qt::Key_Return);
    QVERIFY(qtag->isChecked());
    QCOMPARE(speed()->text(), QStringLiteral("0"));
    QVERIFY(!speed()->isEnabled());

    // The rule never unchecks: deleting the "\_q" again leaves the box as it is.
    QTextCursor caret = textIN()->textCursor();
    // The caret goes just before "%ILYX", so the three Backspaces delete the "\_q" in front of it.
    caret.setPosition(int(textIN()->toPlainText().indexOf(QStringLiteral("%ILYX"))));
    textIN()->setTextCursor(caret);
    TypeKeys(textIN(), QStringLiteral("\b\b\b"));
    QVERIFY(!textIN()->toPlainText().contains(QStringLiteral("\\_q")));
    QVERIFY(qtag->isChecked());
  }

  void interlocks_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QString>("speedText");
    const QStringList none;
    // Checking ChkQTag sets the speed to "0" and disables the field. Unchecking enables the field
    // again but leaves "0".
    QTest::newRow("ChkQTag on") << Names({"ChkQTag"}) << Names({"TxtMasSpeed"}) << QStringLiteral("0");
    QTest::newRow("ChkQTag on, off") << Names({"ChkQTag", "ChkQTag"}) << none << QStringLiteral("0");
    // ChkReverse disables both wait options and ChkCTT, and leaves the speed alone.
    QTest::newRow("ChkReverse on") << Names({"ChkReverse"}) << Names({"OptNomalWait", "OptHGWait", "ChkCTT"})
                                   << QStringLiteral("50");
    QTest::newRow("ChkReverse on, off") << Names({"ChkReverse", "ChkReverse"}) << none << QStringLiteral("50");
    // ChkOmake disables all seven interlocked controls.
    QTest::newRow("ChkOmake on") << Names({"ChkOmake"}) << kInterlocked << QStringLiteral("50");
    QTest::newRow("ChkOmake on, off") << Names({"ChkOmake", "ChkOmake"}) << none << QStringLiteral("50");
    // Unchecking ChkOmake enables all seven again, TxtMasSpeed included, even though ChkQTag is
    // still checked.
    QTest::newRow("ChkQTag on, then ChkOmake on, off: the last reaction wins")
        << Names({"ChkQTag", "ChkOmake", "ChkOmake"}) << none << QStringLiteral("0");
    QTest::newRow("ChkReverse on, then ChkOmake on, off: the last reaction wins")
        << Names({"ChkReverse", "ChkOmake", "ChkOmake"}) << none << QStringLiteral("50");
    QTest::newRow("ChkQTag and ChkReverse on, then ChkOmake on")
        << Names({"ChkQTag", "ChkReverse", "ChkOmake"}) << kInterlocked << QStringLiteral("0");
  }

  void interlocks() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, disabled);
    QFETCH(QString, speedText);
    clickAll(clicks);
    // Each interlocked control must be enabled exactly when it is missing from the disabled list.
    for (const QString& name : kInterlocked)
      QVERIFY2(control(name)->isEnabled() != disabled.contains(name), qPrintable(name));
    QCOMPARE(speed()->text(), speedText);
    // Disabling keeps values, and the controls no interlock touches stay as they were.
    QVERIFY(control<QRadioButton>(QStringLiteral("OptHGWait"))->isChecked());
    QVERIFY(control<QCheckBox>(QStringLiteral("ChkCTT"))->isChecked());
    QVERIFY(control<QCheckBox>(QStringLiteral("ChkTagNW"))->isChecked());
    // Every row leaves TextIN empty, so Convert stays disabled whatever was clicked.
    QVERIFY(!control(QStringLiteral("CmdCovert"))->isEnabled());
    for (const char* name : {"CmdClear", "TextIN", "TextOUT", "ChkOmake"}) QVERIFY(control(name)->isEnabled());
  }

  void convertModes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("output");
    // By the data, the first wait is the 1000 ms between the time tags less 3 × 50 ms for "abc",
    // which is 850. The second is 500 ms less 2 × 50, which is 400. The empty line ends the block,
    // so "xyz" starts a new line.
    const QString lyric = QStringLiteral("[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n\n[00:10:00]xyz\n");
    const QString tagged = QStringLiteral("[00:01:00]\\_q\\h abc\n[00:02:00]d\n");
    QTest::newRow("forward") << lyric << QStringList()
                             << QStringLiteral("[00:01:00]abc\\_w[850]de\\_w[400]f\n[00:10:00]xyz\n");
    // With ordinary wait tags the same waits fit steps of 50 ms: 850 ms is seventeen steps,
    // written as \w9\w8, and 400 ms is \w8.
    QTest::newRow("forward, ordinary wait tags")
        << lyric << Names({"OptNomalWait"}) << QStringLiteral("[00:01:00]abc\\w9\\w8de\\w8f\n[00:10:00]xyz\n");
    QTest::newRow("forward, no final line break") << QStringLiteral("[00:01:00]abc\n[00:02:00]de") << QStringList()
                                                  << QStringLiteral("[00:01:00]abc\\_w[850]de\n");
    QTest::newRow("forward, tags take time and are corrected")
        << tagged << Names({"ChkTagNW"}) << QStringLiteral("[00:00:90]\\_q\\h abc\\_w[800]d\n");
    // ChkTagNW and ChkCTT both start checked, so clicking them here unchecks them.
    QTest::newRow("forward, tags take time, no correction")
        << tagged << Names({"ChkTagNW", "ChkCTT"}) << QStringLiteral("[00:01:00]\\_q\\h abc\\_w[700]d\n");
    // ChkQTag adds the header line after the input and puts a line break before it.
    QTest::newRow("\\_q header added") << QStringLiteral("歌詞") << Names({"ChkQTag"})
                                       << "歌詞\n" + kKey + "\\_q%ILYX\\e\n";
    // Traced from the data: a is at 01:00, b 5 hundredths later after a's 50 ms, and c at 01:05 +
    // 5 + 50 = 01:60 after b's 50 ms and the 500 ms wait.
    QTest::newRow("reverse") << QStringLiteral("[00:01:00]ab\\_w[500]c") << Names({"ChkReverse"})
                             << QStringLiteral("[00:01:00]a\n[00:01:05]b\n[00:01:60]c\n\n");
    QTest::newRow("segmenting") << QStringLiteral("きゃりー") << Names({"ChkOmake"})
                                << QStringLiteral("きゃ\nりー\n\n\n");
    QTest::newRow("segmenting wins over reverse")
        << QStringLiteral("きゃりー") << Names({"ChkReverse", "ChkOmake"}) << QStringLiteral("きゃ\nりー\n\n\n");
    QTest::newRow("a disabled ChkQTag still counts")
        << QStringLiteral("あい") << Names({"ChkQTag", "ChkOmake"}) << "あ\nい\n\n\n" + kKey + "\\_q%ILYX\\e\n";
  }

  void convertModes() {
    QFETCH(QString, input);
    QFETCH(QStringList, clicks);
    QFETCH(QString, output);
    Paste(textIN(), input);
    // An earlier result sits in TextOUT, so each row shows that the conversion replaces it.
    Commit(textOUT(), QStringLiteral("前の結果"));
    clickAll(clicks);
    pressConvert();
    QCOMPARE(textOUT()->toPlainText(), output);
    // Converting never changes the input.
    QCOMPARE(textIN()->toPlainText(), input);
  }

  void tooLargeResultIsReported() {
    // A wait of three thousand years, far past the waits the design is for, in «\w9» steps.
    const QString input = QStringLiteral("[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n");
    Paste(textIN(), input);
    Commit(textOUT(), QStringLiteral("前の結果"));
    click(QStringLiteral("OptNomalWait"));
    click(QStringLiteral("ChkCTT"));
    pressConvert();

    QMessageBox* message = nullptr;
    // The message box is looked up by object name and may appear only after the event loop runs,
    // hence QTRY.
    QTRY_VERIFY((message = form->findChild<QMessageBox*>(QStringLiteral("ResultTooLargeMessage"))) != nullptr);
    QTRY_VERIFY(message->isVisible());
    QVERIFY(message->text().contains(QStringLiteral("大きくなりすぎる")));
    // No earlier result stays to be copied by mistake; the input stays as it is.
    QCOMPARE(textOUT()->toPlainText(), QString());
    QCOMPARE(textIN()->toPlainText(), input);

    // Return closes the message, and the box is gone from the form's children afterwards.
    QTest::keyClick(message, Qt::Key_Return);
    QTRY_VERIFY(form->findChild<QMessageBox*>(QStringLiteral("ResultTooLargeMessage")) == nullptr);
    textIN()->setFocus();
    QTest::keyClick(textIN(), Qt::Key_End, Qt::ControlModifier);
    // After the message closes, typing reaches TextIN again and adds to its end.
    TypeKeys(textIN(), QStringLiteral("x"));
    QCOMPARE(textIN()->toPlainText(), input + "x");
  }

  void clear_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Clear button") << QStringLiteral("CmdClear") << false;
    // Esc is tried with the focus on a text box, the speed field, a check box, an option, a
    // disabled button and ChkOmake.
    for (const char* name : {"TextIN", "TextOUT", "TxtMasSpeed", "ChkQTag", "OptHGWait", "CmdCovert", "ChkOmake"}) {
      QTest::newRow(qPrintable(QStringLiteral("Esc in %1").arg(QString::fromLatin1(name))))
          << QString::fromLatin1(name) << true;
    }
  }

  void clear() {
    QFETCH(QString, focus);
    QFETCH(bool, escape);
    Paste(textIN(), QStringLiteral("[00:01:00]歌詞\n"));
    Commit(textOUT(), QStringLiteral("結果"));
    if (escape) {
      control(focus)->setFocus();
      // The key goes to whichever widget actually holds the focus, which may differ from the one
      // asked for.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      click(focus);
    }
    // Clearing empties only TextOUT: the input and the speed stay.
    QVERIFY(textOUT()->toPlainText().isEmpty());
    QCOMPARE(textIN()->toPlainText(), QStringLiteral("[00:01:00]歌詞\n"));
    QCOMPARE(speed()->text(), QStringLiteral("50"));
  }

  void enterPressesNoButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Neither Return nor Enter presses a button from any of these controls, so the earlier result
    // in TextOUT stays.
    for (const char* name : {"CmdCovert", "CmdClear", "ChkQTag", "TxtMasSpeed"}) {
      QTest::newRow(qPrintable(QStringLiteral("Return on %1").arg(QString::fromLatin1(name))))
          << QString::fromLatin1(name) << int(Qt::Key_Return);
      QTest::newRow(qPrintable(QStringLiteral("Enter on %1").arg(QString::fromLatin1(name))))
          << QString::fromLatin1(name) << int(Qt::Key_Enter);
    }
  }

  void enterPressesNoButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    Paste(textIN(), QStringLiteral("[00:01:00]歌詞\n"));
    Commit(textOUT(), QStringLiteral("結果"));
    control(focus)->setFocus();
    QTest::keyClick(control(focus), Qt::Key(key));
    QCOMPARE(textOUT()->toPlainText(), QStringLiteral("結果"));
  }

  void selectAll_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("selectsAll");
    for (const char* name : {"TextIN", "TextOUT"}) {
      const QString box = QString::fromLatin1(name);
      // Only plain Ctrl+A selects everything. Added Shift or Alt must not.
      QTest::newRow(qPrintable(box + " Ctrl+A")) << box << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
      QTest::newRow(qPrintable(box + " Ctrl+Shift+A"))
          << box << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false;
      QTest::newRow(qPrintable(box + " Ctrl+Alt+A"))
          << box << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
    }
  }

  void selectAll() {
    QFETCH(QString, name);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, selectsAll);
    auto* box = control<QPlainTextEdit>(name);
    Paste(box, QStringLiteral("一行目\n二行目"));
    // Ctrl+Home first leaves the caret at the start with nothing selected, so a key that selects
    // nothing cannot pass as a full selection.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A, modifiers);
    const QTextCursor caret = box->textCursor();
    const bool wholeText = caret.selectionStart() == 0 && caret.selectionEnd() == box->toPlainText().size();
    QCOMPARE(wholeText, selectsAll);
  }

  void layout_data() {
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("TextIN");
    QTest::addColumn<QRect>("TextOUT");
    QTest::addColumn<QPoint>("CmdCovert");
    QTest::addColumn<QPoint>("CmdClear");
    QTest::addColumn<int>("frameLeft");
    // requested is the size asked for and client the size the form ends up with. The buttons and
    // frames keep their sizes, so only their places are listed.
    QTest::newRow("design size") << QSize(525, 356) << QSize(525, 356) << QRect(8, 8, 385, 169)
                                 << QRect(8, 184, 385, 169) << QPoint(408, 280) << QPoint(408, 312) << 400;
    // Outer 9000 x 7035 twips: the text boxes 6780 x 3180, TextOUT at 3405, the buttons
    // at 7125 and 5490 / 5970, the group boxes at 7005.
    QTest::newRow("client 8880 x 6630 twips") << QSize(592, 442) << QSize(592, 442) << QRect(8, 8, 452, 212)
                                              << QRect(8, 227, 452, 212) << QPoint(475, 366) << QPoint(475, 398) << 467;
    // 5085 twips of text box height: 2542 each, 169.47 pixels.
    QTest::newRow("odd pixel height") << QSize(525, 357) << QSize(525, 357) << QRect(8, 8, 385, 169)
                                      << QRect(8, 184, 385, 169) << QPoint(408, 281) << QPoint(408, 313) << 400;
    // A smaller request is held at the 525 × 356 minimum, so the layout is the design layout.
    QTest::newRow("below the smallest size") << QSize(300, 200) << QSize(525, 356) << QRect(8, 8, 385, 169)
                                             << QRect(8, 184, 385, 169) << QPoint(408, 280) << QPoint(408, 312) << 400;
    // Only the width is held at 525, while the height of 500 is used.
    QTest::newRow("only the width too small") << QSize(400, 500) << QSize(525, 500) << QRect(8, 8, 385, 241)
                                              << QRect(8, 256, 385, 241) << QPoint(408, 424) << QPoint(408, 456) << 400;
  }

  void layout() {
    QFETCH(QSize, requested);
    QFETCH(QSize, client);
    QFETCH(QRect, TextIN);
    QFETCH(QRect, TextOUT);
    QFETCH(QPoint, CmdCovert);
    QFETCH(QPoint, CmdClear);
    QFETCH(int, frameLeft);
    form->resize(requested);
    // The window system may apply the resize later, so the size is polled until it matches.
    QTRY_COMPARE(form->size(), client);
    QCOMPARE(textIN()->geometry(), TextIN);
    QCOMPARE(textOUT()->geometry(), TextOUT);
    QCOMPARE(control(QStringLiteral("CmdCovert"))->geometry(), QRect(CmdCovert, QSize(105, 33)));
    QCOMPARE(control(QStringLiteral("CmdClear"))->geometry(), QRect(CmdClear, QSize(105, 33)));
    QCOMPARE(control(QStringLiteral("FrmMesSpeed"))->geometry(), QRect(frameLeft, 8, 121, 81));
    QCOMPARE(control(QStringLiteral("FrmWait"))->geometry(), QRect(frameLeft, 96, 121, 81));
    QCOMPARE(control(QStringLiteral("FrmOther"))->geometry(), QRect(frameLeft, 184, 121, 89));
    // Controls inside the group boxes keep their places.
    QCOMPARE(speed()->geometry(), QRect(16, 24, 33, 18));
    QCOMPARE(control(QStringLiteral("ChkOmake"))->geometry(), QRect(88, 64, 17, 17));
  }

  void maximisedLaysOutForItsSize() {
    form->showMaximized();
    QTRY_VERIFY(form->isMaximized());
    QTRY_VERIFY(form->width() > 525);
    // CmdClear keeps its design distance from the bottom-right corner: 525 − 408 = 117 and 356 −
    // 312 = 44.
    QCOMPARE(control(QStringLiteral("CmdClear"))->geometry().topLeft(),
             QPoint(form->width() - 117, form->height() - 44));
    // TextIN keeps its design margin: 525 − 385 = 140.
    QCOMPARE(textIN()->width(), form->width() - 140);
  }

  void tabOrder_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");
    // Disabled controls, such as Convert with an empty input, are skipped. The option pair is one
    // stop, and the tab order wraps round to TextIN.
    QTest::newRow("start state") << QStringList() << false << false
                                 << Names({"TextOUT", "TxtMasSpeed", "ChkQTag", "OptHGWait", "ChkCTT", "ChkTagNW",
                                           "ChkReverse", "CmdClear", "ChkOmake", "TextIN"});
    QTest::newRow("Convert enabled") << QStringList() << true << false
                                     << Names({"TextOUT", "TxtMasSpeed", "ChkQTag", "OptHGWait", "ChkCTT", "ChkTagNW",
                                               "ChkReverse", "CmdCovert", "CmdClear", "ChkOmake", "TextIN"});
    QTest::newRow("backwards") << QStringList() << true << true
                               << Names({"ChkOmake", "CmdClear", "CmdCovert", "ChkReverse", "ChkTagNW", "ChkCTT",
                                         "OptHGWait", "ChkQTag", "TxtMasSpeed", "TextOUT", "TextIN"});
    QTest::newRow("the group's stop is the selected option")
        << Names({"OptNomalWait"}) << false << false
        << Names({"TextOUT", "TxtMasSpeed", "ChkQTag", "OptNomalWait", "ChkCTT", "ChkTagNW", "ChkReverse", "CmdClear",
                  "ChkOmake", "TextIN"});
    // Clicking OptNomalWait and then OptHGWait leaves OptHGWait checked, so it becomes the group's
    // stop again.
    QTest::newRow("selected again after the other had the focus")
        << Names({"OptNomalWait", "OptHGWait"}) << false << true
        << Names({"ChkOmake", "CmdClear", "ChkReverse", "ChkTagNW", "ChkCTT", "OptHGWait", "ChkQTag", "TxtMasSpeed",
                  "TextOUT", "TextIN"});
    QTest::newRow("ChkQTag checked: no speed field") << Names({"ChkQTag"}) << false << false
                                                     << Names({"TextOUT", "ChkQTag", "OptHGWait", "ChkCTT", "ChkTagNW",
                                                               "ChkReverse", "CmdClear", "ChkOmake", "TextIN"});
    QTest::newRow("ChkReverse checked: no option group")
        << Names({"ChkReverse"}) << false << false
        << Names({"TextOUT", "TxtMasSpeed", "ChkQTag", "ChkTagNW", "ChkReverse", "CmdClear", "ChkOmake", "TextIN"});
    // With ChkOmake checked, every interlocked control is disabled and drops out of the order.
    QTest::newRow("ChkOmake checked") << Names({"ChkOmake"}) << true << false
                                      << Names({"TextOUT", "CmdCovert", "CmdClear", "ChkOmake", "TextIN"});
  }

  void tabOrder() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, withInput);
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);
    clickAll(clicks);
    if (withInput) Commit(textIN(), QStringLiteral("歌詞"));
    const QString input = textIN()->toPlainText();
    // A click in the viewport puts the focus in TextIN and starts each row from the same place.
    QTest::mouseClick(textIN()->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), textIN());

    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
      // Tab goes to whichever widget holds the focus now. Shift+Tab is used when backwards is set.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, visited);
    // The text boxes pass Tab on rather than take it as a character.
    QCOMPARE(textIN()->toPlainText(), input);
    QVERIFY(textOUT()->toPlainText().isEmpty());
  }

  // Copy (Ctrl+C), cut and a drag out of either box carry exactly the characters it holds;
  // only the breaks between its lines become LF, as on any clipboard.
  void copyIsExact_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("copied");
    const QString nbsp(QChar(0x00A0));
    const QString lineSeparator(QChar::LineSeparator);
    const QString paragraph(QChar::ParagraphSeparator);
    const QString bom(QChar(0xFEFF));
    for (const char* name : {"TextIN", "TextOUT"}) {
      const auto row = [name](const char* what, const QString& pasted, const QString& copied) {
        QTest::addRow("%s: %s", name, what) << QString::fromLatin1(name) << pasted << copied;
      };
      row("no-break space", "[00:01:00]a" + nbsp + "b", "[00:01:00]a" + nbsp + "b");
      row("line separator", "a" + lineSeparator + "b", "a" + lineSeparator + "b");
      row("byte-order marks", bom + "a" + bom + "b", bom + "a" + bom + "b");
      row("tabs", QStringLiteral("\ta\t\tb\t"), QStringLiteral("\ta\t\tb\t"));
      // CR LF, LF, the paragraph separator and CR all become LF. The line separator in the row
      // above is kept as it is.
      row("line breaks of every kind", "a\r\nb\nc" + paragraph + "d\re", QStringLiteral("a\nb\nc\nd\ne"));
      row("all at once", nbsp + "\t" + bom + lineSeparator + "\n" + nbsp,
          nbsp + "\t" + bom + lineSeparator + "\n" + nbsp);
    }
  }

  void copyIsExact() {
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(QString, copied);
    auto* box = control<QPlainTextEdit>(name);
    Paste(box, pasted);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // The clipboard is cleared first, so text left from Paste cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // The copy offers plain text only, with no rich-text format beside it.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});

    // A drag is made by the same function Qt's drag calls; Cut copies the same way.
    const std::unique_ptr<QMimeData> dragged(static_cast<mirelune::ExactTextBox*>(box)->createMimeDataFromSelection());
    QCOMPARE(dragged->text(), copied);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Cut leaves the box empty as well as filling the clipboard.
    QVERIFY(box->toPlainText().isEmpty());
  }

  // What the conversion kept reaches the clipboard: the result's characters, CR LF as LF.
  void convertedTextCopiesExactly() {
    // No-break spaces, a tab and a byte-order mark, which the conversion must carry into its
    // result.
    const QString input = QStringLiteral("[00:01:00]\u00A0a\tb\uFEFF\n[00:02:00]c\u00A0\n\n\u00A0歌\n");
    Paste(textIN(), input);
    pressConvert();
    QString converted =
        QString::fromStdU16String(mirelune::RunConversion(mirelune::ToCrLf(input), mirelune::ConvertOptions{}));
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Makes sure a no-break space survives the conversion, so the comparison really covers it.
    QVERIFY(converted.contains(QChar(0x00A0)));
    textOUT()->setFocus();
    QTest::keyClick(textOUT(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(textOUT(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), converted);
  }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
