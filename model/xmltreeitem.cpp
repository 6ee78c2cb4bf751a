/*
 * Gives each tree item the look of its document node: refresh sets the label, the value text of a
 * Val element, and an icon chosen by tag. The tag-to-path table is built once, on first use. Each
 * path's QIcon is loaded once into a cache, so equal tags share one image. Both constructors call
 * refresh; only the top-level constructor can expand the item, and it does so only when the item
 * actually landed in a tree.
 */
#include "xmltreeitem.h"

#include "xmlobject.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

namespace {

const QString defaultIcon = QStringLiteral(":/Varnel/SclCommon");

const QMap<QString, QString> &iconTable()
{
    // The lambda runs once, on the first call; tags missing from the table fall back to
    // defaultIcon in iconPath.
    static const QMap<QString, QString> table = [] {
        static const char *const rows[][2] = {
            {"SCL", ":/Varnel/scl"},
            {"Header", ":/Varnel/header"},
            {"History", ":/Varnel/header"},
            {"Communication", ":/Varnel/communication"},
            {"SubNetwork", ":/Varnel/subnetwork"},
            {"IED", ":/Varnel/ied"},
            {"LDevice", ":/Varnel/ld"},
            {"DataTypeTemplates", ":/Varnel/DataTypeTemplates"},
            {"LN0", ":/Varnel/ln"},
            {"LN", ":/Varnel/ln"},
            {"DataSet", ":/Varnel/ds"},
            {"FCDA", ":/Varnel/fcda"},
            {"ReportControl", ":/Varnel/report"},
            {"EnumType", ":/Varnel/enumtype"},
            {"EnumVal", ":/Varnel/enumval"},
            {"Inputs", ":/Varnel/inputs"},
            {"GSEControl", ":/Varnel/gse"},
            {"SampledValueControl", ":/Varnel/smv"},
            {"LogControl", ":/Varnel/lg"},
            {"DOI", ":/Varnel/doi"},
            {"SDI", ":/Varnel/sdi"},
            {"DAI", ":/Varnel/dai"},
            {"LNodeType", ":/Varnel/lntype"},
            {"DO", ":/Varnel/do"},
            {"DOType", ":/Varnel/dotype"},
            {"SDO", ":/Varnel/sdo"},
            {"DA", ":/Varnel/da"},
            {"DAType", ":/Varnel/datype"},
            {"BDA", ":/Varnel/bda"},
        };
        QMap<QString, QString> t;
        for (const auto &row : rows)
            t.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
        return t;
    }();
    return table;
}

// One QIcon per path: a tree of a large SCD holds hundreds of thousands of items,
// and each would otherwise load its own copy of the image.
QIcon iconFor(const QString &path)
{
    static QHash<QString, QIcon> cache; // GUI thread only
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QIcon(path));
    // On a miss, insert returns an iterator to the new entry, so both paths read the cached icon
    // here.
    return it.value();
}

} // namespace

XmlTreeItem::XmlTreeItem(QTreeWidget *tree, XmlObject *element)
    : QTreeWidgetItem(tree, QTreeWidgetItem::Type)
    , object(element)
{
    refresh();
    // With a null tree the item has no widget and stays collapsed.
    if (treeWidget())
        setExpanded(true);
}

XmlTreeItem::XmlTreeItem(QTreeWidgetItem *parentItem, XmlObject *element)
    : QTreeWidgetItem(parentItem, QTreeWidgetItem::Type)
    , object(element)
{
    refresh();
}

XmlTreeItem::~XmlTreeItem() = default;

void XmlTreeItem::refresh()
{
    icons = iconTable(); // shared, not copied
    if (!object)
        return;
    const QString label = object->label();
    setText(0, label);
    if (label == QLatin1String("Val"))
        setText(1, valueText());
    setIcon(0, iconFor(iconPath()));
}

QString XmlTreeItem::valueText() const
{
    if (!object)
        return QString();
    // The enumeration type is reached through the parent's typeLink, not the Val itself. Example:
    // if that type's index maps the text "1" to a node whose text is "on", column 1 shows "on". An
    // unmapped text, or a missing parent or type link, shows "1".
    const XmlObject *type = object->parent ? object->parent->typeLink : nullptr;
    if (!type)
        return object->text;
    const XmlObject *literal = type->index.value(object->text);
    return literal ? literal->text : object->text;
}

QString XmlTreeItem::iconPath() const
{
    // An item without a node gets the default icon.
    if (!object)
        return defaultIcon;
    return icons.value(object->name, defaultIcon);
}
