/*
 * Item delegate that edits a cell with a combo box of SubNetwork names. The names are found by
 * walking from the stored node up to the nearest Communication element and listing its named
 * SubNetwork children. createEditor builds the list anew on each opening, so changes in the
 * document show the next time the cell is edited. setEditorData selects the cell's text, and
 * setModelData writes the combo's text back under the display role.
 */
#include "subnetworkdelegate.h"

#include <common/editorgeometry.h>
#include <model/xmlobject.h>

#include <QComboBox>

SubNetworkDelegate::SubNetworkDelegate(QObject *parent, XmlObject *node)
    : QItemDelegate(parent), node(node)
{
}

QStringList SubNetworkDelegate::subNetworkNames(const XmlObject *node)
{
    const XmlObject *communication = node;
    // The walk starts at node itself and climbs through parents. A null node, or a chain with no
    // Communication, yields an empty list.
    while (communication && communication->name != QLatin1String("Communication"))
        communication = communication->parent;
    if (!communication)
        return {};
    QStringList names;
    for (const XmlObject *child : communication->children) {
        const QString name = child->attribute(QStringLiteral("name"));
        // Only direct children named SubNetwork count, and a SubNetwork without a name is left
        // out.
        if (child->name == QLatin1String("SubNetwork") && !name.isEmpty())
            names.append(name);
    }
    return names;
}

QWidget *SubNetworkDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    // The empty entry sits at index 0, so a cell can be cleared by choosing it.
    combo->addItem(QString());
    combo->addItems(subNetworkNames(node));
    return combo;
}

void SubNetworkDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // A text not in the list gives index -1, which leaves the combo without a selection;
        // saving then writes an empty text.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void SubNetworkDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    model->setData(index, combo ? combo->currentText() : QString(), Qt::DisplayRole);
}

void SubNetworkDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    ::updateEditorGeometry(editor, option);
}
