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

    // About 50 MB.
    static constexpr int DefaultIedCount = 730;

    // Returns false (and logs a warning) when path cannot be written.
    static bool write(const QString &path, int iedCount = DefaultIedCount);

    // An SCL file whose DataTypeTemplates hold typeCount types: the definitions
    // above repeated under numbered ids (their references stay the originals').
    // As an ICD, every tenth type differs in one child, and one IED "WIZ" holds an
    // LN for every LNodeType of the set. write() is not affected.
    static bool writeTypeSet(const QString &path, int typeCount, bool asIcd);
};
