#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QProgressDialog;
class XmlObject;

// The checker of the open document: the semantic check (reference and
// repetition rules, reported as "[Semantic check]" log lines) and the
// DataTypeTemplates check (removes unused type definitions, reported as
// "[DataTypeTemplates check]" lines and "Modify record: " change lines).
// Every check returns true when it finds nothing. GUI thread only.
class XmlCheck
{
public:
    static XmlCheck *instance(); // created on first call, lives until exit

    XmlCheck();
    ~XmlCheck(); // frees the definitions the template check detached
    XmlCheck(const XmlCheck &) = delete;
    XmlCheck &operator=(const XmlCheck &) = delete;

    // Adds every LN and LN0 of the subtree (element included) under
    // lnType + "/" + lnClass; a later element takes over an existing key.
    void indexLogicalNodes(XmlObject *element);

    // --- Semantic check ---------------------------------------------------
    // Reads the document only. Rebuilds the schema model's template index
    // from the roots first, so the run sees the document as it is now.
    // progress: range set by the caller to XmlReader::count(roots); may be null.
    bool semanticValidate(const QList<XmlObject *> &roots, QProgressDialog *progress);
    bool semanticObjectValidate(XmlObject *element, QProgressDialog *progress);
    void semanticSubNetworkValidate(XmlObject *element);
    void semanticIEDValidate(XmlObject *element);
    void semanticLDeviceValidate(XmlObject *element);

    bool semanticConnectedAP(XmlObject *connectedAP, QString &detail);
    bool semanticAddressIP(XmlObject *p, QString &detail);
    bool semanticAddressMAC(XmlObject *p, QString &detail);
    bool semanticAddressAPPID(XmlObject *p, QString &detail);
    bool semanticIEDName(XmlObject *ied, QString &detail);

    bool semanticLnType(XmlObject *ln, QString &detail);
    bool semanticDataSet(XmlObject *dataSet, QString &detail);
    bool semanticFCDA(XmlObject *fcda, QString &detail);
    bool semanticExtRef(XmlObject *extRef, QString &detail);
    bool semanticFcdaDoName(XmlObject *fcda, XmlObject *ln, QString &doType, QString &detail);
    bool semanticExtRefDoName(XmlObject *extRef, XmlObject *ln, QString &doType, QString &detail);
    bool semanticFcdaDaName(XmlObject *fcda, const QString &doType, QString &detail);
    bool semanticExtRefDaName(XmlObject *extRef, const QString &doType, QString &detail);
    bool semanticDOI(XmlObject *doi, QString &detail);
    bool semanticSDI(XmlObject *element, QString &detail, QString &path);

    // One step of a data object or attribute path over the template index as
    // rebuilt by the last semantic run: on success type becomes the child's type.
    bool findDoTypeChild(const QString &name, QString &type) const;
    bool findDaTypeChild(const QString &name, QString &type) const;

    // --- DataTypeTemplates check ------------------------------------------
    // Removes every LNodeType, DOType, DAType and EnumType that nothing uses,
    // from the schema model's index and from the document; true when nothing
    // was removed. The removed definitions stay alive, detached and owned by
    // the checker (tree items may still show them) until releaseRemoved().
    bool checkTemplate(QList<XmlObject *> &roots);
    bool isLNodeTypeUsed(XmlObject *lnodeType);
    bool isDOTypeUsed(XmlObject *doType);
    bool isDATypeUsed(XmlObject *daType);
    bool isEnumTypeUsed(XmlObject *enumType);
    // Unlinks element from its parent and logs the change; on success the
    // checker owns the element.
    bool removeFromDocument(XmlObject *element);
    // Frees the definitions removed so far; call once nothing shows them any
    // more (after the document's trees are gone).
    void releaseRemoved();
    // The definitions removed and not yet freed (each the root of its subtree).
    QSet<const XmlObject *> removedDefinitions() const;

    // --- State --------------------------------------------------------------
    bool semanticOk = false;
    bool templateOk = false;
    XmlObject *lastReported = nullptr;
    int progressCount = 0;
    QList<XmlObject *> roots; // not owned
    // The hashes own nothing; they point into the document.
    QHash<QString, XmlObject *> ipAddresses;
    QHash<QString, XmlObject *> macAddresses;
    QHash<QString, XmlObject *> appIds;
    QHash<QString, XmlObject *> dataSetNames;
    QHash<QString, XmlObject *> fcdaKeys;
    QHash<QString, XmlObject *> logicalNodeIndex;

private:
    struct IedIndex
    {
        QHash<QString, XmlObject *> ldevices;     // inst -> first LDevice, pre-order
        QHash<QString, XmlObject *> accessPoints; // name -> first AccessPoint, pre-order
    };
    struct LDeviceIndex
    {
        QHash<QString, XmlObject *> ln0; // lnClass, inst, prefix -> first LN0
        QHash<QString, XmlObject *> ln;  // the same for LN
    };

    void prepareTemplateLookups();
    void clearRunCaches();
    void advanceProgress(QProgressDialog *progress);
    void checkMax(XmlObject *element);

    void indexDocument(XmlObject *element);
    XmlObject *iedByName(XmlObject *scl, const QString &name) const;
    XmlObject *findLogicalNode(XmlObject *ldevice, const QString &lnClass,
                               const QString &lnInst, const QString &prefix) const;
    XmlObject *otherIedNamed(XmlObject *ied);

    bool resolveDoName(XmlObject *element, XmlObject *ln, QString &doType, QString &detail,
                       bool isExtRef);
    bool resolveDaName(XmlObject *element, const QString &doType, QString &detail,
                       bool isExtRef);
    bool resolveSdi(const XmlObject *element, QString *path);
    QSet<QString> usedDoTypeIds() const;
    QSet<QString> usedDaTypeIds() const;
    QSet<QString> usedEnumTypeIds() const;

    // Per-run caches over the document and the template index; the document
    // does not change during a run.
    QHash<XmlObject *, QHash<QString, XmlObject *>> m_iedsByName; // SCL root -> name -> first IED
    QHash<XmlObject *, IedIndex> m_iedIndexes;
    QHash<XmlObject *, LDeviceIndex> m_ldeviceIndexes;
    QHash<XmlObject *, QHash<QString, QList<XmlObject *>>> m_siblingIeds; // parent -> name -> IEDs
    std::vector<XmlObject *> m_sclStack, m_iedStack, m_ldeviceStack; // while indexing
    QSet<QString> m_lnodeTypeKeys;               // id, lnClass
    QHash<QString, QString> m_lnodeTypeChild;    // id, lnClass, child name -> type of last
    QHash<QString, QString> m_doTypeChild;       // id, child name -> type of last
    QHash<QString, QString> m_doTypeChildByFc;   // id, child name, fc -> type of last
    QHash<QString, QString> m_daTypeChild;       // id, child name -> type of last
    QHash<QString, XmlObject *> m_lnodeTypeHash; // the schema model's, copied per run
    QHash<QString, XmlObject *> m_doTypeHash;
    QHash<QString, XmlObject *> m_daTypeHash;
    int m_progressStep = 1;
    const XmlObject *m_sdiDoi = nullptr; // DOI last resolved for an SDI or DAI, this run
    bool m_sdiDoiFound = false;
    QString m_sdiDoiType;

    // Usage, computed once per kind in a template check from the definitions
    // still present (reachability, so reference cycles end).
    QSet<QString> m_usedDoTypeIds;
    QSet<QString> m_usedDaTypeIds;
    QSet<QString> m_usedEnumTypeIds;
    bool m_usageReady = false; // the sets above hold for the kind being checked

    std::vector<std::unique_ptr<XmlObject>> m_removed;
};
