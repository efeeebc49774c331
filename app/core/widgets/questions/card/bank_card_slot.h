#pragma once
// One question's place in a bank list. It holds that question's card (wrapped for
// attaching when the bank picks questions), centred and capped as the layout asks, and
// builds it again whenever that question's own answer state changes, so an answer
// redraws its own card and nothing else. A recycled list row keeps its slot and points
// it at another question with bind().

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra {

class AnswerCellSignal;

class BankCardSlot : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget *(QWidget *parent)>;
    // Changes the card on screen (view), which shows `from`, to the new look in place; false
    // when it cannot, and the card is built again.
    using Adapt = std::function<bool(QWidget *view, const QString &from)>;

    explicit BankCardSlot(QWidget *parent = nullptr);
    ~BankCardSlot() override;

    // cap 0: as wide as the slot less the margins.
    void setPlacement(int cap, int sideMargin);
    // Shows what build makes for the question, and makes it again at every change of
    // cell. look names everything else the card shows (its next action, its attach
    // state): nothing is rebuilt while question, look and cell stay the same, nor when
    // only the look changed and adapt changes the card in place.
    void bind(const QString &question, const QString &look, std::shared_ptr<AnswerCellSignal> cell, Build build,
              const Adapt &adapt = {});
    void unbind();
    // The card on screen already shows look, changed in place by its owner: takes look and
    // build for later rebinds without building again.
    void retag(const QString &look, Build build);

    [[nodiscard]] const QString &question() const { return m_question; }
    [[nodiscard]] const QString &look() const { return m_look; }
    [[nodiscard]] bool isBound() const { return !m_question.isEmpty(); }
    // The card, or its attach wrapper; null while unbound.
    [[nodiscard]] QWidget *view() const { return m_view; }
    // The card of type Card in view (wrapped or not), else null.
    template<typename Card>
    [[nodiscard]] static Card *cardIn(QWidget *view)
    {
        if (!view)
            return nullptr;
        if (auto *card = qobject_cast<Card *>(view))
            return card;
        return view->findChild<Card *>();
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // A new card replaced the old one: its height may have changed.
    void sizeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuild();
    void place();
    [[nodiscard]] QRect viewRect(int width) const;

    QString m_question;
    QString m_look;
    std::shared_ptr<AnswerCellSignal> m_cell;
    QMetaObject::Connection m_cellConnection;
    Build m_build;
    QPointer<QWidget> m_view;
    int m_cap = 0;
    int m_margin = 0;
};

} // namespace kelvra
