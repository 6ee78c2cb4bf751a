/*
 * Runs the benchmark: it chooses a display platform, parses the options, generates an SCD into a
 * temporary folder or takes the one given with --file, and fills a BenchContext that every
 * measurement shares. The chosen measurements run in rounds, each round calling every measurement
 * once in list order, and one failure ends the program. It then prints each measurement's median,
 * minimum and maximum, the figures the measurements recorded, and ratios between medians checked
 * against fixed goals, each printed only when the measurements it needs have run. The document
 * left by the load is freed last.
 */
#include "benchmark.h"
#include "sclgenerator.h"

#include <common/mwstaticclass.h>
#include <model/xmlobject.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Set only when unset, so a platform given in the environment is kept; it must happen before
    // QApplication, which picks its platform when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the reader and writer on a large SCD."));
    parser.addHelpOption();
    const QCommandLineOption iedsOption(
        "ieds",
        QStringLiteral("IEDs of the generated SCD (default %1, dense %2).")
            .arg(SclGenerator::DefaultIedCount)
            .arg(SclGenerator::DefaultDenseIedCount),
        "count");
    const QCommandLineOption denseOption("dense", "Generate the dense SCD: every data attribute a DAI, most with a Val.");
    const QCommandLineOption findingsOption(
        "findings", "Generate repeated addresses and an unresolved DAI in every IED (a long check report).");
    const QCommandLineOption fileOption("file", "Measure this file instead of a generated one.", "path");
    const QCommandLineOption repsOption("reps", "Repetitions of each measurement.", "count", "5");
    const QCommandLineOption onlyOption("only", "Run only these measurements (comma separated).", "names");
    parser.addOptions({iedsOption, denseOption, findingsOption, fileOption, repsOption, onlyOption});
    parser.process(app);
    // toInt gives 0 for a missing or non-numeric value, so "--reps abc" runs a single round.
    const int reps = qMax(1, parser.value(repsOption).toInt());
    // "load,,save" names two measurements; without --only the list is empty and every measurement
    // runs.
    const QStringList only = parser.value(onlyOption).split(',', Qt::SkipEmptyParts);

    // Removed with its contents when main returns, which takes the generated files and logs along.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    BenchContext ctx;
    ctx.scratchDir = scratch.path();
    // --file wins over --ieds, --dense and --findings, and generatedIeds stays 0, so measurements
    // that need a generated file fail.
    if (parser.isSet(fileOption)) {
        ctx.file = parser.value(fileOption);
    } else {
        ctx.file = scratch.filePath("generated.scd");
        const bool dense = parser.isSet(denseOption);
        // "--ieds 0" or a non-number becomes 1 through qMax.
        const int ieds = parser.isSet(iedsOption) ? qMax(1, parser.value(iedsOption).toInt())
                         : dense                  ? SclGenerator::DefaultDenseIedCount
                                                  : SclGenerator::DefaultIedCount;
        ctx.generatedIeds = ieds;
        ctx.dense = dense;
        ctx.findings = parser.isSet(findingsOption);
        std::printf("generating %d IEDs%s%s ...\n", ieds, dense ? " (dense)" : "",
                    ctx.findings ? " (findings)" : "");
        if (!SclGenerator::write(ctx.file, ieds,
                                 dense ? SclGenerator::Density::Dense : SclGenerator::Density::Sparse,
                                 SclGenerator::Inputs::Plain,
                                 ctx.findings ? SclGenerator::Findings::InEveryIed
                                              : SclGenerator::Findings::None))
            return 1;
    }
    ctx.fileBytes = QFileInfo(ctx.file).size();
    ctx.lineCount = CMwStaticClass::countLines(ctx.file);
    // QFileInfo gives size 0 for a missing file, which ends the run here.
    if (ctx.fileBytes <= 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(ctx.file));
        return 1;
    }
    std::printf("file %s: %.1f MB, %d lines; %d repetitions each, medians\n",
                qPrintable(ctx.file), ctx.fileBytes / 1e6, ctx.lineCount, reps);

    // The window used as dialog parent, apart from the Varnel windows that the measurements open
    // themselves.
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    ctx.window = &window;
    // Lets the window finish showing before the first measurement starts its clock.
    app.processEvents();

    // Round robin: every round runs each measurement once, in list order, so that
    // the ratios compare runs made under the same load of a shared machine.
    std::vector<const Measurement *> chosen;
    // Runs follow the order of measurements(), not the order given to --only, and a name matching
    // no measurement is ignored.
    for (const Measurement &m : measurements()) {
        if (only.isEmpty() || only.contains(QLatin1String(m.name)))
            chosen.push_back(&m);
    }
    // times[k] collects one value per round for chosen[k].
    std::vector<std::vector<double>> times(chosen.size());
    for (int round = 0; round < reps; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, reps);
        for (size_t k = 0; k < chosen.size(); ++k) {
            const double ms = chosen[k]->run(ctx);
            // A single failed repetition ends the program with 1 and prints no table.
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", chosen[k]->name);
                return 1;
            }
            times[k].push_back(ms);
        }
    }

    QMap<QString, double> medians;
    std::printf("\n%-12s %10s %10s %10s  %s\n", "measurement", "median ms", "min ms", "max ms", "what");
    for (size_t k = 0; k < chosen.size(); ++k) {
        const Measurement &m = *chosen[k];
        // Each times[k] holds reps values, at least one, so the median is never -1 and min_element
        // and max_element always find an element.
        const double med = median(times[k]);
        medians.insert(QLatin1String(m.name), med);
        std::printf("%-12s %10.1f %10.1f %10.1f  %s\n", m.name, med,
                    *std::min_element(times[k].begin(), times[k].end()),
                    *std::max_element(times[k].begin(), times[k].end()), m.description);
    }

    std::printf("\n");
    // QMap iterates in key order, so the figures print alphabetically.
    for (auto it = ctx.figures.constBegin(); it != ctx.figures.constEnd(); ++it)
        std::printf("%-20s %14lld\n", qPrintable(it.key()), static_cast<long long>(it.value()));

    std::printf("\n");
    // Prints "ok" when value <= goal and "MISSED" otherwise: a load of 300 ms over a floor of 200
    // ms gives 1.50, ok against 2.0.
    auto ratio = [&](const char *label, double value, double goal) {
        std::printf("%-28s %6.2f   (goal <= %.1f) %s\n", label, value, goal,
                    value <= goal ? "ok" : "MISSED");
    };
    // Each ratio needs both medians, so a run limited with --only prints just the ratios it can
    // form.
    if (medians.contains("floor") && medians.contains("load"))
        ratio("load / floor", medians["load"] / medians["floor"], 2.0);
    if (medians.contains("load") && medians.contains("window"))
        ratio("window open / load", medians["window"] / medians["load"], 3.0);
    if (medians.contains("load") && medians.contains("save"))
        ratio("save / load", medians["save"] / medians["load"], 1.0);
    if (medians.contains("load") && medians.contains("semantic"))
        ratio("semantic / load", medians["semantic"] / medians["load"], 1.0);
    if (medians.contains("load") && medians.contains("semanticview"))
        ratio("semantic view / load", medians["semanticview"] / medians["load"], 1.5);
    if (medians.contains("semanticview") && medians.contains("semanticview2"))
        ratio("semantic view 2N / N", medians["semanticview2"] / medians["semanticview"], 2.3);
    if (medians.contains("load") && medians.contains("templateview"))
        std::printf("%-28s %6.2f\n", "template view / load", medians["templateview"] / medians["load"]);
    if (medians.contains("logview")) {
        const auto perLine = logViewPerLineMs();
        std::printf("%-28s %8.4f ms first 1,000, %8.4f ms last 1,000, %8.4f ms all\n",
                    "log view per line", perLine.first, perLine.last, perLine.all);
        // A ratio of 1.0 or less means the last thousand lines, which pay the table's emptying
        // once, cost no more per line than the first thousand.
        ratio("log view per line last / first", perLine.last / perLine.first, 1.0);
        std::printf("%-28s %6.2f\n", "log view per line all / first", perLine.all / perLine.first);
        if (medians.contains("load"))
            std::printf("%-28s %6.2f\n", "log view / load", medians["logview"] / medians["load"]);
    }
    if (medians.contains("logfile"))
        std::printf("%-28s %6.1f ms per 100,000 lines\n", "log file append", medians["logfile"]);
    if (medians.contains("load") && medians.contains("editors"))
        ratio("SubNetwork move / load", medians["editors"] / medians["load"], 0.1);
    if (medians.contains("load") && medians.contains("subnet"))
        ratio("SubNetwork rows / load", medians["subnet"] / medians["load"], 0.2);
    if (medians.contains("ied")) {
        // Each part of the IED window is printed in measured order and compared with the load on
        // its own.
        for (const auto &part : partMedians(QStringLiteral("ied"))) {
            std::printf("%-28s %6.1f ms\n", qPrintable(QStringLiteral("IED ") + part.first), part.second);
            if (medians.contains("load"))
                ratio(qPrintable(QStringLiteral("IED ") + part.first + QStringLiteral(" / load")),
                      part.second / medians["load"], 0.1);
        }
    }
    if (medians.contains("inputs")) {
        QMap<QString, double> parts;
        for (const auto &part : partMedians(QStringLiteral("inputs"))) {
            std::printf("%-28s %6.1f ms\n", qPrintable(part.first), part.second);
            parts.insert(part.first, part.second);
        }
        if (medians.contains("load")) {
            // QMap::value gives 0 for a part that was not recorded.
            ratio("Inputs load / load", parts.value("Inputs load") / medians["load"], 0.1);
            ratio("last ExtRef, closed / load", parts.value("last ExtRef, closed") / medians["load"], 0.1);
        }
        // Present only for generated files; with --file inputsTab measures a single file.
        if (parts.contains("Inputs load, half"))
            ratio("Inputs half IEDs / all", parts["Inputs load, half"] / parts["Inputs load"], 0.6);
    }
    if (medians.contains("md5scan")) {
        const double floor = md5FloorMedianMs();
        std::printf("%-28s %6.1f ms\n", "md5 floor (median)", floor);
        ratio("md5scan / floor", medians["md5scan"] / floor, 1.3);
        // Missing figures read as 0, which would print a growth of 0.
        const qint64 growth = ctx.figures.value("md5scan VmHWM after") - ctx.figures.value("md5scan VmHWM before");
        std::printf("%-28s %6.2f MB (goal < 16 MB, run alone) %s\n", "md5scan peak memory growth",
                    growth / 1048576.0, growth < 16 * 1048576 ? "ok" : "MISSED");
    }
    if (medians.contains("makerscan")) {
        const double floor = md5FloorMedianMs();
        // Skipped unless the floor gives a positive median, keeping a zero or -1 out of the
        // division.
        if (floor > 0)
            ratio("makerscan / md5 floor", medians["makerscan"] / floor, 1.5);
        const double doubled = makerscanDoubledMedianMs();
        if (doubled > 0)
            std::printf("%-28s %6.2f   (about 2 expected)\n", "makerscan twice the files",
                        doubled / medians["makerscan"]);
    }
    if (medians.contains("load") && medians.contains("wizardload"))
        ratio("wizard load / load", medians["wizardload"] / medians["load"], 2.0);
    // The figure is stored as an integer times 100: 230 prints as 2.30 against the goal of 2.3.
    if (ctx.figures.contains("wizard pages all/half x100"))
        ratio("wizard pages all / half", ctx.figures["wizard pages all/half x100"] / 100.0, 2.3);
    if (medians.contains("load") && medians.contains("wizardtypes"))
        ratio("wizard types N / load", medians["wizardtypes"] / medians["load"], 0.5);
    if (medians.contains("wizardtypes") && medians.contains("wizardtypes2"))
        ratio("wizard types 2N / N", medians["wizardtypes2"] / medians["wizardtypes"], 2.3);
    // -1 when no measurement recorded the peak after load, which skips both memory lines.
    const qint64 peak = ctx.figures.value("VmHWM after load", -1);
    if (peak > 0) {
        ratio("memory / file (VmHWM)", double(peak) / ctx.fileBytes, 6.0);
        const qint64 before = ctx.figures.value("VmRSS before load", 0);
        // Peak minus the resident size before load: a 600 MB peak after 100 MB, on a 100 MB file,
        // prints 5.00.
        std::printf("%-28s %6.2f\n", "memory / file (above start)", double(peak - before) / ctx.fileBytes);
    }
    if (ctx.figures.value("elements") > 0)
        std::printf("%-28s %8.0f\n", "elements per MB", ctx.figures.value("elements") / (ctx.fileBytes / 1e6));
    const qint64 windowPeak = ctx.figures.value("VmHWM after window open", -1);
    if (windowPeak > 0) {
        std::printf("%-28s %6.2f\n", "window memory / file (VmHWM)", double(windowPeak) / ctx.fileBytes);
        const qint64 before = ctx.figures.value("VmRSS before window open", 0);
        std::printf("%-28s %6.2f\n", "window memory / file (above)", double(windowPeak - before) / ctx.fileBytes);
    }

    qDeleteAll(ctx.document);
    return 0;
}
