/*
 * Times two steps of XmlSchema on a fresh instance per call: loadSchemas of the compiled-in schema
 * set, and setDataTemplates over the DataTypeTemplates elements of the loaded document. Each
 * stores a count in ctx.figures beside its time.
 */
#include "benchmark.h"

#include <model/xmlobject.h>
#include <model/xmlschema.h>

#include <QElapsedTimer>

// A fresh model each repetition: loadSchemas() runs once per model.
double loadSchemaSet(BenchContext &ctx)
{
    XmlSchema schema;
    QElapsedTimer clock;
    clock.start();
    const bool ok = schema.loadSchemas();
    const double ms = clock.nsecsElapsed() / 1e6;
    ctx.figures.insert(QStringLiteral("schema files read"), schema.schemaFilesRead());
    return ok ? ms : -1;
}

double indexTemplates(BenchContext &ctx)
{
    QList<XmlObject *> templates;
    // Only the direct children of each root are searched. When nothing is found, as when no
    // document has been loaded, the result is -1.
    for (XmlObject *root : qAsConst(ctx.document)) {
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name == QLatin1String("DataTypeTemplates"))
                templates.append(child);
        }
    }
    if (templates.isEmpty())
        return -1;
    // A fresh schema, so every repetition indexes into empty tables and the stored count reflects
    // this document alone.
    XmlSchema schema;
    QElapsedTimer clock;
    clock.start();
    for (XmlObject *element : qAsConst(templates))
        schema.setDataTemplates(element);
    const double ms = clock.nsecsElapsed() / 1e6;
    ctx.figures.insert(QStringLiteral("indexed type definitions"),
                       schema.lnodeTypes().size() + schema.doTypes().size()
                           + schema.daTypes().size() + schema.enumTypes().size());
    return ms;
}
