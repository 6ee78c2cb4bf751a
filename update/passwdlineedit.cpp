/*
 * A password field with masked echo and a 32-character cap. It swallows the context menu, the
 * select-all, copy and paste shortcuts, and selection by mouse drag or double-click.
 */
#include "passwdlineedit.h"

#include <QKeyEvent>

passwdLineEdit::passwdLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setPlaceholderText(tr("please input password..."));
    setEchoMode(QLineEdit::Password);
    setMaxLength(MaxLength);
}

passwdLineEdit::~passwdLineEdit() = default;

void passwdLineEdit::mouseDoubleClickEvent(QMouseEvent *)
{
}

void passwdLineEdit::mouseMoveEvent(QMouseEvent *)
{
}

void passwdLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste)) {
        // Accepting the event stops it here, so nothing else acts on the shortcut.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
