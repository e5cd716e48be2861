// The window's message for a conversion that cannot complete, for a build whose service
// has no form model compiled in yet; web/CMakeLists.txt leaves this out once it has.
#include "service/form_model.h"

namespace mirelune {

std::u16string_view ResultTooLargeMessage() {
  return u"変換結果が大きくなりすぎるため、変換できませんでした。\n入力を分けて変換してください。";
}

}  // namespace mirelune
