#pragma once

class QStyleOptionViewItem;
class QWidget;

// The item delegates' editor placement: a cell editor covers its cell's rectangle.
// Null editors are ignored.
void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option);
