#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>
#include <vector>

class QWidget;
class XmlObject;

// State shared by the measurements of one benchmark run.
struct BenchContext
{
    QString file;          // the SCD being measured
    int generatedIeds = 0; // the IED count the file was generated with; 0 for --file
    bool dense = false;    // generated dense
    bool findings = false; // generated with a finding in every IED
    qint64 fileBytes = 0;
    int lineCount = 0;     // CMwStaticClass::countLines, as the open road sizes its progress dialog
    QString scratchDir;    // where measurements may write files; removed at exit
    QWidget *window = nullptr; // a shown top-level window, parent of the dialogs
    // The document of the last load; measurements after "load" may use it (save,
    // checks, trees). Owned here, freed at exit.
    QList<XmlObject *> document;
    // Figures besides times that a measurement reports once ("VmHWM after load").
    QMap<QString, qint64> figures;
};

// One repetition of a measurement: returns the milliseconds of the measured part
// (set-up kept outside the clock), or a negative value when it failed.
using MeasureFunction = double (*)(BenchContext &);

struct Measurement
{
    const char *name;
    const char *description;
    MeasureFunction run;
};

// The schema model's start-up load and template index (schemaload.cpp).
double loadSchemaSet(BenchContext &ctx);
double indexTemplates(BenchContext &ctx);

// The main window's open road (windowopen.cpp), on the one offscreen main window
// that the window measurements share.
class Varnel;
Varnel *benchMainWindow();
double openInMainWindow(BenchContext &ctx);

// The check and log browsers fed through the program's message handler (checkview.cpp).
double semanticView(BenchContext &ctx);
double semanticView2N(BenchContext &ctx);
double templateView(BenchContext &ctx);
double logView(BenchContext &ctx);
// Milliseconds per line of logView's first and last thousand lines and of all its
// lines (medians). The table empties itself every 1001 rows: the first thousand never
// pay that, the last thousand pay it once, like any thousand after the first.
struct LogViewPerLine
{
    double first = 0;
    double last = 0;
    double all = 0;
};
LogViewPerLine logViewPerLineMs();
// LogFile::append of 100,000 lines to the hour's file.
double logFileAppend(BenchContext &ctx);

// The Communication and SubNetwork windows (editorsbench.cpp).
double communicationMove(BenchContext &ctx);
double subNetworkRows(BenchContext &ctx);
// The IED window (editorsbench.cpp).
double iedWindow(BenchContext &ctx);
double inputsTab(BenchContext &ctx);
// The medians of the parts of "ied" or "inputs", in the order measured.
std::vector<std::pair<QString, double>> partMedians(const QString &measurement);

// The updater's digest scan of a generated installation (md5scan.cpp); the
// floor is a plain hash pass over the same files, run in the same round.
double md5scan(BenchContext &ctx);
double md5FloorMedianMs();
// The installation md5scan writes (made on first use), its folder.
QString md5scanInstallation(BenchContext &ctx);

// The package maker's construction on that installation (makerscan.cpp), and the
// same on an installation of twice its files.
double makerscan(BenchContext &ctx);
double makerscanDoubledMedianMs();

// The import wizard's Load and Check pages over the measured file (wizardload.cpp).
double wizardLoad(BenchContext &ctx);
double wizardPages(BenchContext &ctx);

// The import wizard's data type page and merge on N and 2N types (wizardbench.cpp).
double wizardTypes(BenchContext &ctx);
double wizardTypes2N(BenchContext &ctx);

// In the order they run; later ones may rely on what earlier ones left in the
// context. New measurements are added to the list in measurements.cpp.
const std::vector<Measurement> &measurements();

// The median of the values (the mean of the middle two for an even count); -1 when empty.
double median(std::vector<double> values);

// Peak and current resident memory of this process in bytes (VmHWM, VmRSS), or -1.
qint64 peakResidentBytes();
qint64 residentBytes();
// Sets VmHWM to the current resident size; false when the kernel refuses.
bool resetPeakResident();
// Hands freed heap pages back to the system, so that VmRSS shows what is held.
void releaseFreedMemory();
