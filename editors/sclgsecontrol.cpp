/*
 * Configures the family table for GSEControl rows: the object names of its buttons, the attributes
 * of the log line and two choice columns.
 */
#include "sclgsecontrol.h"

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclGSEControl", "Message"),
    QT_TRANSLATE_NOOP("sclGSEControl", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclGSEControl", "Varnel"),
    QT_TRANSLATE_NOOP("sclGSEControl", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclGSEControl", "Ok"),
    QT_TRANSLATE_NOOP("sclGSEControl", "Cancel"),
};
} // namespace

sclGSEControl::sclGSEControl(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclGSEControl"};
    spec.rowTag = QStringLiteral("GSEControl");
    spec.upButton = QStringLiteral("GseUpBtn");
    spec.downButton = QStringLiteral("GseDownBtn");
    spec.deleteButton = QStringLiteral("GseDeleteBtn");
    spec.recordTag = QStringLiteral("GSEControl");
    // Log lines list these five values in this order.
    spec.recordKeys = QStringList{"name", "datSet", "type", "appID", "confRev"};
    // datSet offers the data set names found from the row's GSEControl, and type offers the two
    // listed values; every other key stays a value cell.
    spec.choices = [](XmlObject *child, const QString &key, QStringList *choices) {
        if (key == QLatin1String("datSet")) {
            *choices = TableSupport::dataSetNames(child);
            return true;
        }
        if (key == QLatin1String("type")) {
            *choices = QStringList{"GOOSE", "GSSE"};
            return true;
        }
        return false;
    };
    setSpec(std::move(spec));
}
