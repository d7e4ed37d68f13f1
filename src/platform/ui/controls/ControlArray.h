#pragma once
// A control array: controls of one kind under element numbers, whose events
// reach one handler together with the element number. A named array names its elements
// "name(index)" (their object name, which their accessible description follows).
//
//   ControlArray<CWButton> CWbtnselect{"CWbtnselect"};
//   CWbtnselect.add(0, btn0); ...
//   CWbtnselect.on(&CWButton::onValueChanged, [this](int index, bool value) {
//       CWbtnselect_ValueChanged(index, value); });
//   CWbtnselect(7).setEnabled(false);
//
// Handlers bound with on() also reach elements added later.
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

// The object name of element `index` of the control array `name`: "CWbtnselect(7)".
inline QString elementName(const QString& name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

template <class T>
class ControlArray {
public:
    ControlArray() = default;
    explicit ControlArray(QString name) : m_name(std::move(name)) {}

    // Puts control c under element number index (its Index property is set to it, and in a
    // named array its object name).
    void add(int index, T* c)
    {
        c->setIndex(index);
        if (!m_name.isEmpty())
            c->setObjectName(elementName(m_name, index));
        m_items[index] = c;
        for (auto& bind : m_binders)
            bind(index, c);
    }

    // Element `index`. Asking for an element that does not exist is a fault of the caller
    // (it stops the program with a fatal error); see contains().
    T& operator()(int index) const
    {
        T* c = at(index);
        if (!c)
            qFatal("ControlArray: no element %d", index);
        return *c;
    }
    T* at(int index) const
    {
        auto it = m_items.find(index);
        return it == m_items.end() ? nullptr : it->second.data();
    }
    bool contains(int index) const { return at(index) != nullptr; }
    int Count() const { return int(m_items.size()); }
    int LBound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }
    std::vector<int> indexes() const
    {
        std::vector<int> v;
        for (const auto& [i, c] : m_items)
            v.push_back(i);
        return v;
    }

    // Routes one event of every element to handler(index, event arguments...).
    template <class Owner, class... Args, class F>
    void on(std::function<void(Args...)> Owner::*event, F handler)
    {
        static_assert(std::is_base_of_v<Owner, T>, "the event must belong to the element type");
        auto bind = [event, handler](int index, T* c) {
            c->*event = [handler, index](Args... args) { handler(index, args...); };
        };
        for (auto& [i, c] : m_items)
            if (c)
                bind(i, c.data());
        m_binders.push_back(bind);
    }

private:
    QString m_name;
    std::map<int, QPointer<T>> m_items;
    std::vector<std::function<void(int, T*)>> m_binders;
};
