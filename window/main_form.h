#pragma once
// MainForm: the tool's one window. Its controls hold the input, the output and every
// conversion setting; its reactions keep the settings consistent and run the conversion.
// Controls and reactions carry the form's own names, and each control's object name is
// its name, so tests and accessibility tools find it.

#include <QWidget>
#include <array>
#include <vector>

#include "convert/convert_options.h"
#include "window/layout_rule.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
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
  void TxtMasSpeed_Change();
  // Input rule: Convert follows whether TextIN holds text; a "\_q" header checks ChkQTag.
  void TextIN_Change();
  // Interlocks: each check box enables or disables the controls of its own row alone.
  void ChkQTag_Click(bool checked);
  void ChkReverse_Click(bool checked);
  void ChkOmake_Click(bool checked);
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
  // A new control on `container`, named and placed as the form's design gives it.
  template <class Control>
  Control* Place(QWidget* container, const char* name, TwipRect place);
  // The texts the controls show, which a larger font must leave room for.
  QStringList Captions() const;
  // Every control at its design place, and the layout rule, at the scale of the current font.
  void ApplyFontScale();
  void CreateControls();
  void ConnectReactions();
  bool FilterSpeedInput(QEvent* event);
  ConvertOptions OptionsFromControls() const;
  // The file at `path` read into TextIN, as one edit the user can undo; or a message
  // saying why it cannot be, and TextIN unchanged. True when it was read.
  bool ReadIntoTextIN(const QString& path);
  void TellResultTooLarge();

  struct DesignPlace {
    QWidget* control;
    TwipRect place;
  };
  // Each control's place in the form's design, to lay it out again when the font changes.
  std::vector<DesignPlace> designPlaces;
  TwipScale scale;

  QPlainTextEdit* TextIN = nullptr;
  QPlainTextEdit* TextOUT = nullptr;
  QGroupBox* FrmMesSpeed = nullptr;
  QLineEdit* TxtMasSpeed = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* ChkQTag = nullptr;
  QGroupBox* FrmWait = nullptr;
  QRadioButton* OptNomalWait = nullptr;
  QRadioButton* OptHGWait = nullptr;
  QGroupBox* FrmOther = nullptr;
  QCheckBox* ChkCTT = nullptr;
  QCheckBox* ChkTagNW = nullptr;
  QCheckBox* ChkReverse = nullptr;
  QPushButton* CmdCovert = nullptr;
  QPushButton* CmdClear = nullptr;
  QCheckBox* ChkOmake = nullptr;
};

}  // namespace mirelune
