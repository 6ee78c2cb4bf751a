#pragma once

// Qt's own texts (the standard buttons of message boxes, file dialogs) in a
// program's language, from the system's Qt translations, through one
// process-wide translator that both programs share. Language 1 is English, 0
// and any other value Chinese.
class QtTranslation
{
public:
    QtTranslation() = delete;

    // Installs Qt's Chinese table for the language, or removes it for English.
    // A table that is not installed leaves Qt's texts in English.
    static void load(int language);
};
