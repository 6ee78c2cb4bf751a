#include "datareference.h"

#include <model/xmlobject.h>

#include <QStringList>

namespace DataReference {

namespace {

const QString tagIed = QStringLiteral("IED");
const QString tagLDevice = QStringLiteral("LDevice");
const QString tagDoi = QStringLiteral("DOI");
const QString keyName = QStringLiteral("name");
const QString keyInst = QStringLiteral("inst");

// Pre-order, whatever the tag, prefix + lnClass + inst == lnName.
XmlObject *findAnyByLnName(const XmlObject *node, const QString &lnName)
{
    for (XmlObject *child : node->children) {
        if (child->attribute(QStringLiteral("prefix")) + child->attribute(QStringLiteral("lnClass"))
                + child->attribute(keyInst)
            == lnName)
            return child;
        if (XmlObject *found = findAnyByLnName(child, lnName))
            return found;
    }
    return nullptr;
}

// The node that reference's ldInst, lnClass, lnInst and prefix name within ied.
const XmlObject *findNamedLogicalNode(const XmlObject *ied, const XmlObject *reference)
{
    const XmlObject *ld = ied->findDescendantByAttribute(tagLDevice, keyInst,
                                                         reference->attribute(QStringLiteral("ldInst")));
    if (!ld)
        return nullptr;
    return findLogicalNode(ld, reference->attribute(QStringLiteral("lnClass")),
                           reference->attribute(QStringLiteral("lnInst")),
                           reference->attribute(QStringLiteral("prefix")));
}

void collectLogicalDevices(const XmlObject *element, QList<XmlObject *> *devices)
{
    for (XmlObject *child : element->children) {
        if (child->name == tagLDevice)
            devices->append(child);
        else
            collectLogicalDevices(child, devices);
    }
}

} // namespace

XmlObject *selfOrAncestor(XmlObject *node, const QString &tag)
{
    while (node && node->name != tag)
        node = node->parent;
    return node;
}

XmlObject *findLogicalNode(const XmlObject *ld, const QString &lnClass, const QString &lnInst,
                           const QString &prefix)
{
    const QStringList keys{QStringLiteral("lnClass"), keyInst, QStringLiteral("prefix")};
    const QStringList values{lnClass, lnInst, prefix};
    if (XmlObject *ln0 = ld->findDescendantByAttributes(QStringLiteral("LN0"), keys, values))
        return ln0;
    return ld->findDescendantByAttributes(QStringLiteral("LN"), keys, values);
}

XmlObject *findReferencedDataObject(XmlObject *fcda)
{
    const XmlObject *ied = selfOrAncestor(fcda, tagIed);
    if (!ied)
        return nullptr;
    const XmlObject *ln = findNamedLogicalNode(ied, fcda);
    if (!ln)
        return nullptr;
    const QStringList parts = fcda->attribute(QStringLiteral("doName")).split(QLatin1Char('.'));
    XmlObject *doi = ln->findDescendantByAttribute(tagDoi, keyName, parts.first());
    if (!doi || parts.size() < 2)
        return doi;
    return doi->findDescendantByAttribute(QStringLiteral("SDI"), keyName, parts.at(1));
}

XmlObject *findInternalDataObject(XmlObject *start, const QString &intAddr)
{
    if (intAddr.isEmpty())
        return nullptr;
    const QStringList parts = intAddr.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return nullptr;
    const QStringList pieces = parts.at(1).split(QLatin1Char('.'));
    if (pieces.size() < 2)
        return nullptr;
    const XmlObject *ied = selfOrAncestor(start, tagIed);
    if (!ied)
        return nullptr;
    const XmlObject *ld = ied->findDescendantByAttribute(tagLDevice, keyInst, parts.first());
    if (!ld)
        return nullptr;
    const XmlObject *ln = findAnyByLnName(ld, pieces.first());
    if (!ln)
        return nullptr;
    return ln->findDescendantByAttribute(tagDoi, keyName, pieces.at(1));
}

XmlObject *findExternalDataObject(XmlObject *extRef, QString *iedDesc, IedCache *cache)
{
    const XmlObject *root = selfOrAncestor(extRef, QStringLiteral("SCL"));
    if (!root)
        return nullptr;
    const QString iedName = extRef->attribute(QStringLiteral("iedName"));
    XmlObject *ied = nullptr;
    if (cache && cache->contains(iedName)) {
        ied = cache->value(iedName);
    } else {
        ied = root->findDescendantByAttribute(tagIed, keyName, iedName);
        if (cache)
            cache->insert(iedName, ied);
    }
    if (!ied)
        return nullptr;
    if (iedDesc)
        *iedDesc = ied->attribute(QStringLiteral("desc"));
    const XmlObject *ln = findNamedLogicalNode(ied, extRef);
    if (!ln)
        return nullptr;
    return ln->findDescendantByAttribute(tagDoi, keyName, extRef->attribute(QStringLiteral("doName")));
}

XmlObject *findDuDai(const XmlObject *dataObject)
{
    return dataObject->findDescendantByAttribute(QStringLiteral("DAI"), keyName, QStringLiteral("dU"));
}

QList<XmlObject *> logicalDevices(const XmlObject *element)
{
    QList<XmlObject *> devices;
    collectLogicalDevices(element, &devices);
    return devices;
}

} // namespace DataReference
