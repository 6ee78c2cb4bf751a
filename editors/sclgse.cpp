/*
 * Shows one GSE element as a table row. MinTime and MaxTime children go to their own value
 * columns; every other child goes to AddressTable's handling.
 */
#include "sclgse.h"

#include <model/xmlobject.h>

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclGSE", "Message"),
    QT_TRANSLATE_NOOP("sclGSE", "This is required key, Value can't be empty."),
};
} // namespace

sclGSE::sclGSE(QWidget *parent)
    : AddressTable(parent, QStringLiteral("GSE"), TableSupport::Site{"sclGSE"})
{
}

void sclGSE::loadRows(int row)
{
    loadElementRow(row);
}

void sclGSE::addChildColumns(XmlObject *child, int row)
{
    if (child->name == QLatin1String("MinTime") || child->name == QLatin1String("MaxTime"))
        addTimeColumns(child, row);
    else
        AddressTable::addChildColumns(child, row);
}

void sclGSE::addTimeColumns(XmlObject *child, int row)
{
    // A GSE without attributes shows no times.
    if (!element || element->attributes.isEmpty())
        return;
    // The column is named by the child's tag, and the cell is bound to the child itself, not to
    // the GSE.
    addCell(row, child->name, child->attribute(QStringLiteral("value")), child, false);
}
