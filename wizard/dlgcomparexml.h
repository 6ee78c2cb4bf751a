#pragma once

#include <QDialog>
#include <QString>

class XmlObject;

// Side-by-side text view of two data type elements.
class DlgCompareXml : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Appends the element and its subtree as indented XML-like text, one line per
    // element, each ending in "\n". Nothing is escaped. element must not be null.
    static void xmlToText(QString &out, const XmlObject *element, int depth);
};
