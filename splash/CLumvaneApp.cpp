/*
 * Runs the splash dialog modally from the stack, so m_pMainWnd must be cleared before the dialog
 * goes out of scope.
 */
#include "splash/CLumvaneApp.h"

#include "splash/CLumvaneDlg.h"
#include "splash/LumvaneArt.h"

#include <QApplication>

CLumvaneApp::CLumvaneApp() = default;
CLumvaneApp::~CLumvaneApp() = default;

bool CLumvaneApp::InitInstance()
{
    QApplication::setWindowIcon(LumvaneArt::programIcon());
    CLumvaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.exec();
    m_pMainWnd = nullptr;
    return false;
}
