/*
 * Configures the family table to list a device's logical nodes and reports changes to them. The
 * rows callback takes each child whose name contains "LN". The required rule exempts an LN0's
 * inst, and the fill adds an empty prefix to an LN0 after the shared schema fill. The three button
 * slots wrap the family's move and delete and emit nodesChanged only when those report a change.
 */
#include "scllogicnode.h"

#include <model/xmlobject.h>

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclLogicNode", "Message"),
    QT_TRANSLATE_NOOP("sclLogicNode", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclLogicNode", "Varnel"),
    QT_TRANSLATE_NOOP("sclLogicNode", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclLogicNode", "Ok"),
    QT_TRANSLATE_NOOP("sclLogicNode", "Cancel"),
};

bool isLn0Inst(const XmlObject *element, const QString &key)
{
    return element->name == QLatin1String("LN0") && key == QLatin1String("inst");
}
} // namespace

sclLogicNode::sclLogicNode(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclLogicNode"};
    spec.rows = [](XmlObject *device) {
        QList<XmlObject *> nodes;
        for (XmlObject *child : qAsConst(device->children)) {
            // A substring test, not equality, so both "LN0" and "LN" children qualify.
            if (child->name.contains(QLatin1String("LN")))
                nodes.append(child);
        }
        return nodes;
    };
    spec.upButton = QStringLiteral("LnUpBtn");
    spec.downButton = QStringLiteral("LnDownBtn");
    spec.deleteButton = QStringLiteral("LnDeleteBtn");
    spec.recordTag = QStringLiteral("LN"); // for an LN0 as well
    spec.recordKeys = QStringList{"lnClass", "lnType", "inst", "desc"};
    spec.required = [](XmlObject *element, const QString &key) {
        // For an LN0 with key "inst" this is false whatever the schema says; an LN's inst defers
        // to isRequiredAttribute.
        return !isLn0Inst(element, key) && TableSupport::isRequiredAttribute(element, key);
    };
    spec.fill = &sclLogicNode::fillSchemaAttributes;
    setSpec(std::move(spec));
}

bool sclLogicNode::fillSchemaAttributes(XmlObject *element)
{
    // A failed schema fill returns false before prefix is touched; an LN0 that already has a
    // prefix keeps its value.
    if (!TableSupport::fillSchemaAttributes(element))
        return false;
    if (element->name == QLatin1String("LN0") && !element->attributes.contains(QStringLiteral("prefix")))
        element->attributes.insert(QStringLiteral("prefix"), QString());
    return true;
}

void sclLogicNode::slotUpBtn()
{
    // move is true only when the row found a place, so a move at the top emits nothing.
    if (move(-1))
        emit nodesChanged();
}

void sclLogicNode::slotDownBtn()
{
    if (move(1))
        emit nodesChanged();
}

void sclLogicNode::slotDeleteBtn()
{
    // False after a Cancel, so no signal follows.
    if (deleteCurrent())
        emit nodesChanged();
}
