#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class XmlTreeItem;

// One element of an SCL document. Plain data: every tree, editor, check and
// menu action reads and changes these fields directly.
class XmlObject
{
public:
    XmlObject() = default;
    XmlObject(const XmlObject &other); // deep copy of name, text, attributes, children
    XmlObject &operator=(const XmlObject &) = delete;
    ~XmlObject(); // deletes the subtree; does not unlink itself from parent

    // Value of the attribute, or a null string when absent. Never inserts.
    QString attribute(const QString &key) const;

    XmlObject *findChild(const QString &tag) const;
    XmlObject *findChildByAttribute(const QString &tag, const QString &key,
                                    const QString &value) const;
    // Depth-first pre-order over the descendants; this node is never a candidate.
    XmlObject *findDescendant(const QString &tag) const;
    XmlObject *findDescendantByAttribute(const QString &tag, const QString &key,
                                         const QString &value) const;
    XmlObject *findDescendantByAttributes(const QString &tag, const QStringList &keys,
                                          const QStringList &values) const;
    // prefix + lnClass + inst == lnName
    XmlObject *findDescendantByLnName(const QString &tag, const QString &lnName) const;

    // Short text by which trees, delete questions and change lines name the element.
    QString label() const;

    QString name;
    QString text; // character content exactly as read
    QList<XmlObject *> children; // owned
    QHash<QString, XmlObject *> index; // filled for template definitions only; not owning
    QMap<QString, QString> attributes; // "value" holds the trimmed text
    XmlObject *parent = nullptr;
    XmlObject *typeLink = nullptr; // not owned
    XmlTreeItem *treeItem = nullptr; // not owned
    int line = 0;
};

// Escapes & " < > for attribute values and element text (the writer always quotes with ").
QString escapeXml(const QString &text);
