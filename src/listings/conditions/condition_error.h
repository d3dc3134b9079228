// The one error of the saved conditions: a condition name that cannot be
// read back or may not be saved, a snapshot file that cannot be read or
// written. Its text is what the console shows; its window text tells the
// broker in Korean.
#pragma once

#include "ui/action_error.h"

namespace parvela::listings {

class ConditionError : public ActionError {
 public:
  using ActionError::ActionError;
};

}  // namespace parvela::listings
