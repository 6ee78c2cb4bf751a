/*
 * Configures the family table for the LogControl rows of the chosen node. The spec names the row
 * tag and the TrgOps and OptFields children shown as option columns. It also names the three
 * buttons looked up on the owner's form and the keys recorded on a change. The choices callback
 * offers the node's data set names for datSet and true/false for logEna. Any other key gets no
 * list and false.
 */
#include "scllogcontrol.h"

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclLogControl", "Message"),
    QT_TRANSLATE_NOOP("sclLogControl", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclLogControl", "Varnel"),
    QT_TRANSLATE_NOOP("sclLogControl", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclLogControl", "Ok"),
    QT_TRANSLATE_NOOP("sclLogControl", "Cancel"),
};
} // namespace

sclLogControl::sclLogControl(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclLogControl"};
    spec.rowTag = QStringLiteral("LogControl");
    spec.optionTags = QStringList{"TrgOps", "OptFields"};
    spec.upButton = QStringLiteral("LogUpBtn");
    spec.downButton = QStringLiteral("LogDownBtn");
    spec.deleteButton = QStringLiteral("LogDeleteBtn");
    spec.recordTag = QStringLiteral("LogControl");
    spec.recordKeys = QStringList{"name", "datSet", "logName", "desc"};
    spec.choices = [](XmlObject *child, const QString &key, QStringList *choices) {
        if (key == QLatin1String("datSet")) {
            *choices = TableSupport::dataSetNames(child);
            return true;
        }
        if (key == QLatin1String("logEna")) {
            *choices = QStringList{"true", "false"};
            return true;
        }
        return false;
    };
    setSpec(std::move(spec));
}
