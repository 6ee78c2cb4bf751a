/*
 * Gives a type record its lookup key, appending the lnClass for LNodeType, and maps a type tag to
 * the matching index of the schema singleton. The destructor frees the copy the record owns.
 */
#include "typechoice.h"

#include <model/xmlobject.h>
#include <model/xmlschema.h>

TypeChoice::~TypeChoice()
{
    delete copy;
}

QString TypeChoice::keyFor(const QString &typeId) const
{
    // Example: id "LLN0_1" with lnClass "LLN0" gives "LLN0_1/LLN0". Without a copy, or for any
    // other tag, the key is the id unchanged.
    if (copy && copy->name == QLatin1String("LNodeType"))
        return typeId + QLatin1Char('/') + lnClass;
    return typeId;
}

QHash<QString, XmlObject *> TypeChoice::documentIndex(const QString &tag)
{
    const XmlSchema *schema = XmlSchema::instance();
    if (tag == QLatin1String("LNodeType"))
        return schema->lnodeTypeHash();
    if (tag == QLatin1String("DOType"))
        return schema->doTypeHash();
    if (tag == QLatin1String("DAType"))
        return schema->daTypeHash();
    if (tag == QLatin1String("EnumType"))
        return schema->enumTypeHash();
    // Any other tag gets an empty hash, so every lookup in it finds nothing.
    return {};
}
