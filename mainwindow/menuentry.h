#pragma once

#include <QString>

// One line of the tree context menu; an empty text is a separator.
class MenuEntry
{
public:
    MenuEntry() = default;
    MenuEntry(const QString &text, const QString &icon) : m_text(text), m_icon(icon) {}

    QString text() const { return m_text; }
    QString icon() const { return m_icon; }

private:
    QString m_text; // already translated
    QString m_icon; // resource path
};
