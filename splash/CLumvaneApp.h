#pragma once
// The splash program's application object: shows the splash dialog modally and ends with it.
#include <memory>

class CLumvaneDlg;

class CLumvaneApp {
public:
    CLumvaneApp();
    ~CLumvaneApp();

    // Shows the splash dialog until it ends. Returns false: the program then ends without
    // running a message loop of its own.
    bool InitInstance();

    // The dialog while it is shown (null before and after).
    CLumvaneDlg* mainWindow() const { return m_pMainWnd; }

private:
    CLumvaneDlg* m_pMainWnd = nullptr;
};
