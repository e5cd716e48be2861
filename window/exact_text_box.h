#pragma once
// The window's multi-line text box. The toolkit's own copy turns a no-break space into an
// ordinary space and a line separator into a line feed; a lyric pasted from here into a
// script file would then differ from the text shown. This box's copies do not.

#include <QPlainTextEdit>

namespace mirelune {

class ExactTextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  // What Copy, Cut, a drag and the X11 selection carry: the selection's characters
  // exactly (CopiedText), as plain text alone.
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace mirelune
