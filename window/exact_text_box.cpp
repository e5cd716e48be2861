#include "window/exact_text_box.h"

#include <QMimeData>

#include "window/text_boundary.h"

namespace mirelune {

QMimeData* ExactTextBox::createMimeDataFromSelection() const {
  // Plain text alone: an HTML flavour would let rich editors paste the toolkit's version.
  auto* copied = new QMimeData;
  copied->setText(CopiedText(textCursor().selectedText()));
  return copied;
}

}  // namespace mirelune
