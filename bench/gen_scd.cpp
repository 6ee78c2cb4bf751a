#include "sclgenerator.h"

#include <QCoreApplication>

#include <cstdio>

// varnel_gen_scd OUT.scd [IEDS]: writes the benchmark's SCD for use elsewhere.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: varnel_gen_scd OUT.scd [IEDS (default %d)]\n",
                     SclGenerator::DefaultIedCount);
        return 2;
    }
    bool ok = true;
    const int ieds = args.size() == 3 ? args.at(2).toInt(&ok) : SclGenerator::DefaultIedCount;
    if (!ok || ieds < 1) {
        std::fprintf(stderr, "IEDS must be a positive number\n");
        return 2;
    }
    return SclGenerator::write(args.at(1), ieds) ? 0 : 1;
}
