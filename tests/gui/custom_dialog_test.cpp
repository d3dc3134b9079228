/*
 * Runs the description dialog for real and answers it from a timer, checking its texts, that the
 * entry has the focus at once, and what Enter and Escape give back.
 */
#include "gui/custom_dialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace parvela {
namespace {

// Runs the dialog and, once it is up, types `text` and presses `key`.
std::optional<std::string> answer(const char* text, Qt::Key key) {
  CustomDialog dialog(nullptr, QStringLiteral("상세설명 검색창"));
  bool focused = false;
  // ask() does not return until the dialog is closed, so the typing is queued beforehand and runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, &dialog, [&] {
    focused = dialog.focusWidget() == dialog.entry();
    dialog.entry()->insert(QString::fromUtf8(text));
    QTest::keyClick(dialog.entry(), key);
  });
  const std::optional<std::string> result = dialog.ask();
  EXPECT_TRUE(focused);
  return result;
}

TEST(CustomDialogTest, BodyHasTheHintTheLabelAndTheEntry) {
  CustomDialog dialog(nullptr, QStringLiteral("상세설명 검색창"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("상세설명 검색창"));
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("빈칸으로 검색 시 전체매물 표시됨")));
  EXPECT_TRUE(labels.contains(QStringLiteral("매물설명 검색어:")));
}

TEST(CustomDialogTest, EnterIsOkAndEscapeIsCancel) {
  EXPECT_EQ(answer("역세권 코너", Qt::Key_Return), std::optional<std::string>("역세권 코너"));
  // An accepted empty text stays an empty string, distinct from the nullopt of a cancel.
  EXPECT_EQ(answer("", Qt::Key_Return), std::optional<std::string>(""));
  EXPECT_EQ(answer("역세권", Qt::Key_Escape), std::nullopt);
}

}  // namespace
}  // namespace parvela
