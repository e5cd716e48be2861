#pragma once
// The one conversion every front end calls: the window, mirelune-convert and the page in
// the browser. It takes a text as the front end holds it (code units in the conversion's
// form, and the form to write the result back in), applies the window's input rule, runs
// the conversion once, and says what it did and what it found as values (notes, late
// lines, what the LRC reader met); each front end puts them into its own words. It opens
// no file and starts no thread, so the page runs it unchanged.

#include <cstddef>
#include <string>
#include <vector>

#include "convert/convert_options.h"
#include "convert/late_lines.h"
#include "formats/lrc_reader.h"
#include "service/lyric_files.h"
#include "service/text_form.h"
#include "timing/expected.h"

namespace mirelune {

// What a front end asks of one conversion.
struct ConversionRequest {
  std::u16string text;     // in the conversion's form: CR LF line breaks, no byte-order mark
  TextForm form;           // the form the result is written back in
  ConvertOptions options;  // as the controls or the command line give them
  LyricFiles files;        // lyric files read or written instead of the converter's own text
  // A text handed over whole, as a paste or a file is, gets the window's input rule: a
  // lyrics header that asks for \_q turns the \_q option on with speed 0. The window
  // applies the rule itself as its text changes (the user may clear the box after), so
  // it asks for none here.
  bool applyInputRule = true;
  // Look for what a user should hear of: the lines the host shows late, and what the LRC
  // reader met. Without it the conversion does no more than convert.
  bool findProblems = true;
};

// What the conversion did on its own account, as the window would.
struct ConversionNote {
  enum Kind {
    QTagFromHeader,     // the input rule turned the \_q option on with speed 0
    HeaderFailureLine,  // the header stage found no %ILYX and wrote its failure comment line
  };
  // A note is written as its kind alone where it carries nothing more.
  ConversionNote(Kind noteKind, int speed = 0) : kind(noteKind), replacedSpeed(speed) {}
  bool operator==(const ConversionNote&) const = default;

  Kind kind;
  int replacedSpeed;  // QTagFromHeader: the speed asked for, which the rule set to 0
};

// A finished conversion.
struct ConversionOutcome {
  // The result in the conversion's form, and the request's form to write it in: a front
  // end that writes bytes puts the form back as it encodes, in one pass over the result.
  std::u16string text;
  TextForm form;
  std::vector<ConversionNote> notes;
  std::vector<formats::LrcWarning> lrcWarnings;  // what the LRC reader met, in line order
  LateLineReport lateLines{{}, 0};  // forward mode: each named by its line of the input (of the file, for LRC)
};

// Why a conversion did not complete.
struct ConversionRefusal {
  enum class Kind {
    TooLarge,  // the result would pass the bound (ResultLimit)
  };
  Kind kind;
};

// The window's input rule on a text handed over whole: when `headerAsksForQTag`, the \_q
// option goes on with speed 0 and `notes` says so.
void ApplyInputRule(bool headerAsksForQTag, ConvertOptions& options, std::vector<ConversionNote>& notes);

// The outcome's text written in its form (FromConversionForm).
std::u16string TextInForm(const ConversionOutcome& outcome);

// The conversion `request` asks for, or why it cannot complete. Throws std::bad_alloc
// when memory runs out, which each front end reports as it reports a result too large.
Expected<ConversionOutcome, ConversionRefusal> ConvertText(ConversionRequest request);

}  // namespace mirelune
