#include "scldataset.h"

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclDataSet", "Message"),
    QT_TRANSLATE_NOOP("sclDataSet", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclDataSet", "Varnel"),
    QT_TRANSLATE_NOOP("sclDataSet", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclDataSet", "Ok"),
    QT_TRANSLATE_NOOP("sclDataSet", "Cancel"),
};
} // namespace

sclDataSet::sclDataSet(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclDataSet"};
    spec.rowTag = QStringLiteral("DataSet");
    spec.upButton = QStringLiteral("DataSetUpBtn");
    spec.downButton = QStringLiteral("DataSetDownBtn");
    spec.deleteButton = QStringLiteral("DataSetDeleteBtn");
    spec.recordTag = QStringLiteral("DataSet");
    spec.recordKeys = QStringList{"name", "desc"};
    // The members of the deleted DataSet may be listed below: no row, no current
    // member, FCDA buttons disabled.
    spec.afterDelete = [this](XmlObject *) {
        if (auto *members = owner ? owner->findChild<FamilyTable *>(QStringLiteral("FcdaTableWidget"))
                                  : nullptr)
            members->emptyRows();
    };
    setSpec(std::move(spec));
}
