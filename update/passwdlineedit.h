#pragma once

#include <QLineEdit>

// The maker's password field: masked, at most 32 characters, no context menu,
// and no select all, copy or paste from the keyboard or by mouse selection.
class passwdLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int MaxLength = 32;

    explicit passwdLineEdit(QWidget *parent = nullptr);
    ~passwdLineEdit() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
