#pragma once
// A screen of the program (a form): one instance per form class, created on
// first use (which runs Form_Load), destroyed by an unload. Form_Activate runs when the form
// becomes the active screen, queued after the handler that showed it has returned.
#include "platform/Clock.h"
#include "platform/EventPasses.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Set cancel to non-zero to refuse the unload.
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
    virtual void Form_Unload(int& cancel) {}
    // A child screen of the main window's document area (else a window of its own).
    virtual bool isMdiChild() const { return false; }

    // A child screen shown comes to the front as the document area's active child; one hidden
    // while in front hands the front to the shown child under it, whose activation runs.
    void Show();
    void Hide();
    // Hides the form and takes its document-area frame away with it (the unload's part).
    void leaveFrame();
    bool Visible() const;
    void setCaption(const QString& c);
    QString Caption() const { return windowTitle(); }
    void setFormEnabled(bool on) { setEnabled(on); }
    // Runs Form_Activate now if this form is the active one (used by the activation queue).
    void runActivate();
    // An activation queued for this form (forms::setActive) runs now, inside the caller, and
    // not again from the queue: what the caller does next comes after it (a remote screen
    // change answers once the screen has activated). Nothing when none is queued.
    void activateNow();
    // forms::setActive queued an activation of this form.
    void activationQueued() { ++m_activationsDue; }
    bool activationDue() const { return m_activationsDue > 0; }
    // Unloads this form as forms::unload<T> of its class does (the registry sets the routine).
    void Unload()
    {
        if (m_unload)
            m_unload();
    }
    void (*m_unload)() = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int m_activationsDue = 0;  // queued activations not yet run
};

namespace forms {

// Where child screens go: the main window installs a host that places them in its document area.
using Host = std::function<void(Form*)>;
void setHost(Host h);
void host(Form* f);

// The active screen (the last one shown or activated).
Form* activeForm();
void setActive(Form* f);  // queues Form_Activate when the active form changes

// Names a form just created after its class ("frmMainTop") unless it has a name, and keeps its
// accessible description equal to its name.
void adopt(QWidget* f);

// Unload hooks so "unload every form" can reach all slots.
void registerUnloader(void (*fn)());
void unloadAll();

template <class T>
QPointer<T>& slot()
{
    static QPointer<T> p;
    return p;
}

template <class T>
void unload()
{
    QPointer<T>& p = slot<T>();
    if (!p)
        return;
    T* f = p.data();
    p.clear();
    int cancel = 0;
    f->Form_Unload(cancel);
    // Its timers go with it: no tick reaches a form that is unloaded.
    for (PTimer* t : f->template findChildren<PTimer*>())
        t->setEnabled(false);
    if constexpr (std::is_base_of_v<Form, T>)
        f->leaveFrame();
    else
        f->hide();
    if (static_cast<QObject*>(activeForm()) == static_cast<QObject*>(f))
        setActive(nullptr);
    // A handler of the form may still wait in an event pass under the one that unloads it: the
    // form is deleted once that handler has returned, never under it.
    passes::deleteAfterHandlers(f);
}

template <class T>
bool loaded()
{
    return !slot<T>().isNull();
}

template <class T>
T* get()
{
    QPointer<T>& p = slot<T>();
    if (!p) {
        static const bool registered = (registerUnloader(&unload<T>), true);
        (void)registered;
        T* f = new T();
        p = f;
        adopt(f);
        if constexpr (std::is_base_of_v<Form, T>)
            f->m_unload = &unload<T>;
        if constexpr (std::is_base_of_v<Form, T>)
            if (f->isMdiChild())
                host(f);
        f->Form_Load();
        if (!p)  // Form_Load unloaded it
            return nullptr;
    }
    return p.data();
}

} // namespace forms
