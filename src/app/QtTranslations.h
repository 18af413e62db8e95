#pragma once

class QCoreApplication;

namespace zk {

// Loads Qt's own Russian translations (Debian's qt6-translations-l10n), so that the standard
// buttons and dialogs speak the program's language whatever the user's locale. False when
// they are not installed; the standard texts then stay in English.
bool LoadQtTranslations(QCoreApplication& app);

} // namespace zk
