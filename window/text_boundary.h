#pragma once
// Text crossing between the plain-text editors and the conversion. The editors keep
// paragraph separators of their own; lyrics and the conversion use CR LF line breaks.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace mirelune {

// An editor's raw text (QTextDocument::toRawText) with every line break written as CR LF:
// LF, the paragraph separator and the line separator (Shift+Enter) each become one CR LF.
std::u16string ToCrLf(QStringView raw);

// A converted text, without a copy, for QPlainTextEdit::setPlainText, which copies it and
// makes each CR LF one paragraph separator of its own. Valid while `text` lives.
QString ShownText(std::u16string_view text);

// What a copy or drag of an editor's selection (QTextCursor::selectedText) carries: every
// character as the box holds it, no-break spaces, line separators and byte-order marks
// included, and each break between paragraphs as LF.
QString CopiedText(QStringView selected);

// The input rule's header question (the form model's HeaderAsksForQTag) asked of an
// editor's raw text, which it writes with CR LF line breaks only when it holds the key.
bool HeaderAsksForQTag(QStringView raw);

}  // namespace mirelune
