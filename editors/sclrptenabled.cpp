/*
 * Configures a FamilyTable for ClientLN rows. The constructor fills a FamilySpec with the row and
 * record tags, the names of the owner form's up, down and delete buttons, and the four ClientLN
 * record keys, then hands it over once through setSpec.
 */
#include "sclrptenabled.h"

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclRptEnabled", "Message"),
    QT_TRANSLATE_NOOP("sclRptEnabled", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclRptEnabled", "Varnel"),
    QT_TRANSLATE_NOOP("sclRptEnabled", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclRptEnabled", "Ok"),
    QT_TRANSLATE_NOOP("sclRptEnabled", "Cancel"),
};
} // namespace

sclRptEnabled::sclRptEnabled(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclRptEnabled"};
    spec.rowTag = QStringLiteral("ClientLN");
    spec.upButton = QStringLiteral("CLnUpBtn");
    spec.downButton = QStringLiteral("CLnDownBtn");
    spec.deleteButton = QStringLiteral("CLnDeleteBtn");
    spec.recordTag = QStringLiteral("ClientLN");
    spec.recordKeys = QStringList{"iedName", "ldInst", "lnClass", "lnInst"};
    // The spec is moved into setSpec, so it must not be read after this line.
    setSpec(std::move(spec));
}
