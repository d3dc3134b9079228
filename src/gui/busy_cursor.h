// The busy cursor over the whole program while a handler works (a search, a
// page being built, a save), and the arrow over a box or dialog that waits
// for the broker in the middle of such work. Both are scopes: the cursor
// before them comes back when they end.
#pragma once

namespace parvela {

class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows the arrow while a box is open over busy work; nothing otherwise.
class AnswerCursor {
 public:
  AnswerCursor();
  ~AnswerCursor();
  AnswerCursor(const AnswerCursor&) = delete;
  AnswerCursor& operator=(const AnswerCursor&) = delete;

 private:
  bool over_busy_work_;
};

}  // namespace parvela
