/*
 * Builds an in-memory model of the XSD files in one directory and indexes the data type templates
 * of a loaded SCL document. Each readX method is entered with the reader on its start tag and
 * takes that tag's attributes first. It then pulls tokens until its own end tag, handing child
 * start tags to nested readers that return with the reader on their own end tag. Every record is
 * made through create() and kept alive by m_records, and top-level declarations and anonymous
 * complex types are filed in name-keyed tables queried by elementType(), simpleType(),
 * complexType() and unique(). Separately, indexTemplates() fills per-definition child indexes and
 * type lists over a DataTypeTemplates node, which the find, remove and buildInstance() methods
 * rely on.
 */
#include "xmlschema.h"

#include "xmlobject.h"
#include "xsall.h"
#include "xsany.h"
#include "xsanyattribute.h"
#include "xsattrib.h"
#include "xsattribgroup.h"
#include "xschoice.h"
#include "xscomplex.h"
#include "xscontent.h"
#include "xselement.h"
#include "xsextension.h"
#include "xskey.h"
#include "xskeyref.h"
#include "xsrestriction.h"
#include "xssequence.h"
#include "xssimple.h"
#include "xsunique.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <new>

namespace {

// Every reader loop also ends at the end of input or on a stream error, so a
// truncated or malformed file cannot keep a reader waiting for its end tag.
bool more(const QXmlStreamReader *xml)
{
    return !xml->atEnd() && !xml->hasError();
}

// Compares the local name only, so the prefix of the end tag is not checked; each reader uses this
// to stop on its own end tag.
bool endsAt(const QXmlStreamReader *xml, const char *tag)
{
    return xml->isEndElement() && xml->name() == QLatin1String(tag);
}

// Tags stepped over without any report, both in the top-level loop of parse() and inside
// reportUnhandled().
bool isIgnored(const QStringRef &tag)
{
    return tag == QLatin1String("schema") || tag == QLatin1String("annotation")
        || tag == QLatin1String("documentation") || tag == QLatin1String("include");
}

QString attributeKey(const XmlObject *node, const char *key)
{
    return node->attribute(QLatin1String(key));
}

// Key of lnodeTypeByKey: the id and lnClass attributes joined by a slash, so id LLN0_A with
// lnClass LLN0 gives LLN0_A/LLN0.
QString lnodeTypeKey(const XmlObject *lnodeType)
{
    return attributeKey(lnodeType, "id") + QLatin1Char('/') + attributeKey(lnodeType, "lnClass");
}

// Linear search in list order; the first node whose id attribute matches wins, and null comes back
// when none does.
XmlObject *firstWithId(const QList<XmlObject *> &list, const QString &id)
{
    for (XmlObject *node : list) {
        if (attributeKey(node, "id") == id)
            return node;
    }
    return nullptr;
}

} // namespace

// Made on the first call with non-throwing new, so an allocation failure reaches Q_CHECK_PTR
// instead of throwing; the function-local static then hands the same object to every later call.
XmlSchema *XmlSchema::instance()
{
    static XmlSchema *schema = nullptr;
    if (!schema) {
        schema = new (std::nothrow) XmlSchema;
        Q_CHECK_PTR(schema);
    }
    return schema;
}

XmlSchema::XmlSchema() = default;
XmlSchema::~XmlSchema() = default;

// Every schema record is made here: the shared pointer in m_records keeps it alive, and the raw
// pointer returned stays valid as long as m_records holds it.
template<typename T>
T *XmlSchema::create()
{
    auto record = std::make_shared<T>();
    m_records.push_back(record);
    return record.get();
}

bool XmlSchema::loadSchemas(const QString &dir)
{
    // Only the first call reads anything; later calls return that first result even when given
    // another directory.
    if (m_loaded)
        return m_loadResult;
    // Every regular file is parsed whatever its extension, in name order ignoring case;
    // subdirectories are not entered.
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_filesFound = files.size();
    for (const QFileInfo &file : files) {
        // A file counts as read only when it opened and its stream ended without error.
        if (parse(file.absoluteFilePath()) && m_lastParseComplete)
            ++m_filesRead;
    }
    m_loaded = true;
    // Example: three files with one malformed gives 2 of 3 read and false; an empty directory
    // gives false as well.
    m_loadResult = m_filesFound > 0 && m_filesRead == m_filesFound;
    return m_loadResult;
}

// Returns false only when the file cannot be opened; currentXsdPath is set first so
// reportUnhandled() can name the file in its messages.
bool XmlSchema::parse(const QString &path)
{
    currentXsdPath = path;
    m_lastParseComplete = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote()
            << QCoreApplication::translate("QObject", "[Schema check]ReadOnly open file %1 failed.")
                   .arg(path);
        return false;
    }
    QXmlStreamReader reader(&file);
    QXmlStreamReader *xml = &reader;
    while (more(xml)) {
        xml->readNext();
        // Content of ignored, unhandled and foreign tags is visited as if it
        // stood at the top level.
        if (!xml->isStartElement() || xml->prefix() != QLatin1String("xs"))
            continue;
        // Each branch hands the reader, still on the start tag, to a reader that returns on the
        // matching end tag, then files the record under its name attribute.
        const QStringRef tag = xml->name();
        if (tag == QLatin1String("simpleType")) {
            XsSimple *simple = readSimple(xml);
            simpleTypes.insert(simple->name, simple);
        } else if (tag == QLatin1String("attributeGroup")) {
            XsAttribGroup *group = readAttribGroup(xml);
            attributeGroups.insert(group->name, group);
        } else if (tag == QLatin1String("complexType")) {
            XsComplex *complex = readComplex(xml);
            complexTypes.insert(complex->name, complex);
        } else if (tag == QLatin1String("element")) {
            XsElement *element = readElement(xml);
            elements.insert(element->name, element);
        } else if (tag == QLatin1String("attribute")) {
            XsAttrib *attribute = readAttribute(xml);
            attributes.insert(attribute->name, attribute);
        } else if (!isIgnored(tag)) {
            reportUnhandled(xml);
        }
    }
    // The declarations before the error stay filed; the file still counts as
    // parsed, but loadSchemas() no longer reports the set as complete.
    m_lastParseComplete = !xml->hasError();
    if (xml->hasError()) {
        qWarning().noquote()
            << QCoreApplication::translate("QObject", "[Schema check]XSD File %1:%2 is not well-formed: %3")
                   .arg(path)
                   .arg(xml->lineNumber())
                   .arg(xml->errorString());
    }
    file.close();
    return true;
}

// Matches the attribute's local name, ignoring any prefix; an absent attribute gives a null
// QString, which callers store as it is.
QString XmlSchema::attributeValue(QXmlStreamReader *xml, const QString &name)
{
    const QXmlStreamAttributes attrs = xml->attributes();
    for (const QXmlStreamAttribute &attr : attrs) {
        if (attr.name() == name)
            return attr.value().toString();
    }
    return QString();
}

// Debug output only; reading carries on into the descendants of the unhandled tag, which the
// caller's loop meets as ordinary tokens.
void XmlSchema::reportUnhandled(QXmlStreamReader *xml) const
{
    if (isIgnored(xml->name()))
        return;
    qDebug().noquote() << QStringLiteral("[Schema check]XSD File %1:%2 %3 unhandled")
                              .arg(currentXsdPath)
                              .arg(xml->lineNumber())
                              .arg(xml->name());
}

// Entered on an xs:simpleType start tag, at the top level or nested in an attribute or element.
XsSimple *XmlSchema::readSimple(QXmlStreamReader *xml)
{
    auto *simple = create<XsSimple>();
    simple->schema = this;
    simple->name = attributeValue(xml, QStringLiteral("name"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            // memberTypes is split on single spaces with empty parts dropped, so a value with two
            // spaces between A and B still gives just A and B; a later restriction replaces an
            // earlier one.
            if (tag == QLatin1String("union"))
                simple->memberTypes = attributeValue(xml, QStringLiteral("memberTypes"))
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else if (tag == QLatin1String("restriction"))
                simple->restriction = readRestriction(xml);
            else
                reportUnhandled(xml);
        }
        // Checked on every token after the start-tag branch, so an end tag left by a nested reader
        // stops this loop only when it is a simpleType end.
        if (endsAt(xml, "simpleType"))
            break;
    }
    return simple;
}

// Facet values stay raw strings; enumerations append in document order, while each other facet
// keeps the last value met.
XsRestriction *XmlSchema::readRestriction(QXmlStreamReader *xml)
{
    auto *restriction = create<XsRestriction>();
    restriction->base = attributeValue(xml, QStringLiteral("base"));
    const QString value = QStringLiteral("value");
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("enumeration"))
                restriction->enumerations.append(attributeValue(xml, value));
            else if (tag == QLatin1String("pattern"))
                restriction->pattern = attributeValue(xml, value);
            else if (tag == QLatin1String("minLength"))
                restriction->minLength = attributeValue(xml, value);
            else if (tag == QLatin1String("maxLength"))
                restriction->maxLength = attributeValue(xml, value);
            else if (tag == QLatin1String("minInclusive"))
                restriction->minInclusive = attributeValue(xml, value);
            else if (tag == QLatin1String("attribute"))
                restriction->attributes.append(readAttribute(xml));
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, "restriction"))
            break;
    }
    return restriction;
}

// name, type and use stay raw strings; a self-closing attribute yields its end tag on the first
// readNext(), which the check below matches at once.
XsAttrib *XmlSchema::readAttribute(QXmlStreamReader *xml)
{
    auto *attribute = create<XsAttrib>();
    attribute->name = attributeValue(xml, QStringLiteral("name"));
    attribute->type = attributeValue(xml, QStringLiteral("type"));
    attribute->use = attributeValue(xml, QStringLiteral("use"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            if (xml->name() == QLatin1String("simpleType"))
                attribute->simpleType = readSimple(xml);
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, "attribute"))
            break;
    }
    return attribute;
}

XsAttribGroup *XmlSchema::readAttribGroup(QXmlStreamReader *xml)
{
    auto *group = create<XsAttribGroup>();
    group->schema = this;
    group->name = attributeValue(xml, QStringLiteral("name"));
    // A group that only references another carries no name, so it is named after the group it
    // references.
    if (group->name.isEmpty())
        group->name = attributeValue(xml, QStringLiteral("ref"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("attribute")) {
                group->attributes.append(readAttribute(xml));
            } else if (tag == QLatin1String("attributeGroup")) {
                // The nested reader stops on its own end tag, which bears our name.
                group->groups.append(readAttribGroup(xml));
                // Without this the check below would match that end tag and end this group after
                // its first nested group.
                continue;
            } else {
                reportUnhandled(xml);
            }
        }
        if (endsAt(xml, "attributeGroup"))
            break;
    }
    return group;
}

// Entered on xs:complexType, either at the top level or anonymous inside readElement(); abstract
// is kept as its raw string.
XsComplex *XmlSchema::readComplex(QXmlStreamReader *xml)
{
    auto *complex = create<XsComplex>();
    complex->schema = this;
    complex->name = attributeValue(xml, QStringLiteral("name"));
    complex->abstract = attributeValue(xml, QStringLiteral("abstract"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("complexContent")) {
                complex->content = readContent(xml, "complexContent");
            } else if (tag == QLatin1String("simpleContent")) {
                complex->content = readContent(xml, "simpleContent");
            } else if (tag == QLatin1String("attribute")) {
                complex->attributes.append(readAttribute(xml));
            } else if (tag == QLatin1String("sequence")) {
                complex->sequence = readSequence(xml);
            } else if (tag == QLatin1String("anyAttribute")) {
                // Recorded from its attributes alone; a later anyAttribute replaces this one.
                auto *any = create<XsAnyAttribute>();
                any->nameSpace = attributeValue(xml, QStringLiteral("namespace"));
                any->processContents = attributeValue(xml, QStringLiteral("processContents"));
                complex->anyAttribute = any;
            } else if (tag == QLatin1String("element")) {
                complex->elements.append(readElement(xml));
            } else if (tag == QLatin1String("all")) {
                complex->all = readAll(xml);
            } else if (tag == QLatin1String("attributeGroup")) {
                complex->attributeGroups.append(readAttribGroup(xml));
            } else {
                reportUnhandled(xml);
            }
        }
        if (endsAt(xml, "complexType"))
            break;
    }
    return complex;
}

// tag is the end tag to stop on, complexContent or simpleContent, since both share this reader.
XsContent *XmlSchema::readContent(QXmlStreamReader *xml, const char *tag)
{
    auto *content = create<XsContent>();
    content->mixed = attributeValue(xml, QStringLiteral("mixed"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef child = xml->name();
            if (child == QLatin1String("extension"))
                content->extension = readContentExtension(xml);
            else if (child == QLatin1String("attribute"))
                content->attributes.append(readAttribute(xml));
            else if (child == QLatin1String("restriction"))
                content->restriction = readRestriction(xml);
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, tag))
            break;
    }
    return content;
}

XsExtension *XmlSchema::readContentExtension(QXmlStreamReader *xml)
{
    auto *extension = create<XsExtension>();
    extension->base = attributeValue(xml, QStringLiteral("base"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("attribute"))
                extension->attributes.append(readAttribute(xml));
            else if (tag == QLatin1String("attributeGroup"))
                extension->attributeGroups.append(attributeValue(xml, QStringLiteral("ref")));
            else if (tag == QLatin1String("sequence"))
                extension->sequence = readSequence(xml);
            else if (tag == QLatin1String("element"))
                extension->elements.append(readElement(xml));
            else if (tag == QLatin1String("choice"))
                extension->choice = readChoice(xml);
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, "extension"))
            break;
    }
    return extension;
}

// Only one xs:any is kept per sequence; a later one replaces it, while elements append in order.
XsSequence *XmlSchema::readSequence(QXmlStreamReader *xml)
{
    auto *sequence = create<XsSequence>();
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("element")) {
                sequence->elements.append(readElement(xml));
            } else if (tag == QLatin1String("any")) {
                auto *any = create<XsAny>();
                any->nameSpace = attributeValue(xml, QStringLiteral("namespace"));
                any->processContents = attributeValue(xml, QStringLiteral("processContents"));
                any->minOccurs = attributeValue(xml, QStringLiteral("minOccurs"));
                any->maxOccurs = attributeValue(xml, QStringLiteral("maxOccurs"));
                sequence->any = any;
            } else {
                reportUnhandled(xml);
            }
        }
        if (endsAt(xml, "sequence"))
            break;
    }
    return sequence;
}

XsChoice *XmlSchema::readChoice(QXmlStreamReader *xml)
{
    auto *choice = create<XsChoice>();
    choice->minOccurs = attributeValue(xml, QStringLiteral("minOccurs"));
    choice->maxOccurs = attributeValue(xml, QStringLiteral("maxOccurs"));
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            if (xml->name() == QLatin1String("element"))
                choice->elements.append(readElement(xml));
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, "choice"))
            break;
    }
    return choice;
}

XsAll *XmlSchema::readAll(QXmlStreamReader *xml)
{
    auto *all = create<XsAll>();
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            if (xml->name() == QLatin1String("element"))
                all->elements.append(readElement(xml));
            else
                reportUnhandled(xml);
        }
        if (endsAt(xml, "all"))
            break;
    }
    return all;
}

XsElement *XmlSchema::readElement(QXmlStreamReader *xml)
{
    auto *element = create<XsElement>();
    element->name = attributeValue(xml, QStringLiteral("name"));
    element->ref = attributeValue(xml, QStringLiteral("ref"));
    element->type = attributeValue(xml, QStringLiteral("type"));
    element->minOccurs = attributeValue(xml, QStringLiteral("minOccurs"));
    element->maxOccurs = attributeValue(xml, QStringLiteral("maxOccurs"));
    // Every element with both a name and a type records the pair in elementTypes, nested
    // declarations included, for elementType() to look up.
    if (!element->name.isEmpty() && !element->type.isEmpty())
        elementTypes.insert(element->name, element->type);
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("complexType")) {
                XsComplex *complex = readComplex(xml);
                // An anonymous complex type is named t plus the element name, so Header gives
                // tHeader, and is filed in complexTypes so elementType() finds it by the same
                // rule.
                if (complex->name.isEmpty())
                    complex->name = QStringLiteral("t%1").arg(element->name);
                element->complexType = complex;
                complexTypes.insert(complex->name, complex);
            } else if (tag == QLatin1String("unique")) {
                // Only one xs:unique is kept per element; keys and keyrefs accumulate in order.
                element->unique = readUnique(xml);
            } else if (tag == QLatin1String("key")) {
                element->keys.append(readKey(xml));
            } else if (tag == QLatin1String("keyref")) {
                element->keyrefs.append(readKeyRef(xml));
            } else if (tag == QLatin1String("simpleType")) {
                element->simpleType = readSimple(xml);
            } else {
                reportUnhandled(xml);
            }
        }
        if (endsAt(xml, "element"))
            break;
    }
    return element;
}

// xs:unique, xs:key and xs:keyref share their content: one selector, some fields.
template<typename T>
void XmlSchema::readSelectorFields(QXmlStreamReader *xml, T *record, const char *endTag,
                                   bool stripAt)
{
    // stripAt removes every @ from a field path, so @name becomes name; only readUnique() asks for
    // it. The selector keeps the last value, fields append in order.
    const QString xpath = QStringLiteral("xpath");
    while (more(xml)) {
        xml->readNext();
        if (xml->isStartElement()) {
            const QStringRef tag = xml->name();
            if (tag == QLatin1String("selector")) {
                record->selector = attributeValue(xml, xpath);
            } else if (tag == QLatin1String("field")) {
                QString field = attributeValue(xml, xpath);
                if (stripAt)
                    field.remove(QLatin1Char('@'));
                record->fields.append(field);
            } else {
                reportUnhandled(xml);
            }
        }
        if (endsAt(xml, endTag))
            break;
    }
}

XsUnique *XmlSchema::readUnique(QXmlStreamReader *xml)
{
    auto *unique = create<XsUnique>();
    unique->name = attributeValue(xml, QStringLiteral("name"));
    // Filed in uniques under its name before its content is read, unlike keys and keyrefs, which
    // are reachable only through their element.
    uniques.insert(unique->name, unique);
    readSelectorFields(xml, unique, "unique", true);
    return unique;
}

XsKey *XmlSchema::readKey(QXmlStreamReader *xml)
{
    auto *key = create<XsKey>();
    key->name = attributeValue(xml, QStringLiteral("name"));
    readSelectorFields(xml, key, "key", false);
    return key;
}

XsKeyRef *XmlSchema::readKeyRef(QXmlStreamReader *xml)
{
    auto *keyRef = create<XsKeyRef>();
    keyRef->name = attributeValue(xml, QStringLiteral("name"));
    keyRef->refer = attributeValue(xml, QStringLiteral("refer"));
    readSelectorFields(xml, keyRef, "keyref", false);
    return keyRef;
}

// Uses the element's declared type when one was recorded, else the anonymous-type name
// readElement() gives, so tag Header with no entry looks up tHeader; null when neither is filed.
XsComplex *XmlSchema::elementType(const QString &tag) const
{
    const auto it = elementTypes.constFind(tag);
    const QString typeName = it != elementTypes.constEnd() ? it.value() : QStringLiteral("t%1").arg(tag);
    return complexTypes.value(typeName);
}

XsSimple *XmlSchema::simpleType(const QString &name) const
{
    return simpleTypes.value(name);
}

XsComplex *XmlSchema::complexType(const QString &name) const
{
    return complexTypes.value(name);
}

XsUnique *XmlSchema::unique(const QString &name) const
{
    return uniques.value(name);
}

// Only these three attribute names have lists; any other name, enumeration types included, gives
// an empty list.
QList<XmlObject *> XmlSchema::typeList(const QString &attributeName) const
{
    if (attributeName == QLatin1String("lnType"))
        return lnodeTypeList;
    if (attributeName == QLatin1String("DOType"))
        return doTypeList;
    if (attributeName == QLatin1String("DAType"))
        return daTypeList;
    return {};
}

// Adds to the current tables and lists without clearing them; rebuildTemplateIndex() clears before
// indexing.
void XmlSchema::setDataTemplates(XmlObject *templates)
{
    indexTemplates(templates, UnhandledTypes::Report);
}

// Clears every table, then indexes each DataTypeTemplates child of each SCL root in order,
// skipping null and non-SCL roots; dataTypeTemplates ends on the last one indexed, or null when
// there is none.
void XmlSchema::rebuildTemplateIndex(const QList<XmlObject *> &roots, UnhandledTypes unhandled)
{
    clearTemplates();
    for (XmlObject *root : roots) {
        if (!root || root->name != QLatin1String("SCL"))
            continue;
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name != QLatin1String("DataTypeTemplates"))
                continue;
            // indexTemplates() only inserts into each index, so it has to be emptied first.
            for (XmlObject *definition : qAsConst(child->children))
                definition->index.clear(); // filled anew, without children deleted since
            indexTemplates(child, unhandled);
        }
    }
}

// dataTypeTemplates is set even to null; each definition's index maps child attributes to children
// so a child can be found by name, by type or, for enumerations, by text and ord.
void XmlSchema::indexTemplates(XmlObject *templates, UnhandledTypes unhandled)
{
    dataTypeTemplates = templates;
    if (!templates)
        return;
    const QString nameKey = QStringLiteral("name");
    const QString typeKey = QStringLiteral("type");
    for (XmlObject *definition : qAsConst(templates->children)) {
        const QString &tag = definition->name;
        if (tag == QLatin1String("LNodeType")) {
            for (XmlObject *child : qAsConst(definition->children)) {
                // Both keys are inserted even when empty, unlike DOType and DAType below, which
                // skip an empty type.
                definition->index.insert(child->attribute(nameKey), child);
                definition->index.insert(child->attribute(typeKey), child);
            }
            lnodeTypeByKey.insert(lnodeTypeKey(definition), definition);
            lnodeTypeList.append(definition);
        } else if (tag == QLatin1String("DOType") || tag == QLatin1String("DAType")) {
            for (XmlObject *child : qAsConst(definition->children)) {
                definition->index.insert(child->attribute(nameKey), child);
                const QString type = child->attribute(typeKey);
                if (!type.isEmpty())
                    definition->index.insert(type, child);
            }
            if (tag == QLatin1String("DOType")) {
                doTypeById.insert(attributeKey(definition, "id"), definition);
                doTypeList.append(definition);
            } else {
                daTypeById.insert(attributeKey(definition, "id"), definition);
                daTypeList.append(definition);
            }
        } else if (tag == QLatin1String("EnumType")) {
            for (XmlObject *child : qAsConst(definition->children)) {
                definition->index.insert(child->text, child);
                definition->index.insert(attributeKey(child, "ord"), child);
            }
            enumTypeById.insert(attributeKey(definition, "id"), definition);
            enumTypeList.append(definition);
        } else if (unhandled == UnhandledTypes::Report) {
            qDebug("[Schema check]Warning: Unhandled type");
        }
    }
}

// Searches the list rather than the id tables, so the first definition in list order with that id
// is returned; findDOType() and findDAType() work the same way.
XmlObject *XmlSchema::findLNodeType(const QString &id) const
{
    return firstWithId(lnodeTypeList, id);
}

XmlObject *XmlSchema::findDOType(const QString &id) const
{
    return firstWithId(doTypeList, id);
}

XmlObject *XmlSchema::findDAType(const QString &id) const
{
    return firstWithId(daTypeList, id);
}

// Forgets the definition in its table and list only; the node, its index and the document tree are
// left as they are, and removeOne drops just the first occurrence. The three removals below follow
// the same pattern.
void XmlSchema::removeLNodeType(XmlObject *lnodeType)
{
    if (!lnodeType)
        return;
    lnodeTypeByKey.remove(lnodeTypeKey(lnodeType));
    lnodeTypeList.removeOne(lnodeType);
}

void XmlSchema::removeDOType(XmlObject *doType)
{
    if (!doType)
        return;
    doTypeById.remove(attributeKey(doType, "id"));
    doTypeList.removeOne(doType);
}

void XmlSchema::removeDAType(XmlObject *daType)
{
    if (!daType)
        return;
    daTypeById.remove(attributeKey(daType, "id"));
    daTypeList.removeOne(daType);
}

void XmlSchema::removeEnumType(XmlObject *enumType)
{
    if (!enumType)
        return;
    enumTypeById.remove(attributeKey(enumType, "id"));
    enumTypeList.removeOne(enumType);
}

// Only pointers are dropped here; no node is deleted and each definition's index stays filled.
void XmlSchema::clearTemplates()
{
    lnodeTypeByKey.clear();
    doTypeById.clear();
    daTypeById.clear();
    enumTypeById.clear();
    lnodeTypeList.clear();
    doTypeList.clear();
    daTypeList.clear();
    enumTypeList.clear();
    dataTypeTemplates = nullptr;
}

// A DOType id is tried before a DAType id. The DOI returned has no parent set and is left to the
// caller; null when neither kind matches.
XmlObject *XmlSchema::doiObject(const QString &name, const QString &typeId)
{
    XmlObject *type = findDOType(typeId);
    if (!type)
        type = findDAType(typeId);
    if (!type) {
        qDebug().noquote() << QStringLiteral("Fail to find DOType %1").arg(typeId);
        return nullptr;
    }
    auto *doi = new XmlObject;
    doi->name = QStringLiteral("DOI");
    doi->attributes.insert(QStringLiteral("name"), name);
    doi->attributes.insert(QStringLiteral("desc"), QStringLiteral(" "));
    buildInstance(type, doi);
    return doi;
}

// path holds the types on the current chain of expansion; reported holds types already warned
// about, so each loop is reported once per top-level call.
void XmlSchema::buildInstance(XmlObject *type, XmlObject *parent)
{
    QSet<XmlObject *> path;
    QSet<XmlObject *> reported;
    buildInstance(type, parent, path, reported);
}

void XmlSchema::buildInstance(XmlObject *type, XmlObject *parent, QSet<XmlObject *> &path,
                              QSet<XmlObject *> &reported)
{
    // Without a parent nothing would own the new elements.
    if (!type || !parent)
        return;
    path.insert(type);
    const QString nameKey = QStringLiteral("name");
    const QString typeKey = QStringLiteral("type");
    for (const XmlObject *child : qAsConst(type->children)) {
        const QString childTypeId = child->attribute(typeKey);
        XmlObject *childType = findDOType(childTypeId);
        if (!childType)
            childType = findDAType(childTypeId);
        // Example: A holds x of type B and B holds y of type A; expanding A builds SDI x, and
        // inside it y is left out with a single warning.
        if (childType && path.contains(childType)) {
            if (!reported.contains(childType)) {
                reported.insert(childType);
                qWarning().noquote()
                    << QStringLiteral("Type %1 contains itself (through %2 of %3); left out of the instance")
                           .arg(childTypeId, child->attribute(nameKey), attributeKey(type, "id"));
            }
            continue;
        }
        // Attached to parent as it is made, so the instance keeps the order of the type's
        // children.
        auto *element = new XmlObject;
        element->parent = parent;
        parent->children.append(element);
        element->attributes.insert(nameKey, child->attributes.value(nameKey));
        if (childType) {
            element->name = QStringLiteral("SDI");
            buildInstance(childType, element, path, reported);
        } else {
            element->name = QStringLiteral("DAI");
            auto *val = new XmlObject;
            val->name = QStringLiteral("Val");
            val->text = QStringLiteral("ToDo");
            val->parent = element;
            element->children.append(val);
        }
    }
    // Taken off the path on return, so a type used by two siblings is expanded under each and only
    // true loops are cut.
    path.remove(type);
}
