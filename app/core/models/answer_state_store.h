#pragma once
// One observable answer state per question, so that a card redraws alone when its own
// answer changes and the list never does. A cell is shared: a view that holds one keeps
// it after the store forgets it (clear), and disposal cuts every cell's listeners.

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

namespace kelvra {

// The signal half of a cell (a template cannot carry Q_OBJECT).
class AnswerCellSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

template<typename State>
class AnswerCell : public AnswerCellSignal {
public:
    explicit AnswerCell(State value) : m_value(std::move(value)) {}
    [[nodiscard]] const State &value() const { return m_value; }
    // Tells the listeners only when the state differs, as a value notifier does.
    void setValue(const State &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed();
    }

private:
    State m_value;
};

template<typename Key, typename State>
class AnswerStateStore {
public:
    using Cell = AnswerCell<State>;

    explicit AnswerStateStore(std::function<State()> makeDefault = [] { return State(); }) : m_default(std::move(makeDefault)) {}
    ~AnswerStateStore() { dispose(); }
    AnswerStateStore(const AnswerStateStore &) = delete;
    AnswerStateStore &operator=(const AnswerStateStore &) = delete;

    // The key's cell, made with the default state when it has none.
    std::shared_ptr<Cell> notifierFor(const Key &key)
    {
        auto it = m_cells.find(key);
        if (it == m_cells.end())
            it = m_cells.insert(key, std::make_shared<Cell>(m_default()));
        return it.value();
    }
    // The key's state, or a fresh default one; makes no cell.
    [[nodiscard]] State read(const Key &key) const
    {
        const auto it = m_cells.constFind(key);
        return it == m_cells.constEnd() ? m_default() : it.value()->value();
    }
    State write(const Key &key, const State &state)
    {
        notifierFor(key)->setValue(state);
        return state;
    }
    [[nodiscard]] bool contains(const Key &key) const { return m_cells.contains(key); }
    // Forgets every cell; views holding one keep it (and its listeners).
    void clear() { m_cells.clear(); }
    // Cuts every cell's listeners and forgets the cells.
    void dispose()
    {
        for (const std::shared_ptr<Cell> &cell : std::as_const(m_cells))
            QObject::disconnect(cell.get(), nullptr, nullptr, nullptr);
        m_cells.clear();
    }

private:
    std::function<State()> m_default;
    QHash<Key, std::shared_ptr<Cell>> m_cells;
};

} // namespace kelvra
