#pragma once

#include <QDateTime>
#include <QTextEdit>

// The check browser: the report lines of the schema, semantic and template
// checks, also appended to the hour's log file.
class sclCheck : public QTextEdit
{
    Q_OBJECT
public:
    explicit sclCheck(QWidget *parent = nullptr);
    ~sclCheck() override;

    void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // Appends one report line whose double quotes are already removed.
    void display(QtMsgType type, const QMessageLogContext &context, const QString &text);

private:
    void writeOne(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QString m_level;
    QString m_text;
    QDateTime m_time;
};
