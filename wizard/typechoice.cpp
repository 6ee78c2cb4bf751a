#include "typechoice.h"

#include <model/xmlobject.h>

TypeChoice::~TypeChoice()
{
    delete copy;
}

QString TypeChoice::key() const
{
    if (copy && copy->name == QLatin1String("LNodeType"))
        return id + QLatin1Char('/') + lnClass;
    return id;
}
