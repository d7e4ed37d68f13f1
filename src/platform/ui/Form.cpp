#include "platform/ui/Form.h"

#include "platform/ui/controls/Accessibility.h"

#include <QCloseEvent>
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
    QWidget* frame = (parentWidget() && isMdiChild()) ? parentWidget() : this;
    frame->hide();
    hide();
}

bool Form::Visible() const { return isVisible(); }

void Form::setCaption(const QString& c) { setWindowTitle(c); }

void Form::runActivate()
{
    if (forms::activeForm() == this)
        Form_Activate();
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
    QPointer<Form> guard(f);
    QTimer::singleShot(0, f, [guard] {
        if (guard)
            guard->runActivate();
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
