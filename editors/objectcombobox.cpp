/*
 * Keeps one node attribute in step with a non-editable combo: each picked text goes straight into
 * the attribute map and is logged.
 */
#include "objectcombobox.h"

#include <model/xmlobject.h>

#include <QDebug>

objectComboBox::objectComboBox(XmlObject *element, QString key)
    : QComboBox(nullptr), element(element), key(std::move(key))
{
    setEditable(false);
}

void objectComboBox::slotCurrentTextChanged(const QString &text)
{
    // A combo without a node writes and logs nothing.
    if (!element)
        return;
    element->attributes[key] = text;
    qDebug().noquote() << QStringLiteral("Modify record: name = %1->%2, Val change to [%3].")
                              .arg(element->name, key, text);
}
