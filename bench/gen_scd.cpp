#include "sclgenerator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// varnel_gen_scd [--dense] [--subscriber] OUT.scd [IEDS]: writes the benchmark's SCD for use elsewhere.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const bool dense = args.removeAll(QStringLiteral("--dense")) > 0;
    const bool subscriber = args.removeAll(QStringLiteral("--subscriber")) > 0;
    const int defaultIeds = dense ? SclGenerator::DefaultDenseIedCount : SclGenerator::DefaultIedCount;
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: varnel_gen_scd [--dense] [--subscriber] OUT.scd [IEDS (default %d, dense %d)]\n",
                     SclGenerator::DefaultIedCount, SclGenerator::DefaultDenseIedCount);
        return 2;
    }
    bool ok = true;
    const int ieds = args.size() == 2 ? args.at(1).toInt(&ok) : defaultIeds;
    if (!ok || ieds < 1) {
        std::fprintf(stderr, "IEDS must be a positive number\n");
        return 2;
    }
    return SclGenerator::write(args.at(0), ieds,
                               dense ? SclGenerator::Density::Dense : SclGenerator::Density::Sparse,
                               subscriber ? SclGenerator::Inputs::Subscriber : SclGenerator::Inputs::Plain)
               ? 0
               : 1;
}
