// Qt's own texts (standard buttons "&Oui", "&Non", "Annuler", the file
// dialog) in French, whatever the user's language: the programs speak French.
#pragma once

class QCoreApplication;

// Installs Qt's French translations on the application; false when they are
// not on the machine (the texts then stay in English).
bool installFrenchQtTranslations(QCoreApplication &app);
