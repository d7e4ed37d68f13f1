#pragma once
// The administrator keypad "Password": a numeric on-screen keypad for the administrator code.
// The digits go to Pwd_Entry, the box shows one "*" per digit, so the code never shows. OK and
// the close box keep the digits, Cancel empties them; there is no key to erase one digit and
// no limit to their number. A window of its own, shown modally; every showing starts empty.
#include "platform/ui/Form.h"

#include <QLabel>
#include <map>

class VbLabel;
class VbTextBox;

// A key of the keypad: a picture that shows a pressed look while the finger is on it.
class KeyPicture : public QLabel {
    Q_OBJECT
public:
    KeyPicture(const QString& caption, QWidget* parent);
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmPwd : public Form {
    Q_OBJECT
public:
    frmPwd();
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

    // Shows the keypad and waits until it is gone; Pwd_Entry then holds what was entered.
    static void ShowModal();

    VbLabel* Label1 = nullptr;
    VbTextBox* txtPwd = nullptr;
    std::map<int, KeyPicture*> Img_digit;  // Img_0 to Img_9
    KeyPicture* Img_Ok = nullptr;
    KeyPicture* Img_can = nullptr;

    void Img_MouseDown(int digit);
    void Img_MouseUp(int digit);
    void Img_Ok_MouseDown();
    void Img_can_MouseDown();
};
