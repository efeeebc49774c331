#pragma once
// What the olympiad and the ENEM tab share over their own controller: the tab's inputs,
// the one connection to the controller's changed() (made again when the inputs name
// another controller), the inputs applied in place, and the intents the chips, the rail
// and the empty state hand to the controller. The derived tab calls start() in
// its own constructor, once its overrides are in place.

#include "features/screens/questions/screens/tabs/bank_tab_view.h"
#include "platform/async/async.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <utility>

namespace kelvra {

template<typename Inputs, typename Controller>
class BankTabOf : public BankTabView {
public:
    // Applies what changed (flags, view mode, attach state), rebuilding nothing else.
    void setInputs(Inputs inputs)
    {
        m_in = std::move(inputs);
        connectController();
        applyCommon(static_cast<const BankTabCommonInputs &>(m_in));
    }
    [[nodiscard]] const Inputs &inputs() const { return m_in; }

protected:
    // retryName names the retry of the next page in the log.
    BankTabOf(Inputs inputs, const char *name, const char *retryName, QWidget *parent)
        : BankTabView(static_cast<const BankTabCommonInputs &>(inputs), parent), m_in(std::move(inputs)),
          m_retryName(retryName)
    {
        setObjectName(QString::fromLatin1(name));
        connectController();
    }

    void searchChanged(const QString &text) override
    {
        if (m_in.controller)
            m_in.controller->onSearchChanged(text);
    }
    void retryLoadMore() override
    {
        if (m_in.controller)
            fireAndForget(m_in.controller->retryLoadMore(), m_retryName);
    }

    // The chips' and the rail's intents, for as long as the tab lives.
    [[nodiscard]] std::function<void()> clearFilterAction()
    {
        const QPointer<BankTabOf> self(this);
        return [self] {
            if (self && self->m_in.controller)
                self->m_in.controller->clearFilter();
        };
    }
    template<typename Filter>
    [[nodiscard]] std::function<void(const Filter &)> updateFilterAction()
    {
        const QPointer<BankTabOf> self(this);
        return [self](const Filter &filter) {
            if (self && self->m_in.controller)
                self->m_in.controller->updateFilter(filter);
        };
    }
    // Takes one value out of the filter (a chip's close).
    virtual void removeFilter(const QString &group, const QVariant &value) = 0;
    [[nodiscard]] std::function<void(const QString &, const QVariant &)> removeFilterAction()
    {
        const QPointer<BankTabOf> self(this);
        return [self](const QString &group, const QVariant &value) {
            if (self)
                self->removeFilter(group, value);
        };
    }
    [[nodiscard]] std::function<void()> openFilterAction()
    {
        const QPointer<BankTabOf> self(this);
        return [self] {
            if (self && self->m_in.openFilter)
                self->m_in.openFilter();
        };
    }
    // The empty state's clear, while the list is filtered or searched: the search field
    // emptied, then the filter and the search cleared.
    [[nodiscard]] std::function<void()> clearAllAction()
    {
        const QPointer<BankTabOf> self(this);
        return [self] {
            if (!self)
                return;
            const QPointer<Controller> ctrl = self->m_in.controller;
            self->clearSearchFieldThen([ctrl] {
                if (ctrl)
                    ctrl->clearFilterAndSearch();
            });
        };
    }

    Inputs m_in;

private:
    void connectController()
    {
        if (m_connected == m_in.controller)
            return;
        QObject::disconnect(m_changedConnection);
        m_connected = m_in.controller;
        if (m_connected)
            m_changedConnection = QObject::connect(m_connected, &Controller::changed, this, &BankTabOf::sync);
    }

    const char *m_retryName;
    QPointer<Controller> m_connected;
    QMetaObject::Connection m_changedConnection;
};

} // namespace kelvra
