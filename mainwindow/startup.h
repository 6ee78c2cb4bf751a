#pragma once

#include <QtGlobal>

class QSettings;
class QString;
class QTranslator;
class Varnel;

// The editor's start-up, split from main so tests can run it. Expects the
// application object with its organisation and application names.

// Steps after the names: locale codec, "language" setting and translator,
// schema set, main window, message handler, splash. Returns the main window,
// not yet shown; the settings and the translator must outlive it.
Varnel *startVarnel(QSettings &settings, QTranslator &translator, int splashMs = 3000);

// The window every logged message goes to; null before start-up.
Varnel *mainWindow();
void setMainWindow(Varnel *window);

// Shows the animated splash centred on the virtual desktop for durationMs,
// then logs the first line of the log: the schema set loaded, or a warning.
void gifSplashWindow(int durationMs = 3000, bool schemasLoaded = true);

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
