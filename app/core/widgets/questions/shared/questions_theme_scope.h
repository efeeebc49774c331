#pragma once
// Hands one display notifier down the widget tree: the bank, its dialogs and its sheets are
// wrapped in a scope, and every question view finds the nearest one by walking up its
// parents. Views outside any scope get one shared notifier that is never loaded, so they
// always draw with the dark theme, the medium font and branded cards.

#include "core/widgets/single_child_host.h"

#include <QPointer>

namespace kelvra {

class QuestionsDisplayNotifier;

class QuestionsThemeScope : public SingleChildHost {
    Q_OBJECT
public:
    // The notifier is not owned; it must outlive the scope.
    explicit QuestionsThemeScope(QuestionsDisplayNotifier *notifier, QWidget *parent = nullptr);

    [[nodiscard]] QuestionsDisplayNotifier *notifier() const { return m_notifier; }

    // The notifier of the nearest enclosing scope (widget itself included), else the fallback.
    [[nodiscard]] static QuestionsDisplayNotifier &of(const QWidget *widget);
    [[nodiscard]] static QuestionsDisplayNotifier &fallback();

    // Sized as its child, so a route sizes a scoped dialog or sheet as the view inside.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QPointer<QuestionsDisplayNotifier> m_notifier;
};

} // namespace kelvra
