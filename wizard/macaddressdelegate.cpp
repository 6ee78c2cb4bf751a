/*
 * Item delegate that edits a cell in a QMacAddressEdit. setEditorData splits the cell's display
 * text on "-" into the fields. setModelData writes the edit's joined text back under the display
 * role. Editor geometry is delegated to the shared updateEditorGeometry helper.
 */
#include "macaddressdelegate.h"

#include "addressedititem.h"
#include "qmacaddressedit.h"

#include <common/editorgeometry.h>

MacAddressDelegate::MacAddressDelegate(QObject *parent) : QItemDelegate(parent) {}

QWidget *MacAddressDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    return new QMacAddressEdit(parent);
}

void MacAddressDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    // Any other kind of editor is left unfilled.
    auto *edit = qobject_cast<QMacAddressEdit *>(editor);
    if (!edit)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    QStringList groups;
    // Example: "AA-BB-CC" fills AA, BB and CC and three "00" fields, so saving unchanged writes
    // back "AA-BB-CC-00-00-00".
    if (text.contains(QLatin1Char('-')))
        groups = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    // Fields beyond the groups given open as "00"; groups beyond the sixth are ignored.
    for (int i = 0; i < edit->itemCount(); ++i)
        edit->item(i)->setText(i < groups.size() ? groups.at(i) : QStringLiteral("00"));
}

void MacAddressDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *edit = qobject_cast<QMacAddressEdit *>(editor);
    // An editor of another kind writes an empty string into the cell.
    model->setData(index, edit ? edit->text() : QString(), Qt::DisplayRole);
}

void MacAddressDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    ::updateEditorGeometry(editor, option);
}
