/*
 * Shows an Address element's P children as one row. The columns are rebuilt from nothing on each
 * load, between beginLoad and endLoad.
 */
#include "scladdress.h"

#include <model/xmlobject.h>

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclAddress", "Message"),
    QT_TRANSLATE_NOOP("sclAddress", "This is required key, Value can't be empty."),
};
} // namespace

sclAddress::sclAddress(QWidget *parent)
    : AddressTable(parent, QStringLiteral("Address"), TableSupport::Site{"sclAddress"})
{
}

void sclAddress::loadRows(int row)
{
    beginLoad();
    ColumnCount = 0;
    ColumnMap.clear();
    setColumnCount(0);
    if (element) {
        for (XmlObject *child : qAsConst(element->children)) {
            // Only children whose tag contains a capital P are shown, and each one sets the same
            // row count again.
            if (!child->name.contains(QLatin1Char('P')))
                continue;
            setRowCount(row);
            addParameter(child, row);
        }
    }
    endLoad();
}
