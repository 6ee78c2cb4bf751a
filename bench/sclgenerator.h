#pragma once

#include <QString>

// Writes a large, realistic SCD deterministically: the same IED count gives the
// same bytes. Every IED has an access point with a server, logical devices, LN0
// and LNs with DOI/SDI/DAI values, data sets, report and GOOSE control blocks;
// the Communication section connects every IED with addresses and GSE; the
// DataTypeTemplates hold exactly the LNodeType/DOType/DAType/EnumType definitions
// the instances refer to (and nothing unused).
class SclGenerator
{
public:
    SclGenerator() = delete;

    // Sparse: configuration values on a few DAIs, sAddr on the status ones (as in
    // CIDs). Dense: every data attribute of every DOI as a DAI, most with a Val, as
    // in SCDs exported with all configured values (about 30,000 elements per MB).
    enum class Density { Sparse, Dense };

    // About 50 MB each.
    static constexpr int DefaultIedCount = 730;
    static constexpr int DefaultDenseIedCount = 830;

    // Plain: each PTRC subscribes to the breaker positions of two neighbours.
    // Subscriber: besides, the first IED's PTRC subscribes to the trip of every
    // other IED (one ExtRef each), the Inputs of a large station's busbar protection.
    enum class Inputs { Plain, Subscriber };

    // The name of the IED that Inputs::Subscriber gives the ExtRefs to every other IED.
    static QString subscriberName();

    // InEveryIed: the IEDs of a SubNetwork share one IP, MAC-Address and APPID set,
    // and every DOI holds a DAI that resolves to nothing: a long semantic check report.
    enum class Findings { None, InEveryIed };

    // Returns false (and logs a warning) when path cannot be written.
    static bool write(const QString &path, int iedCount = DefaultIedCount,
                      Density density = Density::Sparse, Inputs inputs = Inputs::Plain,
                      Findings findings = Findings::None);

    // An SCL file whose DataTypeTemplates hold typeCount types: the definitions
    // above repeated under numbered ids (their references stay the originals').
    // As an ICD, every tenth type differs in one child, and one IED "WIZ" holds an
    // LN for every LNodeType of the set. write() is not affected.
    static bool writeTypeSet(const QString &path, int typeCount, bool asIcd);
};
