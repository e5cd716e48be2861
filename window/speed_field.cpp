/*
 * Restores the selection the base focus-out handler drops, unless there was none (a start of -1).
 */
#include "window/speed_field.h"

#include <QFocusEvent>

namespace mirelune {

void SpeedField::focusOutEvent(QFocusEvent* event) {
  const int start = selectionStart();
  const int length = selectionLength();
  QLineEdit::focusOutEvent(event);  // drops the selection
  if (start >= 0) setSelection(start, length);
}

}  // namespace mirelune
