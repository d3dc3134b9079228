// Qt's own texts, such as the standard buttons of the message boxes, in
// Korean: the program's users read Korean, and every other text is Korean.
// Without Qt's translation file the buttons keep Qt's English texts.
#pragma once

#include <QString>

class QCoreApplication;

namespace parvela {

// Loads "qtbase_ko" from `folder` (Qt's own is QLibraryInfo::path(
// QLibraryInfo::TranslationsPath)) into the application. False, and nothing
// changed, when the file is absent or unreadable.
bool install_korean_qt_texts(QCoreApplication& application, const QString& folder);

}  // namespace parvela
