/*
 * Tests the NodeKeeper singleton: keep() takes each detached node once and ignores null, release()
 * empties it, and isInDocument() accepts a node only when its parent chain reaches one of the
 * given roots through their child lists.
 */
#include <common/nodekeeper.h>
#include <model/xmlobject.h>

#include "../support/xmlfixtures.h"

#include <QtTest>

using TestSupport::node;

class tst_NodeKeeper : public QObject
{
    Q_OBJECT
private slots:
    void keepsOnceAndFreesOnRelease();
    void isInDocument();
};

void tst_NodeKeeper::keepsOnceAndFreesOnRelease()
{
    NodeKeeper *keeper = NodeKeeper::instance();
    // The keeper is a process-wide instance, so it is emptied first and nothing left from an
    // earlier test counts in size().
    keeper->release();
    XmlObject *root = node("SCL");
    XmlObject *a = node("A", {}, root);
    node("Child", {}, a);
    // Unlinking a from root leaves the keeper a's only holder, so deleting root at the end does
    // not reach a or its child.
    root->children.removeOne(a);
    keeper->keep(a);
    keeper->keep(a); // a second Delete of the same node must not free it twice
    // A null pointer is ignored, so the count below stays 1.
    keeper->keep(nullptr);
    QCOMPARE(keeper->size(), 1);
    QVERIFY(keeper->holds(a));
    keeper->release(); // ASan reports a double free or a leak here
    QCOMPARE(keeper->size(), 0);
    delete root;
}

void tst_NodeKeeper::isInDocument()
{
    XmlObject *root = node("SCL");
    XmlObject *ied = node("IED", {}, root);
    XmlObject *ld = node("LDevice", {}, ied);
    const QList<XmlObject *> roots{root};
    QVERIFY(NodeKeeper::isInDocument(root, roots));
    QVERIFY(NodeKeeper::isInDocument(ld, roots));
    QVERIFY(!NodeKeeper::isInDocument(nullptr, roots));
    QVERIFY(!NodeKeeper::isInDocument(ld, {}));
    // ied keeps its parent pointer, yet it no longer counts as in the document, and neither does
    // ld below it; the walk must also check that the parent lists the child.
    root->children.removeOne(ied); // unlinked, still knows its parent
    QVERIFY(!NodeKeeper::isInDocument(ied, roots));
    QVERIFY(!NodeKeeper::isInDocument(ld, roots));
    // Deleted separately because root no longer owns it.
    delete ied;
    delete root;
}

QTEST_GUILESS_MAIN(tst_NodeKeeper)
#include "tst_nodekeeper.moc"
