#pragma once

#include <QDateTime>
#include <QTableWidget>

// The log browser: every message that carries no check prefix, one coloured
// row each, also appended to the hour's log file.
class sclLog : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 1001; // the next message clears the table

    explicit sclLog(QWidget *parent = nullptr);
    ~sclLog() override;

    void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // Shows one message whose double quotes are already removed, stamped with m_time.
    void addLogRow(QtMsgType type, const QMessageLogContext &context, const QString &text);

private:
    void writeOne(QtMsgType type, const QMessageLogContext &context, const QString &text);

    int m_rowCount = 0; // rows added since the table was last cleared
    QString m_level;
    QString m_text;
    QDateTime m_time;
};
