#pragma once
// The message speed field: milliseconds per display unit, a whole number from 0 to 200.

#include <QLineEdit>
#include <QString>

namespace mirelune {

// Whether a typed character may reach the speed field: a digit, or backspace (code 8).
bool SpeedFieldTakes(char16_t KeyAscii);

// The speed text after normalisation: one to three digits stay (leading zeros too)
// unless above 200, which becomes "200"; anything else, the empty text included, becomes "0".
QString NormalisedSpeed(const QString& text);

// A single-line field whose selection stays highlighted when it loses the focus, so the
// user still sees what a following paste or keystroke will replace.
class SpeedField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace mirelune
