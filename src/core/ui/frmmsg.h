#pragma once
// The program's own message dialog: an icon, the message text and YES/OK/NO buttons.
#include "core/state/Globals.h"
#include "platform/Dialogs.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QEventLoop;

class frmmsg : public Form {
    Q_OBJECT
public:
    frmmsg();
    void Form_Load() override;

    QLabel* Pic_icon = nullptr;
    QLabel* lbl_msgvalue = nullptr;
    QPushButton* cmb_yes = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmb_no = nullptr;

    // Sets the text, buttons and icon for a style (msgstyle, MessageStyle.h).
    void setContent(const QString& text, int style, const QString& title);
    // Shows the dialog modally; returns when a button or the close box closed it.
    void showModal();
    // Shows the dialog (modal to the operator's touches) and returns at once: nothing waits for
    // its answer, which reaches messagebox::answered when a button or the close box closes it.
    void showOpen();
    bool isOpen() const { return m_open; }
    // A showModal is under way: its wait may still run after its answer (an action of the answer
    // runs inside the press), and the dialog stays loaded until that wait has ended.
    bool inModal() const { return m_depth > 0; }
    int iconIndex() const { return m_icon; }  // 1 warning, 2 question, 3 information, 4 error

    void cmb_yes_Click();
    void cmb_no_Click();
    void cmd_ok_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void open();
    dialogs::Request request() const;
    void answerAs(Answer a);
    void finish();
    bool m_open = false;
    QEventLoop* m_loop = nullptr;
    bool* m_over = nullptr;  // the innermost wait's end, where it waits in passes of its own
    int m_depth = 0;
    int m_style = 0;
    int m_icon = 3;
};
