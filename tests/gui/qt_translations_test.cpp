/*
 * Checks that installing the Korean Qt translation changes the standard button texts, and that a
 * folder without the file leaves them English. Translators act on the whole application, so each
 * test's teardown takes them out again.
 */
#include "gui/qt_translations.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

namespace parvela {
namespace {

class KoreanQtTextsTest : public ::testing::Test {
 protected:
  // The other window tests expect Qt's own English.
  void TearDown() override {
    // Finds the installed translators as children of the application. The loop runs over a
    // returned list, so deleting them on the way does not disturb it.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  static QString button_text(QMessageBox::StandardButton which) {
    // The box is never shown; creating it is enough to get the button texts under the translators
    // installed at that moment.
    QMessageBox box(QMessageBox::Question, QStringLiteral("제목"), QStringLiteral("본문"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(which)->text();
  }
};

TEST_F(KoreanQtTextsTest, TheStandardButtonsReadKorean) {
  ASSERT_TRUE(install_korean_qt_texts(*qApp, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  for (const auto& [button, english] : {std::pair{QMessageBox::Yes, "&Yes"}, std::pair{QMessageBox::No, "&No"},
                                        std::pair{QMessageBox::Ok, "OK"}, std::pair{QMessageBox::Cancel, "Cancel"}}) {
    const QString text = button_text(button);
    EXPECT_NE(text, QString::fromLatin1(english));
    // Differing from English is not enough: at least one Hangul syllable must appear.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[가-힣]")))) << text.toStdString();
  }
  EXPECT_TRUE(button_text(QMessageBox::Yes).startsWith(QStringLiteral("예")))
      << button_text(QMessageBox::Yes).toStdString();
}

TEST_F(KoreanQtTextsTest, WithoutTheFileQtKeepsItsEnglish) {
  QTemporaryDir empty;
  EXPECT_FALSE(install_korean_qt_texts(*qApp, empty.path()));
  // A failed installation must not leave an unused translator behind.
  EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
  EXPECT_EQ(button_text(QMessageBox::Yes), "&Yes");
}

}  // namespace
}  // namespace parvela
