#include "service/form_model.h"

#include <algorithm>
#include <new>
#include <utility>

#include "convert/lyrics_header.h"
#include "timing/code_units.h"

namespace mirelune {

namespace {

using enum FormControl;
using enum ControlKind;

constexpr std::u16string_view kSpeedToolTip =
    u"通常の文字やタグ一つを表示または処理する時間です(ノーウェイトにするには0としてください)";
constexpr std::u16string_view kQTagToolTip = u"ノーウェイトタグ(\\_q)を各行の先頭に挿入します";
constexpr std::u16string_view kNomalWaitToolTip = u"ウェイトとして従来タグ(\\w?)を使います";
constexpr std::u16string_view kHGWaitToolTip = u"ウェイトとして高精度ウェイトタグ(\\_w[?\?\?])を使います";
constexpr std::u16string_view kCTTToolTip = u"ﾀｲﾑﾀｸﾞ直後にﾀｸﾞがあった場合ﾀｲﾑﾀｸﾞの方を修正する";
constexpr std::u16string_view kTagNWToolTip = u"通常のﾀｸﾞをﾉｰｳｪｲﾄで計算します(Talvane33.60以降)";
constexpr std::u16string_view kReverseToolTip = u"逆変換を行います";
constexpr std::u16string_view kOmakeToolTip = u"おまけ機能";

// One row per control: control, name, kind, container, place; caption, tooltip; the
// accessible name and description. A screen reader announces a control by its caption
// and tooltip; where the design gives one of them none (the text boxes, the group boxes,
// the label, the buttons, the speed field and the lone ChkOmake box), the row names what
// the control is for instead.
// clang-format off
constexpr std::array<ControlDesign, kFormControls> kDesign{{
    {TextIN, "TextIN", TextBox, std::nullopt, {120, 120, 5775, 2535},
     u"", u"",
     u"入力", u"変換する歌詞"},
    {TextOUT, "TextOUT", TextBox, std::nullopt, {120, 2760, 5775, 2535},
     u"", u"",
     u"出力", u"変換の結果"},
    {FrmMesSpeed, "FrmMesSpeed", GroupBox, std::nullopt, {6000, 120, 1815, 1215},
     u"ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ", u"",
     u"ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ", u"メッセージスピードと\\_qタグ"},
    {TxtMasSpeed, "TxtMasSpeed", SpeedField, FrmMesSpeed, {240, 360, 495, 270},
     u"", kSpeedToolTip,
     u"ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ", kSpeedToolTip},
    {Label1, "Label1", Label, FrmMesSpeed, {840, 360, 255, 255},
     u"ms", u"",
     u"ms", u"ミリ秒"},
    {ChkQTag, "ChkQTag", CheckBox, FrmMesSpeed, {120, 840, 1455, 255},
     u"\\_qタグの使用", kQTagToolTip,
     u"\\_qタグの使用", kQTagToolTip},
    {FrmWait, "FrmWait", GroupBox, std::nullopt, {6000, 1440, 1815, 1215},
     u"ｳｪｲﾄ", u"",
     u"ｳｪｲﾄ", u"ウェイトタグの種類"},
    {OptNomalWait, "OptNomalWait", OptionButton, FrmWait, {120, 360, 1335, 255},
     u"通常ｳｪｲﾄﾀｸﾞ", kNomalWaitToolTip,
     u"通常ｳｪｲﾄﾀｸﾞ", kNomalWaitToolTip},
    {OptHGWait, "OptHGWait", OptionButton, FrmWait, {120, 720, 1575, 255},
     u"高精度ｳｪｲﾄﾀｸﾞ", kHGWaitToolTip,
     u"高精度ｳｪｲﾄﾀｸﾞ", kHGWaitToolTip},
    {FrmOther, "FrmOther", GroupBox, std::nullopt, {6000, 2760, 1815, 1335},
     u"その他", u"",
     u"その他", u"その他の設定"},
    {ChkCTT, "ChkCTT", CheckBox, FrmOther, {120, 240, 1335, 375},
     u"ﾀｲﾑﾀｸﾞ修正", kCTTToolTip,
     u"ﾀｲﾑﾀｸﾞ修正", kCTTToolTip},
    {ChkTagNW, "ChkTagNW", CheckBox, FrmOther, {120, 600, 1575, 255},
     u"通常ﾀｸﾞﾉｰｳｪｲﾄ", kTagNWToolTip,
     u"通常ﾀｸﾞﾉｰｳｪｲﾄ", kTagNWToolTip},
    {ChkReverse, "ChkReverse", CheckBox, FrmOther, {120, 960, 1335, 255},
     u"逆変換", kReverseToolTip,
     u"逆変換", kReverseToolTip},
    {CmdCovert, "CmdCovert", Button, std::nullopt, {6120, 4200, 1575, 495},
     u"変換", u"",
     u"変換", u"入力を変換して出力に表示します"},
    {CmdClear, "CmdClear", Button, std::nullopt, {6120, 4680, 1575, 495},
     u"クリア", u"",
     u"クリア", u"出力を空にします(Esc)"},
    {ChkOmake, "ChkOmake", CheckBox, FrmOther, {1320, 960, 255, 255},
     u"", kOmakeToolTip,
     kOmakeToolTip, kOmakeToolTip},
}};
// clang-format on

// Each row stands at its control's index, so Design() is a lookup.
constexpr bool RowsInControlOrder() {
  for (int i = 0; i < kFormControls; ++i) {
    if (static_cast<int>(kDesign[std::size_t(i)].control) != i) return false;
  }
  return true;
}
static_assert(RowsInControlOrder());

constexpr std::array<FormControl, 12> kTabOrder{TextIN, TextOUT,  TxtMasSpeed, ChkQTag,   OptNomalWait, OptHGWait,
                                                ChkCTT, ChkTagNW, ChkReverse,  CmdCovert, CmdClear,     ChkOmake};

constexpr int kSlowestSpeed = 200;

// The value of one to three ASCII digits.
int DigitsValue(std::u16string_view digits) {
  int value = 0;
  for (const char16_t c : digits) value = value * 10 + (c - u'0');
  return value;
}

constexpr std::size_t At(FormControl control) { return static_cast<std::size_t>(control); }

constexpr bool Checkable(FormControl control) {
  const ControlKind kind = kDesign[At(control)].kind;
  return kind == CheckBox || kind == OptionButton;
}

}  // namespace

const std::array<ControlDesign, kFormControls>& FormDesign() { return kDesign; }

const ControlDesign& Design(FormControl control) { return kDesign[At(control)]; }

const std::array<FormControl, 12>& FormTabOrder() { return kTabOrder; }

bool SpeedFieldTakes(char16_t KeyAscii) { return IsAsciiDigit(KeyAscii) || KeyAscii == u'\b'; }

std::u16string NormalisedSpeed(std::u16string_view text) {
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char16_t c) { return IsAsciiDigit(c); })) {
    return u"0";
  }
  if (DigitsValue(text) > kSlowestSpeed) return u"200";
  return std::u16string(text);
}

bool HeaderAsksForQTag(std::u16string_view text) { return LyricsHeaderAsksForQTag(text); }

std::u16string_view ResultTooLargeMessage() {
  return u"変換結果が大きくなりすぎるため、変換できませんでした。\n入力を分けて変換してください。";
}

FormModel::FormModel() {
  enabled_.fill(true);
  enabled_[At(CmdCovert)] = false;  // TextIN starts empty
  checked_[At(OptHGWait)] = true;
  checked_[At(ChkCTT)] = true;
  checked_[At(ChkTagNW)] = true;
}

bool FormModel::Enabled(FormControl control) const { return enabled_[At(control)]; }

bool FormModel::Checked(FormControl control) const { return checked_[At(control)]; }

bool FormModel::TxtMasSpeed_KeyPress(char16_t KeyAscii) const { return SpeedFieldTakes(KeyAscii); }

void FormModel::TxtMasSpeed_Change(std::u16string_view text) {
  // A replacement is a change of its own, which the rule then finds valid: one pass is all.
  speedText_ = NormalisedSpeed(text);
}

void FormModel::TextIN_Change(std::u16string_view text) {
  enabled_[At(CmdCovert)] = !text.empty();
  // The rule only ever checks the box, and SetChecked runs the interlock only when it was clear.
  if (!text.empty() && HeaderAsksForQTag(text)) SetChecked(ChkQTag, true);
}

void FormModel::SetChecked(FormControl control, bool checked) {
  if (!Checkable(control)) return;
  const bool options = control == OptNomalWait || control == OptHGWait;
  // Exactly one option is selected: one is cleared only by selecting the other.
  if (options && !checked) return;
  if (checked_[At(control)] == checked) return;
  checked_[At(control)] = checked;
  switch (control) {
    case OptNomalWait: checked_[At(OptHGWait)] = false; break;
    case OptHGWait: checked_[At(OptNomalWait)] = false; break;
    case ChkQTag: ChkQTag_Click(checked); break;
    case ChkReverse: ChkReverse_Click(checked); break;
    case ChkOmake: ChkOmake_Click(checked); break;
    default: break;
  }
}

// Each interlock sets its own row from its own box alone, so the last one to run wins.
void FormModel::ChkQTag_Click(bool checked) {
  if (checked) TxtMasSpeed_Change(u"0");
  enabled_[At(TxtMasSpeed)] = !checked;
}

void FormModel::ChkReverse_Click(bool checked) {
  for (const FormControl control : {OptHGWait, OptNomalWait, ChkCTT}) enabled_[At(control)] = !checked;
}

void FormModel::ChkOmake_Click(bool checked) {
  for (const FormControl control : {TxtMasSpeed, ChkQTag, OptNomalWait, OptHGWait, ChkCTT, ChkTagNW, ChkReverse}) {
    enabled_[At(control)] = !checked;
  }
}

ConvertOptions FormModel::OptionsFromControls() const {
  ConvertOptions options;
  // The speed text is always one to three digits, leading zeros allowed.
  options.MasSpeed = DigitsValue(speedText_);
  options.QTag = Checked(ChkQTag);
  options.NomalWait = Checked(OptNomalWait);
  options.CTT = Checked(ChkCTT);
  options.TagNW = Checked(ChkTagNW);
  options.ReverseMode = Checked(ChkReverse);
  options.OmakeMode = Checked(ChkOmake);
  return options;
}

Expected<ConversionOutcome, std::u16string_view> FormModel::CmdCovert_Click(std::u16string input,
                                                                            bool findProblems) const {
  // Running out of memory anywhere on the way is the same outcome as a result past the
  // bound: the conversion cannot complete. The input rule ran as the text changed, and the
  // user may have cleared \_q since, so the request asks for none.
  try {
    ConversionRequest request{std::move(input), {}, OptionsFromControls(), {}, false, findProblems};
    Expected<ConversionOutcome, ConversionRefusal> outcome = ConvertText(std::move(request));
    if (outcome) return std::move(*outcome);
  } catch (const std::bad_alloc&) {
  }
  return Unexpected{ResultTooLargeMessage()};
}

}  // namespace mirelune
