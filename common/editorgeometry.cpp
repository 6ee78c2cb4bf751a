/*
 * Places each item delegate's cell editor over its cell's rectangle.
 */
#include "editorgeometry.h"

#include <QStyleOptionViewItem>
#include <QWidget>

void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option)
{
    if (editor)
        editor->setGeometry(option.rect);
}
