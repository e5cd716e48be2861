/*
 * Carries the module's C entry points for conversion, file reading and text writing. Each runs its
 * work inside Guarded, reads its input from the text and byte buffers the script filled through
 * mirelune_text_buffer and mirelune_byte_buffer, and leaves its result in the one shared
 * ModuleState. Argument checks and refusals go through BadInput, whose message becomes both the
 * result text and the JSON details. A completed call goes through Done, and the script then reads
 * text, bytes and details through the result accessors, whose pointers hold only until the next
 * call clears the result.
 */
#include "web/module_api.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/conversion_messages.h"
#include "cli/decode_input.h"
#include "cli/encoding.h"
#include "cli/lyric_files.h"
#include "cli/text_codec.h"
#include "cli/utf8.h"
#include "convert/result_limit.h"
#include "formats/lyric_formats.h"
#include "service/conversion_service.h"
#include "service/form_model.h"
#include "service/text_form.h"
#include "web/json_text.h"
#include "web/module_state.h"

namespace mirelune::web {

// A function-local static, so every call from either source file shares the same buffers and
// result, made on first use.
ModuleState& State() {
  static ModuleState state;
  return state;
}

void ClearResult(ModuleState& state) {
  // Swapping with an empty string gives the memory back, where clear() would keep the capacity of
  // a large previous result.
  std::u16string().swap(state.text);
  // Reset before nothing else can view `text`, so textOut never points into a string that has just
  // been emptied.
  state.textOut = {};
  std::string().swap(state.bytesOut);
  std::string().swap(state.details);
}

// The result of a call that did not complete: `message` as the text and the details.
int Stopped(MireluneStatus status, std::u16string_view message) {
  ModuleState& state = State();
  ClearResult(state);
  // textOut only views `message`, so the caller must pass text that outlives the call.
  state.textOut = message;
  try {
    state.details = JsonObject().Number("status", status).Text("message", message).Close();
  } catch (const std::bad_alloc&) {
    // If the details cannot be built, they are left empty rather than half written; the status and
    // the message text still stand.
    std::string().swap(state.details);
  }
  return status;
}

int Done(std::u16string text, std::string details) {
  ModuleState& state = State();
  state.text = std::move(text);
  // Set after the move, so the view points into the string the state now owns rather than the
  // moved-from argument.
  state.textOut = state.text;
  state.details = std::move(details);
  return MIRELUNE_DONE;
}

// substr clamps the count, so a `units` past the buffer's size gives the whole buffer instead of
// throwing.
std::u16string_view TextIn(std::size_t units) { return std::u16string_view(State().textIn).substr(0, units); }

int BadInput(std::string_view why) {
  // The message must outlive the call: it is kept as the result's own text.
  ModuleState& state = State();
  ClearResult(state);
  cli::Decoded decoded = cli::DecodeUtf8(why);
  // Text that is not valid UTF-8 gives an empty message rather than a failure.
  std::u16string message = decoded ? std::move(*decoded) : std::u16string();
  // The details are built before `message` is moved into the state, since the move leaves
  // `message` empty.
  state.details = JsonObject().Number("status", MIRELUNE_BAD_INPUT).Text("message", message).Close();
  state.text = std::move(message);
  state.textOut = state.text;
  return MIRELUNE_BAD_INPUT;
}

namespace {

std::string_view BytesIn(std::size_t count) { return std::string_view(State().bytesIn).substr(0, count); }

// Gives the names the details use for a line break; a value outside the three cases falls back to
// "crlf".
std::string_view LineBreakName(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::CrLf: return "crlf";
    case LineBreak::Lf: return "lf";
    case LineBreak::Cr: return "cr";
  }
  return "crlf";
}

void AddForm(JsonObject& json, TextForm form) {
  json.Boolean("byteOrderMark", form.byteOrderMark).Text("lineBreak", LineBreakName(form.lineBreak));
}

void AddLrcWarnings(JsonObject& json, const std::vector<formats::LrcWarning>& warnings) {
  JsonArray list;
  for (const formats::LrcWarning& warning : warnings) {
    // Each warning also carries its rendered message line, beside its line number, numeric kind
    // and written text.
    list.Object(JsonObject()
                    .Count("line", warning.line)
                    .Number("kind", static_cast<int>(warning.kind))
                    .Text("written", warning.written)
                    .Text("message", cli::LrcWarningLine(warning)));
  }
  // The array is written even when empty, so the key is always present.
  json.Array("lrcWarnings", list);
}

void AddLines(JsonObject& json, std::string_view name, const std::vector<std::string>& lines) {
  JsonArray list;
  for (const std::string& line : lines) list.Text(line);
  json.Array(name, list);
}

}  // namespace

std::string OutcomeDetails(const ConversionOutcome& outcome) {
  JsonObject json;
  json.Number("status", MIRELUNE_DONE);
  std::vector<std::string> notes;
  bool qTagFromHeader = false;
  // Any one note of kind QTagFromHeader makes the flag true.
  for (const ConversionNote& note : outcome.notes) {
    notes.push_back(cli::NoteLine(note));
    qTagFromHeader = qTagFromHeader || note.kind == ConversionNote::QTagFromHeader;
  }
  AddLines(json, "notes", notes);
  AddLines(json, "warnings", cli::WarningLines(outcome, true));
  JsonArray late;
  for (const LateLine& line : outcome.lateLines.late) {
    late.Object(JsonObject()
                    .Count("line", line.line)
                    .Number("tagTime", line.tagTime)
                    .Number("shownTime", line.shownTime)
                    .Number("late", Lateness(line)));
  }
  json.Array("lateLines", late);
  JsonArray dropped;
  for (const DroppedTag& tag : outcome.lateLines.droppedTags) {
    dropped.Object(JsonObject().Count("line", tag.line).Text("tag", tag.tag));
  }
  json.Array("droppedTags", dropped);
  AddLrcWarnings(json, outcome.lrcWarnings);
  // The object's keys follow the order of these calls: status, notes, warnings, lateLines,
  // droppedTags, lrcWarnings, timedLines, qTagFromHeader, then the form's byteOrderMark and
  // lineBreak.
  json.Count("timedLines", outcome.lateLines.timedLines).Boolean("qTagFromHeader", qTagFromHeader);
  AddForm(json, outcome.form);
  return json.Close();
}

// The lyric file format `toFormat` names, as MireluneLyricFormat numbers them.
const formats::LyricFormat* WrittenFormat(int toFormat) {
  switch (toFormat) {
    case MIRELUNE_TO_LRC: return formats::FindLyricFormat("lrc");
    case MIRELUNE_TO_ELRC: return formats::FindLyricFormat("elrc");
    case MIRELUNE_TO_ASS: return formats::FindLyricFormat("ass");
    case MIRELUNE_TO_SRT: return formats::FindLyricFormat("srt");
    // MIRELUNE_TO_NONE also lands here, so callers must tell "none asked" from "no such format"
    // themselves.
    default: return nullptr;
  }
}

// The speed is copied unchecked; callers reject values outside 0 to 200 first. Only the seven mode
// bits are read here, so MIRELUNE_FROM_LRC, MIRELUNE_INPUT_RULE and MIRELUNE_FIND_PROBLEMS have no
// effect. For example, flags 5 (QTAG | CTT) set QTag and CTT only.
ConvertOptions OptionsOf(int speed, unsigned flags) {
  const auto has = [flags](MireluneFlag flag) { return (flags & flag) != 0; };
  ConvertOptions options;
  options.MasSpeed = speed;
  options.QTag = has(MIRELUNE_QTAG);
  options.NomalWait = has(MIRELUNE_NOMAL_WAIT);
  options.CTT = has(MIRELUNE_CTT);
  options.TagNW = has(MIRELUNE_TAG_NW);
  options.ReverseMode = has(MIRELUNE_REVERSE);
  options.OmakeMode = has(MIRELUNE_OMAKE);
  options.CatchUp = has(MIRELUNE_CATCH_UP);
  return options;
}

namespace {

int Convert(std::size_t units, int speed, unsigned flags, int toFormat, int precision) {
  if (speed < 0 || speed > 200) return BadInput("the speed must be a whole number from 0 to 200");
  // A null format is an error only when a format was actually asked for.
  if (toFormat != MIRELUNE_TO_NONE && WrittenFormat(toFormat) == nullptr) return BadInput("no such lyric format");
  const ConvertOptions options = OptionsOf(speed, flags);
  LyricFiles asked;
  asked.from = (flags & MIRELUNE_FROM_LRC) != 0 ? formats::FindLyricFormat("lrc") : nullptr;
  asked.to = WrittenFormat(toFormat);
  // Zero keeps the default precision; any other value is passed as text through the command line's
  // precision check, so the page takes exactly what the command line takes, e.g. 3 becomes "3".
  if (precision != 0) {
    Expected<int, std::string> digits = cli::ReadPrecision(std::to_string(precision));
    if (!digits) return BadInput(digits.error());
    asked.precision = *digits;
  }
  Expected<LyricFiles, std::string> files = cli::CheckLyricFiles(asked, options);
  if (!files) return BadInput(files.error());
  // The body is converted with its byte-order mark and line breaks set aside in `formed.form`,
  // which TextInForm later uses to put them back.
  FormedText formed = ToConversionForm(TextIn(units));
  ConversionRequest request{std::move(formed.body), formed.form, options, *files};
  request.applyInputRule = (flags & MIRELUNE_INPUT_RULE) != 0;
  request.findProblems = (flags & MIRELUNE_FIND_PROBLEMS) != 0;
  Expected<ConversionOutcome, ConversionRefusal> outcome = ConvertText(std::move(request));
  // Any refusal from ConvertText is reported as the too-large message.
  if (!outcome) return Stopped(MIRELUNE_REFUSED, ResultTooLargeMessage());
  std::string details = OutcomeDetails(*outcome);
  return Done(TextInForm(*outcome), std::move(details));
}

int ReadFile(std::size_t count, std::size_t nameUnits, bool asHeld) {
  // The name comes from the text buffer and the file's content from the byte buffer, so the script
  // fills both before the call.
  const std::string name = cli::EncodeUtf8(TextIn(nameUnits));
  Expected<cli::DecodedInput, cli::Failure> input = cli::DecodeInput(BytesIn(count), std::nullopt, name);
  if (!input) return BadInput(input.error().message);
  std::u16string text = std::move(input->text.body);
  std::vector<formats::LrcWarning> warnings;
  // A file read as LRC has its text replaced by what the LRC reader makes of it, and the reader's
  // warnings are kept for the details.
  if (input->lrc) {
    formats::LrcText lrc = formats::FindLyricFormat("lrc")->read(text);
    text = std::move(lrc.text);
    warnings = std::move(lrc.warnings);
  }
  // Without `asHeld` the text stays in the conversion's form.
  if (asHeld) text = FromConversionForm(text, input->text.form);
  JsonObject json;
  json.Number("status", MIRELUNE_DONE)
      .Text("encoding", input->encoding.label)
      .Boolean("guessed", input->encoding.origin == cli::EncodingOrigin::Guessed)
      .Boolean("lrc", input->lrc);
  AddForm(json, input->text.form);
  AddLines(json, "notes", input->notes);
  // Written even for a file not read as LRC, as an empty array.
  AddLrcWarnings(json, warnings);
  std::string details = json.Close();
  return Done(std::move(text), std::move(details));
}

int WriteText(std::size_t units, std::size_t labelCount, int byteOrderMark, int lineBreak) {
  // The label is read from the byte buffer, so writing and reading share it.
  const std::string label = labelCount == 0 ? std::string("UTF-8") : std::string(BytesIn(labelCount));
  Expected<std::string, std::string> checked = cli::CheckEncodingName(label);
  if (!checked) return BadInput(checked.error());
  const Expected<cli::Encoding, std::string> encoding = cli::ChooseEncoding(*checked, {});
  if (!encoding) return BadInput(encoding.error());
  // A U+FEFF the text opens with is a character of it here, not the mark of its form.
  std::u16string text(TextIn(units));
  // The break the text first uses is the one kept when `lineBreak` asks for no change.
  TextForm form{byteOrderMark != 0, FirstLineBreak(std::u16string_view(text))};
  // For 0 to 2 the text is brought into the conversion's form and the chosen break is set. A
  // leading U+FEFF that the form would strip is put back as a character, so it is still written
  // out. The cast requires 0, 1 and 2 to be LineBreak's CrLf, Lf and Cr.
  if (lineBreak >= 0 && lineBreak <= 2) {
    FormedText formed = ToConversionForm(text);
    if (formed.form.byteOrderMark) formed.body.insert(formed.body.begin(), u'\uFEFF');
    text = std::move(formed.body);
    form.lineBreak = static_cast<LineBreak>(lineBreak);
  } else if (form.byteOrderMark) {
    text.insert(text.begin(), u'\uFEFF');
    form.byteOrderMark = false;
  }
  cli::Encoded encoded = lineBreak >= 0 && lineBreak <= 2
                             ? cli::EncodeFromConversionForm(std::move(text), form, *encoding)
                             : cli::Encode(text, *encoding);
  if (!encoded) return BadInput(cli::UnwritableMessage(*encoding, encoded.error()));
  // Only this call fills the result bytes. Done leaves them alone, so they survive beside the
  // empty text.
  State().bytesOut = std::move(*encoded);
  std::string details = JsonObject().Number("status", MIRELUNE_DONE).Text("encoding", encoding->label).Close();
  return Done(std::u16string(), std::move(details));
}

}  // namespace
}  // namespace mirelune::web

using mirelune::web::State;

extern "C" {

// resize keeps any earlier content up to `units` and may move the buffer, so a pointer from an
// earlier call must not be reused.
char16_t* mirelune_text_buffer(std::size_t units) {
  try {
    State().textIn.resize(units);
    return State().textIn.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

unsigned char* mirelune_byte_buffer(std::size_t count) {
  try {
    State().bytesIn.resize(count);
    return reinterpret_cast<unsigned char*>(State().bytesIn.data());
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

int mirelune_convert(std::size_t units, int speed, unsigned flags, int toFormat, int precision) {
  return mirelune::web::Guarded([&] { return mirelune::web::Convert(units, speed, flags, toFormat, precision); });
}

int mirelune_read_file(std::size_t count, std::size_t nameUnits, int asHeld) {
  return mirelune::web::Guarded([&] { return mirelune::web::ReadFile(count, nameUnits, asHeld != 0); });
}

int mirelune_write_text(std::size_t units, std::size_t labelCount, int byteOrderMark, int lineBreak) {
  return mirelune::web::Guarded([&] { return mirelune::web::WriteText(units, labelCount, byteOrderMark, lineBreak); });
}

// These pointers view the shared state and become invalid at the next call, which clears or
// replaces the result.
const char16_t* mirelune_result_text() { return State().textOut.data(); }
std::size_t mirelune_result_text_units() { return State().textOut.size(); }
const unsigned char* mirelune_result_bytes() { return reinterpret_cast<const unsigned char*>(State().bytesOut.data()); }
std::size_t mirelune_result_byte_count() { return State().bytesOut.size(); }
const char* mirelune_result_details() { return State().details.data(); }
std::size_t mirelune_result_details_length() { return State().details.size(); }

// Frees the input buffers as well as the result, so the next call needs the buffers handed out
// again.
void mirelune_release() {
  std::u16string().swap(State().textIn);
  std::string().swap(State().bytesIn);
  mirelune::web::ClearResult(State());
}

}  // extern "C"
