#pragma once
// The message speed field's widget. Its rules, the character filter and the normalisation,
// are the form model's (service/form_model.h); the window forwards the field's events there.

#include <QLineEdit>

namespace mirelune {

// A single-line field whose selection stays highlighted when it loses the focus, so the
// user still sees what a following paste or keystroke will replace.
class SpeedField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace mirelune
