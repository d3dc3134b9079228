/*
 * Loads a Qt translation catalogue and installs it in the application, leaving no translator
 * behind when either step fails.
 */
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace parvela {

bool install_korean_qt_texts(QCoreApplication& application, const QString& folder) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_ko"), folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace parvela
