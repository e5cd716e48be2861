#pragma once
// MainForm: the tool's one window. Its controls hold the input, the output and every
// conversion setting. The form's rules are the form model's (service/form_model.h): the
// design of each control, the defaults, the interlocks, the speed rule, the input rule,
// the options and Convert. The window forwards its controls' events to the model and
// shows the model's state on them; what is left here is Qt's: widgets, layout, focus and
// Tab, keys, drops, beeps and messages. Controls and reactions carry the form's own
// names, and each control's object name is its name, so tests and accessibility tools find it.

#include <QWidget>
#include <array>

#include "service/form_model.h"
#include "window/layout_rule.h"

class QKeyEvent;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mirelune {

class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);

 protected:
  // The system beep for a character the speed field refuses.
  virtual void Beep();

  bool eventFilter(QObject* watched, QEvent* event) override;
  // A new application font resizes the twips and so the whole layout.
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Tab visits the option group as one stop, that of its selected option button.
  bool focusNextPrevChild(bool next) override;

 private:
  // Layout rule: the text boxes, group boxes and buttons follow the client size.
  void Form_Resize();
  // Character filter: true when the typed character may reach the speed field; beeps otherwise.
  bool TxtMasSpeed_KeyPress(char16_t KeyAscii);
  // Speed normalisation, on every change of the speed text.
  void TxtMasSpeed_Change(const QString& text);
  // Input rule: Convert follows whether TextIN holds text; a "\_q" header checks ChkQTag.
  void TextIN_Change();
  // A check box or option changed state; the model runs the box's interlock, if it has one.
  void Check_Click(FormControl control, bool checked);
  // The model's state on the controls: which are enabled and checked, and the speed text.
  // The controls' own signals do not reach the model again meanwhile.
  void ShowModel();
  // Convert TextIN into TextOUT with the settings of the controls.
  void CmdCovert_Click();
  // Empty TextOUT.
  void CmdClear_Click();
  // A local file dropped onto either text box: its text replaces TextIN's, read as the
  // command line reads a file, and only the first of several is read; false for a drop
  // with no local file, which the box inserts as text.
  bool TextBox_FileDrop(QEvent* event);
  // Ctrl+A, with no other modifier, selects the box's whole text.
  bool TextIN_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
  bool TextOUT_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);

  // The controls that take the focus, in tab order; Tab makes the two options one stop.
  std::array<QWidget*, 12> TabOrder() const;
  // A new control on its container, named, captioned and placed as the form's design gives it.
  QWidget* Create(const ControlDesign& design);
  // The texts the controls show, which a larger font must leave room for.
  QStringList Captions() const;
  // Every control at its design place, and the layout rule, at the scale of the current font.
  void ApplyFontScale();
  void CreateControls();
  void ConnectReactions();
  bool FilterSpeedInput(QEvent* event);
  // The file at `path` read into TextIN, as one edit the user can undo; or a message
  // saying why it cannot be, and TextIN unchanged. True when it was read.
  bool ReadIntoTextIN(const QString& path);

  FormModel model;
  bool showingModel = false;
  TwipScale scale;

  // Every control, indexed by FormControl, and those the window itself works with.
  std::array<QWidget*, kFormControls> controls{};
  QPlainTextEdit* TextIN = nullptr;
  QPlainTextEdit* TextOUT = nullptr;
  QLineEdit* TxtMasSpeed = nullptr;
  QRadioButton* OptNomalWait = nullptr;
  QRadioButton* OptHGWait = nullptr;
  QPushButton* CmdCovert = nullptr;
  QPushButton* CmdClear = nullptr;
};

}  // namespace mirelune
