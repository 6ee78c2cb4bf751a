/*
 * Octet field that keeps its value to three digits and at most 255. Above 255 it warns and sets
 * 255. Once a third digit is typed it moves on to the next field.
 */
#include "qipaddressedititem.h"

#include <QIntValidator>
#include <QMessageBox>

#include <limits>

QIpAddressEditItem::QIpAddressEditItem(QWidget *parent) : AddressEditItem(parent)
{
    setMaxLength(3);
    // The validator accepts any non-negative integer; the 255 limit is enforced in itemEdited
    // instead.
    setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), this));
    connect(this, &QLineEdit::textEdited, this, &QIpAddressEditItem::itemEdited);
}

void QIpAddressEditItem::itemEdited(const QString &text)
{
    if (text.toInt() > 255) {
        QMessageBox::warning(this, tr("Message"),
                             tr("%1 is not acceptable value.\nPlease input the value bewteen 0 with 255.")
                                 .arg(text));
        setText(QStringLiteral("255"));
        return;
    }
    // "25" stays in the field and "250" moves on. A typed "256" is reset to "255" and returns
    // above without moving.
    if (text.length() == 3)
        focusNextItem();
}
