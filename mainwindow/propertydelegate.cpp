/*
 * Supplies the editor widgets of the property table and moves text between them and the model.
 * createEditor reads a row's type, name and tag roles and tries three sources in order: first a
 * combo of the document's template ids for reference attributes, then an editor built from the
 * schema's simple or complex type or from a built-in XML Schema type, and finally a plain line
 * edit. Editors exchange only display text, so a value a combo does not list shows no selection
 * and is written back empty.
 */
#include "propertydelegate.h"

#include "dlgproperty.h"

#include <common/editorgeometry.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xscomplex.h>
#include <model/xssimple.h>

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QValidator>

#include <limits>

namespace {

// Decimal integer text, empty allowed (an optional attribute left out). A
// maximum of zero means unbounded, as xs:integer is.
class IntegerValidator : public QValidator
{
public:
    IntegerValidator(bool allowNegative, quint64 maximum, QObject *parent)
        : QValidator(parent), m_allowNegative(allowNegative), m_maximum(maximum)
    {
    }

    State validate(QString &input, int &) const override
    {
        // Group 1 captures the digits without their sign, so "-12" yields "12" and any bound
        // applies to the magnitude only.
        static const QRegularExpression signedDigits(QStringLiteral("^[+-]?(\\d*)$"));
        static const QRegularExpression unsignedDigits(QStringLiteral("^\\+?(\\d*)$"));
        // Checked before the pattern because the pattern would also match an empty string, leaving
        // digits empty and returning Intermediate, so an emptied optional field would not count as
        // finished.
        if (input.isEmpty())
            return Acceptable;
        const QRegularExpressionMatch match =
            (m_allowNegative ? signedDigits : unsignedDigits).match(input);
        if (!match.hasMatch())
            return Invalid;
        const QString digits = match.captured(1);
        if (digits.isEmpty())
            return Intermediate; // a lone sign
        // With a bound, input past it is Invalid and cannot be typed: for xs:unsignedInt,
        // "4294967296" fails, as does any digit string too long for toULongLong to report ok.
        if (m_maximum) {
            bool ok = false;
            const quint64 number = digits.toULongLong(&ok);
            if (!ok || number > m_maximum)
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_allowNegative;
    quint64 m_maximum;
};

// Not editable, so only the listed values can be chosen.
QComboBox *choiceCombo(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(items);
    return combo;
}

QLineEdit *patternEdit(QWidget *parent, const QString &pattern)
{
    // A pattern QRegExp cannot parse yields no editor here, rather than a validator that would
    // reject every input.
    const QRegExp regExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    if (!regExp.isValid()) {
        qWarning() << "pattern not usable, editing without it:" << pattern << regExp.errorString();
        // Null lets createTypedEditor fall back to a line edit without validation.
        return nullptr;
    }
    auto *edit = new QLineEdit(parent);
    edit->setValidator(new QRegExpValidator(regExp, edit));
    return edit;
}

} // namespace

PropertyDelegate::PropertyDelegate(QObject *parent) : QItemDelegate(parent) {}

QWidget *PropertyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const QString type = index.data(DlgProperty::TypeRole).toString();
    const QString name = index.data(DlgProperty::NameRole).toString();
    const QString tag = index.data(DlgProperty::TagRole).toString();
    // Reference attributes are checked before the declared type, so they always offer the
    // document's template ids when any exist, whatever their schema type.
    if (QWidget *editor = createReferenceEditor(parent, tag, name))
        return editor;
    return createTypedEditor(parent, type);
}

QWidget *PropertyDelegate::createReferenceEditor(QWidget *parent, const QString &tag,
                                                 const QString &name) const
{
    if (tag == QLatin1String("SubNetwork") && name == QLatin1String("type")) {
        return choiceCombo(parent, {QStringLiteral("8-MMS"), QStringLiteral("IECGOOSE"),
                                    QStringLiteral("SMV")});
    }
    // A DO's type attribute names a DOType template, so it is looked up under that key, while
    // lnType, DOType and DAType attributes use their own name as the key.
    QString key;
    if (tag == QLatin1String("DO") && name == QLatin1String("type"))
        key = QStringLiteral("DOType");
    else if (name == QLatin1String("lnType") || name == QLatin1String("DOType")
             || name == QLatin1String("DAType"))
        key = name;
    if (key.isEmpty())
        return nullptr;
    const QList<XmlObject *> types = XmlSchema::instance()->typeList(key);
    if (types.isEmpty())
        return nullptr; // no such templates in the document: the declared type decides
    QStringList ids;
    ids.reserve(types.size());
    for (const XmlObject *type : types)
        ids.append(type->attribute(QStringLiteral("id")));
    return choiceCombo(parent, ids);
}

QWidget *PropertyDelegate::createTypedEditor(QWidget *parent, const QString &typeName) const
{
    const XmlSchema *schema = XmlSchema::instance();
    QWidget *editor = nullptr;
    // Simple types are tried first; a name the schema knows neither as simple nor as complex is
    // treated as built-in.
    if (schema->simpleType(typeName))
        editor = createSimpleTypeEditor(parent, typeName);
    else if (schema->complexType(typeName))
        editor = createPatternEditor(parent, typeName);
    else
        editor = createBuiltinTypeEditor(parent, typeName);
    // A known type that yields no editor (no enumeration, no pattern, or an unusable pattern)
    // still gets a free-text field.
    if (!editor)
        editor = new QLineEdit(parent);
    return editor;
}

QWidget *PropertyDelegate::createSimpleTypeEditor(QWidget *parent, const QString &typeName) const
{
    const XsSimple *simple = XmlSchema::instance()->simpleType(typeName);
    if (!simple)
        return nullptr;
    // Enumerations take precedence over a pattern and give a fixed choice.
    const QStringList enumerations = simple->allEnumerations();
    if (!enumerations.isEmpty())
        return choiceCombo(parent, enumerations);
    const QString pattern = simple->pattern();
    if (!pattern.isEmpty())
        return patternEdit(parent, pattern);
    return nullptr;
}

QWidget *PropertyDelegate::createPatternEditor(QWidget *parent, const QString &typeName) const
{
    const XsComplex *complex = XmlSchema::instance()->complexType(typeName);
    if (!complex)
        return nullptr;
    const QString pattern = complex->pattern();
    return pattern.isEmpty() ? nullptr : patternEdit(parent, pattern);
}

QWidget *PropertyDelegate::createBuiltinTypeEditor(QWidget *parent, const QString &typeName) const
{
    if (typeName == QLatin1String("xs:boolean"))
        return choiceCombo(parent, {QStringLiteral("true"), QStringLiteral("false")});
    // Line edits rather than spin boxes: the whole range of the type fits, and
    // an optional number can stay empty instead of becoming "0".
    if (typeName == QLatin1String("xs:unsignedInt")) {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(
            new IntegerValidator(false, std::numeric_limits<quint32>::max(), edit));
        return edit;
    }
    if (typeName == QLatin1String("xs:integer")) {
        auto *edit = new QLineEdit(parent);
        // A zero bound skips the numeric check, so a signed digit string of any length is
        // accepted.
        edit->setValidator(new IntegerValidator(true, 0, edit));
        return edit;
    }
    return nullptr;
}

void PropertyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    // findText returns -1 for text not among the items, which leaves the combo with no selection.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PropertyDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    // A combo with no selection writes an empty string, clearing a value it does not list; editors
    // of any other kind leave the model unchanged.
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentIndex() < 0 ? QString() : combo->currentText();
    else
        return;
    model->setData(index, text, Qt::EditRole);
}

// The global qualifier calls the shared helper instead of recursing into this member of the same
// name.
void PropertyDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    ::updateEditorGeometry(editor, option);
}
