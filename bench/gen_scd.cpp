/*
 * Command-line tool that writes one generated SCD with SclGenerator, using the same generator
 * options as the benchmark: dense data attributes, a subscriber IED and findings in every IED. It
 * takes the output path and an optional IED count; with no count it uses the generator's default
 * for the chosen density.
 */
#include "sclgenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Writes the benchmark's SCD for use elsewhere.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the benchmark's generated SCD."));
    parser.addHelpOption();
    const QCommandLineOption denseOption("dense", "Every data attribute a DAI, most with a Val.");
    const QCommandLineOption subscriberOption(
        "subscriber", "The first IED subscribes to the trip of every other IED (a long Inputs tab).");
    const QCommandLineOption findingsOption(
        "findings", "Repeated addresses and an unresolved DAI in every IED (a long check report).");
    parser.addOptions({denseOption, subscriberOption, findingsOption});
    parser.addPositionalArgument("out", "The SCD to write.");
    parser.addPositionalArgument("ieds",
                                 QStringLiteral("IEDs of the SCD (default %1, dense %2).")
                                     .arg(SclGenerator::DefaultIedCount)
                                     .arg(SclGenerator::DefaultDenseIedCount),
                                 "[ieds]");
    parser.process(app); // --help and unknown options end the program here

    const QStringList args = parser.positionalArguments();
    // Only "out" or "out ieds" is accepted; anything else prints the help and exits with 2.
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const bool dense = parser.isSet(denseOption);
    bool ok = true;
    // "out.scd 50" gives 50 IEDs; with no count, --dense picks DefaultDenseIedCount and otherwise
    // DefaultIedCount is used.
    const int ieds = args.size() == 2 ? args.at(1).toInt(&ok)
                     : dense          ? SclGenerator::DefaultDenseIedCount
                                      : SclGenerator::DefaultIedCount;
    // "abc" fails toInt and "0" or "-3" are below 1; both exit with 2 before anything is written.
    if (!ok || ieds < 1) {
        std::fprintf(stderr, "IEDS must be a positive number\n");
        return 2;
    }
    // Exit 0 when the file was written, 1 when SclGenerator::write fails, leaving 2 for usage
    // errors.
    return SclGenerator::write(args.at(0), ieds,
                               dense ? SclGenerator::Density::Dense : SclGenerator::Density::Sparse,
                               parser.isSet(subscriberOption) ? SclGenerator::Inputs::Subscriber
                                                              : SclGenerator::Inputs::Plain,
                               parser.isSet(findingsOption) ? SclGenerator::Findings::InEveryIed
                                                            : SclGenerator::Findings::None)
               ? 0
               : 1;
}
