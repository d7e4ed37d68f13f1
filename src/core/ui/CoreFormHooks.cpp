/*
 * Fills slots of the hook registry with lambdas that reach the main window and the message dialog,
 * so callers need only the registry and neither form's header.
 */
#include "core/ui/CoreFormHooks.h"

#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "core/ui/frmmsg.h"

void installCoreFormHooks()
{
    hooks().windowSet = [] {
        if (forms::loaded<frmMDI>())
            forms::frmMDI_()->window_set();
    };
    hooks().messageDialogOpen = [] { return forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen(); };
    hooks().showMessageDialog = [](const QString& text, int style, const QString& title) {
        frmmsg* dlg = forms::get<frmmsg>();
        dlg->setContent(text, style, title);
        dlg->showModal();
        // Unloads the dialog only when it reports no modal run still in progress.
        if (!dlg->inModal())
            forms::unload<frmmsg>();
    };
    hooks().openMessageDialog = [](const QString& text, int style, const QString& title) {
        frmmsg* dlg = forms::get<frmmsg>();
        dlg->setContent(text, style, title);
        dlg->showOpen();
    };
}
