#pragma once

#include <QComboBox>
#include <QString>

class XmlObject;

// A choice cell bound to one attribute of one document node. Made without parent;
// the table that installs it as a cell widget owns it. Not editable.
class objectComboBox : public QComboBox
{
public:
    objectComboBox(XmlObject *element, QString key);

    // Writes the picked text into the attribute, untrimmed, and logs the change.
    // Connected by whoever fills the combo, after its current entry is set.
    void slotCurrentTextChanged(const QString &text);

    XmlObject *element; // not owned
    QString key;
};
