#pragma once
// The search field of the long choice lists: a hint, a search icon, and a clear button
// ("Limpar busca") for as long as the field holds any text.

#include <QLineEdit>

class QAction;

namespace kelvra {

class OnboardingSearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit OnboardingSearchBox(const QString &hint, QWidget *parent = nullptr);

    [[nodiscard]] QAction *clearAction() const { return m_clear; }

private:
    QAction *m_clear;
};

} // namespace kelvra
