/*
 * Binds an AddressTable to SMV elements in the sclSMV translation context; loadRows passes its row
 * number straight to loadElementRow.
 */
#include "sclsmv.h"

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclSMV", "Message"),
    QT_TRANSLATE_NOOP("sclSMV", "This is required key, Value can't be empty."),
};
} // namespace

sclSMV::sclSMV(QWidget *parent)
    : AddressTable(parent, QStringLiteral("SMV"), TableSupport::Site{"sclSMV"})
{
}

void sclSMV::loadRows(int row)
{
    loadElementRow(row);
}
