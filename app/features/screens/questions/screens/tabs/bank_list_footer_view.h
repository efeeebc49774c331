#pragma once
// The last item of a bank list: a progress ring while the next page loads, the retry pill
// after it failed, a blank 16 px while more pages may come (or nothing is loaded), and the
// tab's end marker in small tertiary type once everything is there.

#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QPointer>
#include <functional>

namespace kelvra {

class BankListFooterView : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kBlankHeight = 16;
    static constexpr int kPadding = 16;
    static constexpr qreal kEndTextSize = 12;

    explicit BankListFooterView(QWidget *parent = nullptr);

    // message: the load-more error; endText: the tab's end marker.
    void setState(BankListFooter state, const QString &message, std::function<void()> retry, const QString &endText);
    [[nodiscard]] BankListFooter state() const { return m_state; }
    // The end marker or the retry text shown now; empty otherwise.
    [[nodiscard]] QString text() const;
    [[nodiscard]] QWidget *content() const { return m_content; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void sizeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void themeChanged() override;

private:
    void place();

    BankListFooter m_state = BankListFooter::blank;
    QString m_message;
    QString m_endText;
    QPointer<QWidget> m_content;
};

} // namespace kelvra
