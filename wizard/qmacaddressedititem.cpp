/*
 * Frameless hexadecimal byte field. The validator admits only hex digits, two at most. itemEdited
 * shows them upper-case and moves on to the next field after the second digit.
 */
#include "qmacaddressedititem.h"

#include <QRegExpValidator>

QMacAddressEditItem::QMacAddressEditItem(QWidget *parent) : AddressEditItem(parent)
{
    setMaxLength(2);
    setFrame(false);
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9A-Fa-f]{2}"), Qt::CaseSensitive),
                                      this));
    connect(this, &QLineEdit::textEdited, this, &QMacAddressEditItem::itemEdited);
}

void QMacAddressEditItem::itemEdited(const QString &text)
{
    // setText does not emit textEdited, so upper-casing does not call this slot again.
    setText(text.toUpper());
    if (text.length() == 2)
        focusNextItem();
}
