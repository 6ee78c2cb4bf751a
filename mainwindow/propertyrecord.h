#pragma once

#include <QList>
#include <QString>

// One attribute offered for a new element in the property dialog.
struct PropertyRecord
{
    QString name; // "value" stands for the element's text
    QString type; // XSD type name of the declaration, "" for "value"
    QString value;
    int optional = 1; // 0 when the schema declares use="required"
};

using PropertyRecords = QList<PropertyRecord>;
