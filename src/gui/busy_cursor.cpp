/*
 * Pushes and pops entries on Qt's stack of override cursors, so nested scopes must end in reverse
 * order.
 */
#include "gui/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace parvela {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

// Remembered so that the destructor pops only what was pushed here.
AnswerCursor::AnswerCursor() : over_busy_work_(QApplication::overrideCursor() != nullptr) {
  if (over_busy_work_) QApplication::setOverrideCursor(Qt::ArrowCursor);
}

AnswerCursor::~AnswerCursor() {
  if (over_busy_work_) QApplication::restoreOverrideCursor();
}

}  // namespace parvela
