#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamReader;
class XmlObject;
class XsAttrib;
class XsAttribGroup;
class XsChoice;
class XsAll;
class XsComplex;
class XsContent;
class XsElement;
class XsExtension;
class XsKey;
class XsKeyRef;
class XsRestriction;
class XsSequence;
class XsSimple;
class XsUnique;

// The schema model: the declarations of the compiled-in XSD set, filed flat by
// name (a later declaration of a name replaces the earlier one), and the index
// of the open document's data type templates. Not a validator.
//
// One model per process through instance(); further models may be built (tests
// read fixture files into their own) and resolve names only in their own maps.
// GUI thread only.
class XmlSchema
{
public:
    static XmlSchema *instance(); // created empty on first call, never freed

    XmlSchema();
    ~XmlSchema();
    XmlSchema(const XmlSchema &) = delete;
    XmlSchema &operator=(const XmlSchema &) = delete;

    // --- Loading ---------------------------------------------------------

    // Parses every regular file of dir (the compiled-in set by default) in
    // case-insensitive name order. Runs once per model; a later call does
    // nothing and repeats the result.
    // Returns false when no file was found, or a file could not be opened or
    // was not well-formed;
    // schemaFilesFound()/schemaFilesRead() tell how many.
    bool loadSchemas(const QString &dir = QStringLiteral(":/Schema/Resources"));
    int schemaFilesFound() const { return m_filesFound; }
    int schemaFilesRead() const { return m_filesRead; }

    // Reads one XSD file into the maps. False only when it cannot be opened;
    // malformed XML ends the file's reading early (with a warning naming the
    // line) and still returns true, keeping what was read before the error.
    bool parse(const QString &path);

    // Value of the current element's first attribute with this local name,
    // or a null string.
    static QString attributeValue(QXmlStreamReader *xml, const QString &name);

    // --- Queries (records stay owned by the model) -----------------------

    // Complex type filed under the element's declared type, else under
    // "t" + tag (anonymous types); none when neither exists.
    XsComplex *elementType(const QString &tag) const;
    XsSimple *simpleType(const QString &name) const;
    XsComplex *complexType(const QString &name) const;
    XsUnique *unique(const QString &name) const;
    // Copy of the LNodeType list for "lnType", DOType list for "DOType",
    // DAType list for "DAType"; empty for any other name.
    QList<XmlObject *> typeList(const QString &attributeName) const;

    // --- Data type template index of the open document -------------------

    // Indexes LNodeType, DOType, DAType, EnumType children and fills their
    // child index. Adds to what is indexed already. Any other child is reported
    // as "[Schema check]Warning: Unhandled type".
    void setDataTemplates(XmlObject *dataTypeTemplates);

    enum class UnhandledTypes { Silent, Report };
    // The one rebuild of the template index from a document: clears it, empties
    // each definition's child index and indexes the DataTypeTemplates of every
    // SCL root anew, so that it describes the document as it is now (edits,
    // pastes, imports). The document open reports the children that are no type
    // definition (Report); the checks and the import wizard rebuild silently, so
    // that a Private in the templates is reported once per document.
    void rebuildTemplateIndex(const QList<XmlObject *> &roots,
                              UnhandledTypes unhandled = UnhandledTypes::Silent);
    QHash<QString, XmlObject *> lnodeTypeHash() const { return lnodeTypeByKey; }
    QHash<QString, XmlObject *> doTypeHash() const { return doTypeById; }
    QHash<QString, XmlObject *> daTypeHash() const { return daTypeById; }
    QHash<QString, XmlObject *> enumTypeHash() const { return enumTypeById; }
    QList<XmlObject *> lnodeTypes() const { return lnodeTypeList; }
    QList<XmlObject *> doTypes() const { return doTypeList; }
    QList<XmlObject *> daTypes() const { return daTypeList; }
    QList<XmlObject *> enumTypes() const { return enumTypeList; }
    // First definition in document order whose "id" equals id (LNodeType:
    // lnClass not looked at), else none.
    XmlObject *findLNodeType(const QString &id) const;
    XmlObject *findDOType(const QString &id) const;
    XmlObject *findDAType(const QString &id) const;
    // Drops the hash entry under the element's key, whatever it holds, and
    // the element's first list occurrence. The element itself is untouched.
    void removeLNodeType(XmlObject *lnodeType);
    void removeDOType(XmlObject *doType);
    void removeDAType(XmlObject *daType);
    void removeEnumType(XmlObject *enumType);
    void clearTemplates();

    // New parentless DOI (name, desc " ") with the instance subtree of the
    // DOType (else DAType) id; none when neither exists. Caller owns it.
    XmlObject *doiObject(const QString &name, const QString &typeId);
    // Appends an SDI (child type found) or DAI with Val "ToDo" for each child
    // of type to parent. A type already being expanded on the current path is
    // left out (logged once per call), so self-containing types terminate.
    void buildInstance(XmlObject *type, XmlObject *parent);

    // --- Fields ------------------------------------------------------------
    // Template index: points into the open document, owns nothing.
    XmlObject *dataTypeTemplates = nullptr;
    QHash<QString, XmlObject *> lnodeTypeByKey; // id + "/" + lnClass
    QHash<QString, XmlObject *> doTypeById;
    QHash<QString, XmlObject *> daTypeById;
    QHash<QString, XmlObject *> enumTypeById;
    QList<XmlObject *> lnodeTypeList; // document order, duplicates kept
    QList<XmlObject *> doTypeList;
    QList<XmlObject *> daTypeList;
    QList<XmlObject *> enumTypeList;

    QString currentXsdPath; // names the file in messages only

    // Declarations; type names as written, prefix included.
    QMap<QString, XsSimple *> simpleTypes;
    QMap<QString, XsAttribGroup *> attributeGroups;
    QMap<QString, XsComplex *> complexTypes; // also anonymous ones as "t" + element name
    QMap<QString, XsElement *> elements;
    QMap<QString, XsAttrib *> attributes;
    QMap<QString, QString> elementTypes; // element name -> type, global and local declarations
    QMap<QString, XsUnique *> uniques;

private:
    template<typename T> T *create();
    void reportUnhandled(QXmlStreamReader *xml) const;
    void indexTemplates(XmlObject *dataTypeTemplates, UnhandledTypes unhandled);

    XsSimple *readSimple(QXmlStreamReader *xml);
    XsRestriction *readRestriction(QXmlStreamReader *xml);
    XsAttrib *readAttribute(QXmlStreamReader *xml);
    XsAttribGroup *readAttribGroup(QXmlStreamReader *xml);
    XsComplex *readComplex(QXmlStreamReader *xml);
    XsContent *readContent(QXmlStreamReader *xml, const char *tag);
    XsExtension *readContentExtension(QXmlStreamReader *xml);
    XsSequence *readSequence(QXmlStreamReader *xml);
    XsChoice *readChoice(QXmlStreamReader *xml);
    XsAll *readAll(QXmlStreamReader *xml);
    XsElement *readElement(QXmlStreamReader *xml);
    XsUnique *readUnique(QXmlStreamReader *xml);
    XsKey *readKey(QXmlStreamReader *xml);
    XsKeyRef *readKeyRef(QXmlStreamReader *xml);
    template<typename T>
    void readSelectorFields(QXmlStreamReader *xml, T *record, const char *endTag, bool stripAt);

    void buildInstance(XmlObject *type, XmlObject *parent, QSet<XmlObject *> &path,
                       QSet<XmlObject *> &reported);

    // Every record ever read, replaced ones included: the maps hold plain pointers.
    std::vector<std::shared_ptr<void>> m_records;
    bool m_loaded = false;
    bool m_loadResult = false;
    bool m_lastParseComplete = false; // the last parse() met no stream error
    int m_filesFound = 0;
    int m_filesRead = 0;
};
