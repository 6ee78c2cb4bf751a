#pragma once

#include <QLineEdit>

// One field of an address edit. The fields of one edit are linked both ways so
// that typing and the cursor keys carry the focus across them.
class AddressEditItem : public QLineEdit
{
    Q_OBJECT
public:
    AddressEditItem *nextItem = nullptr; // not owned: the following field of the same edit
    AddressEditItem *prevItem = nullptr; // not owned: the preceding field

protected:
    explicit AddressEditItem(QWidget *parent);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

    // Gives the next field the focus with its text selected; false when there is none.
    bool focusNextItem();
};
