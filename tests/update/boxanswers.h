#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

// While the timer lives, every 10 ms: a message box is answered with OK (or
// rejected when it has none) after seen got its text; any other modal widget
// is closed.
inline std::unique_ptr<QTimer> answerEveryBox(std::function<void(const QString &text)> seen)
{
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen(box->text());
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (modal) {
            modal->close();
        }
    });
    poll->start(10);
    return poll;
}
