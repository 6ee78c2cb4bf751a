/*
 * Sets up a FamilyTable for SampledValueControl rows, with SmvOpts as option tags and the owner
 * form's SmvUpBtn, SmvDownBtn and SmvDeleteBtn. A choices callback turns some attribute columns
 * into fixed lists.
 */
#include "sclsmvcontrol.h"

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclSMVControl", "Message"),
    QT_TRANSLATE_NOOP("sclSMVControl", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclSMVControl", "Varnel"),
    QT_TRANSLATE_NOOP("sclSMVControl", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclSMVControl", "Ok"),
    QT_TRANSLATE_NOOP("sclSMVControl", "Cancel"),
};
} // namespace

sclSMVControl::sclSMVControl(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclSMVControl"};
    spec.rowTag = QStringLiteral("SampledValueControl");
    spec.optionTags = QStringList{"SmvOpts"};
    spec.upButton = QStringLiteral("SmvUpBtn");
    spec.downButton = QStringLiteral("SmvDownBtn");
    spec.deleteButton = QStringLiteral("SmvDeleteBtn");
    spec.recordTag = QStringLiteral("SampledValueControl");
    spec.recordKeys = QStringList{"name", "datSet", "smvID", "confRev"};
    // Returns true when the key gets a fixed list. datSet offers the names of the DataSet siblings
    // of the row's SampledValueControl, and multicast offers true and false. Any other key returns
    // false and leaves choices untouched.
    spec.choices = [](XmlObject *child, const QString &key, QStringList *choices) {
        if (key == QLatin1String("datSet")) {
            *choices = TableSupport::dataSetNames(child);
            return true;
        }
        if (key == QLatin1String("multicast")) {
            *choices = QStringList{"true", "false"};
            return true;
        }
        return false;
    };
    setSpec(std::move(spec));
}
