/*
 * Line edit for one address field that carries the focus across its linked neighbours. A period
 * moves forward. Backspace in an empty field deletes the last character of the previous field.
 * Left and right arrows at the edges of the text cross to the neighbour. A field that gains focus
 * selects its whole text, so typing replaces it.
 */
#include "addressedititem.h"

#include <QFocusEvent>
#include <QKeyEvent>

AddressEditItem::AddressEditItem(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
}

bool AddressEditItem::focusNextItem()
{
    if (!nextItem)
        return false;
    nextItem->setFocus(Qt::OtherFocusReason);
    // With the text selected, the next digits typed overwrite the old value.
    nextItem->selectAll();
    return true;
}

void AddressEditItem::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Period && nextItem) {
        focusNextItem();
    } else if (key == Qt::Key_Backspace && text().isEmpty() && prevItem) {
        prevItem->setFocus(Qt::OtherFocusReason);
        // focusInEvent has just selected all of the previous field's text. Collapsing the
        // selection makes backspace remove only its last character, not everything.
        prevItem->setCursorPosition(prevItem->cursorPosition()); // drops the selection
        prevItem->backspace();
    } else if (key == Qt::Key_Left && cursorPosition() == 0 && prevItem) {
        prevItem->setFocus(Qt::OtherFocusReason);
        prevItem->setCursorPosition(prevItem->cursorPosition());
    } else if (key == Qt::Key_Right && cursorPosition() == text().length() && nextItem) {
        nextItem->setFocus(Qt::OtherFocusReason);
        nextItem->setCursorPosition(0);
    }
    // A typed "." still reaches the line edit, whose validator refuses it.
    QLineEdit::keyPressEvent(event);
}

void AddressEditItem::focusInEvent(QFocusEvent *event)
{
    // Selecting before the base handler runs makes a click or a tab into the field select
    // everything.
    selectAll();
    QLineEdit::focusInEvent(event);
}
