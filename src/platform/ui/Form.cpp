#include "platform/ui/Form.h"

#include "platform/ui/controls/Accessibility.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <vector>

namespace {
forms::Host g_host;
QPointer<Form> g_active;
std::vector<void (*)()>& unloaders()
{
    static std::vector<void (*)()> v;
    return v;
}

// The document area's frame of a child screen (none before it is placed, or for a window of its
// own).
QMdiSubWindow* mdiFrame(const Form* f)
{
    return f->isMdiChild() ? qobject_cast<QMdiSubWindow*>(f->parentWidget()) : nullptr;
}

// The shown screen nearest the top of the area, `leaving` left out.
QMdiSubWindow* topScreen(QMdiArea* area, const QMdiSubWindow* leaving)
{
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (*it != leaving && (*it)->isVisible() && (*it)->widget() && !(*it)->widget()->isHidden())
            return *it;
    return nullptr;
}

// Makes `sub` (or no child) the area's active child. The keyboard focus the main window keeps
// goes into it too: when the window is activated again, the focus comes back there, and a focus
// left in another shown child would bring that one to the front.
void bringToFront(QMdiArea* area, QMdiSubWindow* sub)
{
    area->setActiveSubWindow(sub);
    if (!sub)
        return;
    QWidget* focus = sub->window()->focusWidget();
    if (focus != sub && !sub->isAncestorOf(focus))
        sub->setFocus(Qt::OtherFocusReason);
}
} // namespace

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::Show()
{
    if (isMdiChild() && parentWidget() && parentWidget()->parentWidget() == nullptr)
        forms::host(this);
    QWidget* frame = (parentWidget() && isMdiChild()) ? parentWidget() : this;
    const bool wasVisible = isVisible();
    frame->show();
    show();
    frame->raise();
    if (isMdiChild()) {
        // The area's own active child is the one it brings back to the front when the main
        // window is activated again and the one the keyboard reaches: the screen shown.
        if (QMdiSubWindow* sub = mdiFrame(this); sub && sub->mdiArea())
            bringToFront(sub->mdiArea(), sub);
        forms::setActive(this);
    } else if (!wasVisible) {
        // A window of its own activates when it appears, after the handler that showed it.
        QPointer<Form> guard(this);
        QTimer::singleShot(0, this, [guard] {
            if (guard && guard->isVisible())
                guard->Form_Activate();
        });
    }
}

void Form::Hide()
{
    QMdiSubWindow* sub = mdiFrame(this);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (area && (area->activeSubWindow() == sub || forms::activeForm() == this)) {
        // The screen in front leaves: the one under it comes to the front and activates (the
        // area reports it), before the keyboard focus could wander into any other shown child.
        QMdiSubWindow* next = topScreen(area, sub);
        bringToFront(area, next);
        if (!next && forms::activeForm() == this)
            forms::setActive(nullptr);
    }
    QWidget* frame = (parentWidget() && isMdiChild()) ? parentWidget() : this;
    frame->hide();
    hide();
}

void Form::leaveFrame()
{
    Hide();
    // The frame goes with its screen: an empty frame left in the area would be a grey page
    // the area could bring to the front.
    if (QMdiSubWindow* sub = mdiFrame(this)) {
        if (QMdiArea* area = sub->mdiArea())
            area->removeSubWindow(sub);
        passes::deleteAfterHandlers(sub);
    }
}

bool Form::Visible() const { return isVisible(); }

void Form::setCaption(const QString& c) { setWindowTitle(c); }

void Form::runActivate()
{
    if (forms::activeForm() == this)
        Form_Activate();
}

void Form::activateNow()
{
    if (m_activationsDue == 0)
        return;
    --m_activationsDue;
    runActivate();
}

void Form::closeEvent(QCloseEvent* e)
{
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    if (cancel)
        e->ignore();
    else
        QWidget::closeEvent(e);
}

namespace forms {

void setHost(Host h) { g_host = std::move(h); }
void host(Form* f)
{
    if (g_host)
        g_host(f);
}

Form* activeForm() { return g_active.data(); }

void setActive(Form* f)
{
    if (g_active.data() == f)
        return;
    g_active = f;
    if (!f)
        return;
    f->activationQueued();
    QPointer<Form> guard(f);
    QTimer::singleShot(0, f, [guard] {
        if (guard)
            guard->activateNow();
    });
}

void adopt(QWidget* f)
{
    if (f->objectName().isEmpty())
        f->setObjectName(QString::fromLatin1(f->metaObject()->className()));
    accessibility::attach(f);
}

void registerUnloader(void (*fn)()) { unloaders().push_back(fn); }

void unloadAll()
{
    for (auto fn : unloaders())
        fn();
}

} // namespace forms
